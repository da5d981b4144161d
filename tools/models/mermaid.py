"""The mermaid (assets/models/mermaid.glb): one smooth skinned body and tail, a fluke fin, a head with a
smiling face, hair with volume, arms and a top. She is modelled in the pose of the bones of
assets/templates/mermaid/model.json (swimming: head toward +z, back up, her right toward +x), and
each part is skinned to those bones by name, so the tail chain bends and stretches the tail as one
piece. Parts, each one node the template draws with its own material slot: SkinBody (skin), TailBody
(the tail pattern), Fin, Top, Head, Face (eyes: white and iris), Mouth (lips and blush), Hair, ArmL, ArmR.
    blender -b --python tools/models/mermaid.py      (then tools/models/build packs it)"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mathutils import Matrix, Vector  # noqa: E402

from common import Part, build, smooth, trs  # noqa: E402

# The template's bones (Body/Tail/T1..T8, Body/Neck/Head, Body/Shoulder*/Elbow*/Hand*), in Body's space.
BODY = trs(rotation=(-8, 0, 0))  # Body under the model's root
TAIL_BONES = ["Tail"] + [f"T{i}" for i in range(1, 9)]
TAIL_Z = [-0.14 - 0.28 * i for i in range(9)]  # Tail at -0.14, each T a further 0.28 back
NECK = Vector((0, 0.03, 0.9))
HEAD = trs(position=(0, 0.07, 1.1), rotation=(22, 0, 0))  # Neck + (0, 0.04, 0.2), tilted 22 degrees
HAIR_ROOT = HEAD @ trs(position=(0, 0.04, -0.025))  # Head/Hair
LOCKS = {"Lock1": ((0, 0.14, -0.15), (-34, 0, 0)), "Lock2": ((-0.13, 0.1, -0.15), (-34, -9, 0)),
         "Lock3": ((0.13, 0.1, -0.15), (-34, 9, 0)), "Lock4": ((-0.21, 0, -0.08), (-28, -16, 0)),
         "Lock5": ((0.21, 0, -0.08), (-28, 16, 0))}  # Head/Hair/LockN: the swim clip sways them
ARMS = {s: [Vector((x * 0.26, 0.03, 0.74)), Vector((x * 0.34, -0.01, 0.42)), Vector((x * 0.37, -0.03, 0.12))]
        for s, x in (("L", -1), ("R", 1))}

SKIN = ("Skin", (0.9, 0.58, 0.43))
SCALES = ("TailScales", (0.48, 0.24, 0.9))
FIN = ("Fin", (0.93, 0.4, 0.85))
TOP = ("Top", (0.95, 0.45, 0.7))
HAIR = ("Hair", (0.88, 0.27, 0.18))
EYE_WHITE = ("EyeWhite", (1, 1, 1))
IRIS = ("Iris", (0.15, 0.35, 0.75))
LIPS = ("Lips", (0.9, 0.35, 0.4))

SEGMENTS = 28  # around the body


def model(p):
    """A point of Body's space in the model's."""
    return BODY @ Vector(p)


def tail_weights(z):
    """Blend of the two tail bones around height z of Body's space (Body above the tail root)."""
    chain = [("Body", 0.0)] + list(zip(TAIL_BONES, TAIL_Z))
    if z >= 0: return {"Body": 1.0}
    for (a, za), (b, zb) in zip(chain, chain[1:]):
        if z >= zb:
            t = (za - z) / (za - zb)
            return {a: 1 - t, b: t} if t > 0.001 else {a: 1.0}
    return {"T8": 1.0}


def torso_weights(z):
    if z <= 0.84: return {"Body": 1.0}
    t = min(1.0, (z - 0.84) / 0.14)
    return {"Body": 1 - t, "Neck": t} if t < 1 else {"Neck": 1.0}


def ring(part, z, rx, ry_back, ry_front, v, weights, dy=0.0):
    """One cross-section of the body: an egg-shaped ellipse, fuller at the front or back."""
    out = []
    for s in range(SEGMENTS):
        th = 2 * math.pi * s / SEGMENTS
        c, si = math.cos(th), math.sin(th)
        y = (ry_back if si > 0 else ry_front) * si
        out.append(part.vertex(model((rx * c, y + dy, z)), (s / SEGMENTS, v), weights))
    return out


def body_parts():
    # Torso from the waist (the seam with the tail) up to the neck: z, half width, back, front, lift.
    torso = [(0.10, 0.215, 0.15, 0.16, 0), (0.26, 0.19, 0.14, 0.15, 0), (0.44, 0.215, 0.14, 0.16, 0),
             (0.60, 0.245, 0.14, 0.17, 0), (0.74, 0.265, 0.13, 0.15, 0.01), (0.83, 0.22, 0.11, 0.11, 0.02),
             (0.90, 0.10, 0.08, 0.08, 0.03), (1.02, 0.075, 0.07, 0.07, 0.04), (1.12, 0.07, 0.065, 0.065, 0.05)]
    skin = Part("SkinBody", [SKIN])
    rows = []
    steps = 26
    for i in range(steps + 1):
        z = torso[0][0] + (torso[-1][0] - torso[0][0]) * i / steps
        rx, rb, rf, dy = smooth(torso, z)
        rows.append(ring(skin, z, rx, rb, rf, i / steps, torso_weights(z), dy))
    skin.grid(rows)
    skin.fan(rows[-1], skin.vertex(model((0, 0.05, 1.14)), (0.5, 1), {"Neck": 1.0}))

    # The tail from the same waist ring down to the tip, where the fin sits.
    tail = [(0.10, 0.215, 0.15, 0.16), (-0.04, 0.265, 0.18, 0.19), (-0.25, 0.275, 0.18, 0.2), (-0.52, 0.245, 0.165, 0.175),
            (-0.85, 0.205, 0.145, 0.15), (-1.2, 0.165, 0.12, 0.12), (-1.55, 0.125, 0.095, 0.095), (-1.9, 0.09, 0.07, 0.07),
            (-2.2, 0.065, 0.05, 0.05), (-2.42, 0.05, 0.04, 0.04)]
    scales = Part("TailBody", [SCALES])
    rows, steps, length = [], 60, 0.0
    top, bottom = tail[0][0], tail[-1][0]
    for i in range(steps + 1):
        z = top + (bottom - top) * i / steps
        rx, rb, rf = smooth(list(reversed(tail)), z)
        length = (top - z) / (top - bottom)  # 0 at the waist to 1 at the tip: a pattern runs the whole tail
        rows.append(ring(scales, z, rx, rb, rf, length, tail_weights(z)))
    scales.grid(rows[::-1])  # from the tip up, so the faces look outward
    scales.fan(rows[-1], scales.vertex(model((0, 0, bottom - 0.05)), (0.5, length), {"T8": 1.0}), flip=True)
    return skin, scales


def fin_part():
    """A fluke: two lobes sweeping out and back from the tail's tip, a notch between them, thin at the edges."""
    fin = Part("Fin", [FIN])
    base = TAIL_Z[-1] + 0.02
    span, columns, rows_n = 0.5, 24, 8
    grid_top, grid_bottom = [], []
    for r in range(rows_n + 1):
        v = r / rows_n
        top_row, bottom_row = [], []
        for c in range(columns + 1):
            u = -1 + 2 * c / columns
            s = abs(u)
            lead = -0.02 - 0.36 * s ** 1.7           # the leading edge sweeps back toward the tips
            trail = -0.26 - 0.06 * s - 0.22 * s ** 3  # the trailing edge: a notch in the middle, tips far back
            z = base + lead + (trail - lead) * v
            x = u * span * (0.35 + 0.65 * math.sin(min(1.0, 0.25 + v) * math.pi / 2))
            thick = 0.028 * (1 - v) ** 0.8 * (1 - s ** 2) + 0.004
            w = {"T8": 1.0} if v > 0.25 else {"T7": 0.3, "T8": 0.7}
            top_row.append(fin.vertex(model((x, thick, z)), (c / columns, v), w))
            bottom_row.append(fin.vertex(model((x, -thick, z)), (c / columns, v), w))
        grid_top.append(top_row)
        grid_bottom.append(bottom_row)
    for a, b in zip(grid_top, grid_top[1:]):
        for i in range(columns): fin.face((a[i], b[i], b[i + 1], a[i + 1]))
    for a, b in zip(grid_bottom, grid_bottom[1:]):
        for i in range(columns): fin.face((a[i], a[i + 1], b[i + 1], b[i]))
    # close the rim
    edge_top = grid_top[0] + [r[-1] for r in grid_top[1:]] + grid_top[-1][-2::-1] + [r[0] for r in grid_top[-2:0:-1]]
    edge_bottom = grid_bottom[0] + [r[-1] for r in grid_bottom[1:]] + grid_bottom[-1][-2::-1] + [r[0] for r in grid_bottom[-2:0:-1]]
    for i in range(len(edge_top)):
        j = (i + 1) % len(edge_top)
        fin.face((edge_top[i], edge_top[j], edge_bottom[j], edge_bottom[i]))
    fin.turn()  # built looking from inside
    return fin


def top_part():
    top = Part("Top", [TOP])
    rows = []
    for i, z in enumerate((0.55, 0.58, 0.64, 0.67)):
        grow = 1.05 if 0 < i < 3 else 1.0
        rx, rb, rf, dy = smooth([(0.44, 0.215, 0.14, 0.16, 0), (0.60, 0.245, 0.14, 0.17, 0), (0.74, 0.265, 0.13, 0.15, 0.01)], z)
        rows.append(ring(top, z, rx * grow + 0.006, rb * grow + 0.006, rf * grow + 0.006, i / 3, {"Body": 1.0}, dy))
    top.grid(rows)
    for x in (-0.095, 0.095):  # two cups, round and a little pointed toward the front
        top.ellipsoid((x, -0.13, 0.615), (0.095, 0.07, 0.085), {"Body": 1.0}, transform=BODY, rings=10, segments=16)
    return top


def head_parts():
    head = Part("Head", [SKIN])

    def chin(u):  # narrower jaw and chin toward the front and bottom, a round skull above
        if u.y < 0:
            k = 1 - 0.22 * (-u.y) ** 1.2
            u = Vector((u.x * k, u.y * (1.05 if u.z > 0 else 1.0), u.z * (1 - 0.08 * -u.y)))
        return u

    head.ellipsoid((0, 0, 0), (0.235, 0.25, 0.235), {"Head": 1.0}, transform=BODY @ HEAD, rings=18, segments=28, squash=chin)
    head.ellipsoid((0, -0.035, 0.232), (0.026, 0.03, 0.025), {"Head": 1.0}, transform=BODY @ HEAD, rings=6, segments=10)  # nose
    for x in (-1, 1):  # ears
        head.ellipsoid((x * 0.228, -0.01, -0.01), (0.03, 0.055, 0.04), {"Head": 1.0}, transform=BODY @ HEAD, rings=6, segments=10)

    face = Part("Face", [EYE_WHITE, IRIS])
    m = BODY @ HEAD
    for x in (-1, 1):  # big eyes looking a little up, with a shine
        eye = m @ trs(position=(x * 0.088, 0.025, 0.2), rotation=(-4, x * 14, 0))
        face.ellipsoid((0, 0, 0), (0.055, 0.068, 0.03), {"Head": 1.0}, 0, eye, rings=10, segments=16)
        face.ellipsoid((0, 0.004, 0.02), (0.037, 0.046, 0.016), {"Head": 1.0}, 1, eye, rings=8, segments=14)
        face.ellipsoid((-x * 0.012, 0.024, 0.034), (0.012, 0.014, 0.006), {"Head": 1.0}, 0, eye, rings=6, segments=10)
        # lashes: a thin dark arc above the eye, drawn with the iris colour
        for k in range(7):
            a = math.pi * (0.15 + 0.7 * k / 6)
            face.ellipsoid((math.cos(a) * 0.058, math.sin(a) * 0.07 + 0.006, 0.018), (0.012, 0.006, 0.006),
                           {"Head": 1.0}, 1, eye, rings=4, segments=6)

    mouth = Part("Mouth", [LIPS])
    for k in range(9):  # a smile: beads along an upward curve, fuller in the middle
        t = -1 + 2 * k / 8
        mouth.ellipsoid((t * 0.064, -0.112 + 0.03 * t * t, 0.206 - 0.03 * t * t), (0.016, 0.01 + 0.006 * (1 - t * t), 0.009),
                        {"Head": 1.0}, transform=m, rings=5, segments=8)
    for x in (-1, 1):  # blush
        mouth.ellipsoid((x * 0.13, -0.062, 0.175), (0.045, 0.026, 0.014), {"Head": 1.0},
                        transform=m @ trs(rotation=(0, x * 35, 0)), rings=6, segments=10)
    return head, face, mouth


def hair_part():
    hair = Part("Hair", [HAIR])
    m = BODY @ HEAD
    # the cap over the skull and the back of the head, leaving the face free
    def cap(u):
        return u
    hair.ellipsoid((0, 0.035, -0.03), (0.262, 0.262, 0.265), {"Head": 1.0}, transform=m, rings=16, segments=28, squash=cap)
    # a swept fringe over the brow
    hair.ellipsoid((0.05, 0.17, 0.12), (0.2, 0.07, 0.13), {"Head": 1.0}, transform=m @ trs(rotation=(-25, 0, -10)), rings=8, segments=16)
    hair.ellipsoid((-0.12, 0.14, 0.12), (0.1, 0.06, 0.12), {"Head": 1.0}, transform=m @ trs(rotation=(-20, 0, 25)), rings=8, segments=14)
    # brows
    for x in (-1, 1):
        hair.ellipsoid((x * 0.085, 0.1, 0.215), (0.04, 0.008, 0.01), {"Head": 1.0},
                       transform=m @ trs(rotation=(0, 0, -x * 8)), rings=4, segments=8)
    # the long hair: wavy locks streaming from the back of the head down her back
    head_origin = m @ Vector((0, 0.06, -0.12))
    # volume at the back of the head, where the locks start
    hair.ellipsoid((0, 0.05, -0.1), (0.25, 0.25, 0.22), {"Head": 1.0}, transform=m, rings=12, segments=22)
    for lock, side, width, reach, phase in [("Lock1", 0, 0.2, 1.0, 0.0), ("Lock2", -0.12, 0.14, 0.86, 1.3),
                                            ("Lock3", 0.12, 0.14, 0.9, 2.1), ("Lock4", -0.2, 0.1, 0.72, 0.7),
                                            ("Lock5", 0.2, 0.1, 0.74, 2.7)]:
        rows, n = [], 22
        for i in range(n + 1):
            t = i / n
            # down the back in Body space, lying on it, waving sideways
            z = 1.02 - reach * 0.95 * t
            y = 0.2 + 0.05 * math.sin(t * math.pi) - 0.02 * t
            x = side * (1 + 0.6 * t) + 0.035 * math.sin(t * 7 + phase)
            centre = BODY @ Vector((x, y, z)) if t > 0 else head_origin
            sway = min(1.0, max(0.0, (t - 0.1) / 0.3))  # the lock's own bone takes over down its length
            w = {"Head": 1 - sway, lock: sway} if sway < 1 else {lock: 1.0}
            half = width * (0.75 + 0.5 * math.sin(min(1, t * 1.6) * math.pi / 2)) * (1 - 0.85 * t ** 2.5)
            thick = 0.085 * (1 - 0.65 * t)
            ring_ids = []
            for s in range(12):
                th = 2 * math.pi * s / 12
                offset = BODY.to_3x3() @ Vector((half * math.cos(th), thick * math.sin(th), 0))
                ring_ids.append(hair.vertex(centre + offset, (s / 12, t * 3), w))
            rows.append(ring_ids)
        hair.grid(rows)
        hair.fan(rows[-1], hair.vertex(rows_end(hair, rows[-1]), (0.5, 3), {lock: 1.0}))
        hair.fan(rows[0], hair.vertex(rows_end(hair, rows[0]), (0.5, 0), {"Head": 1.0}), flip=True)
    return hair


def rows_end(part, ring_ids):
    c = Vector((0, 0, 0))
    for i in ring_ids: c += Vector(part.verts[i])
    return c / len(ring_ids)


def arm_part(side):
    arm = Part("Arm" + side, [SKIN])
    shoulder, elbow, hand = ARMS[side]
    inner = shoulder + (Vector((0, 0, 0)) - Vector((shoulder.x, 0, 0))) * 0.3
    path = [(inner, 0.075, {f"Shoulder{side}": 1.0}), (shoulder, 0.072, {f"Shoulder{side}": 1.0}),
            (shoulder.lerp(elbow, 0.5), 0.06, {f"Shoulder{side}": 1.0}), (elbow, 0.052, {f"Shoulder{side}": 0.5, f"Elbow{side}": 0.5}),
            (elbow.lerp(hand, 0.5), 0.046, {f"Elbow{side}": 1.0}), (hand, 0.036, {f"Elbow{side}": 0.4, f"Hand{side}": 0.6})]
    rows = []
    for k, (p, r, w) in enumerate(path):
        d = (path[min(k + 1, len(path) - 1)][0] - path[max(k - 1, 0)][0]).normalized()
        a = d.cross(Vector((0, 1, 0))).normalized()
        b = a.cross(d).normalized()
        ids = []
        for s in range(14):
            th = 2 * math.pi * s / 14
            ids.append(arm.vertex(model(p + (a * math.cos(th) + b * math.sin(th) * 0.85) * r), (s / 14, k / 5), w))
        rows.append(ids)
    arm.grid(rows)
    arm.fan(rows[0], arm.vertex(model(inner), (0.5, 0), path[0][2]), flip=True)
    d = (hand - elbow).normalized()
    tip = hand + d * 0.02
    arm.fan(rows[-1], arm.vertex(model(tip), (0.5, 1), {f"Hand{side}": 1.0}))
    arm.turn()  # the tube was built looking from inside
    # the hand: a soft mitten turned along the forearm
    rot = d.to_track_quat("Z", "Y").to_matrix().to_4x4()
    arm.ellipsoid((0, 0, 0.07), (0.045, 0.022, 0.075), {f"Hand{side}": 1.0}, transform=BODY @ Matrix.Translation(hand) @ rot,
                  rings=8, segments=12)
    return arm


def skeleton():
    def at(p): return tuple(model(p))
    bones = [("Body", None, at((0, 0, 0)), at((0, 0, 0.5)))]
    chain = ["Body"] + TAIL_BONES
    for i, name in enumerate(TAIL_BONES):
        z = TAIL_Z[i]
        bones.append((name, chain[i], at((0, 0, z)), at((0, 0, z - 0.28))))
    head_at = tuple(BODY @ HEAD @ Vector((0, 0, 0)))
    bones.append(("Neck", "Body", at(NECK), head_at))
    bones.append(("Head", "Neck", head_at, tuple(BODY @ HEAD @ Vector((0, 0.3, 0)))))
    bones.append(("Hair", "Head", tuple(BODY @ HAIR_ROOT @ Vector((0, 0, 0))), tuple(BODY @ HAIR_ROOT @ Vector((0, 0.1, 0)))))
    for name, (position, rotation) in LOCKS.items():
        m = BODY @ HAIR_ROOT @ trs(position, rotation)
        bones.append((name, "Hair", tuple(m @ Vector((0, 0, 0))), tuple(m @ Vector((0, 0, -0.5)))))
    for side, (s, e, h) in ARMS.items():
        bones.append((f"Shoulder{side}", "Body", at(s), at(e)))
        bones.append((f"Elbow{side}", f"Shoulder{side}", at(e), at(h)))
        bones.append((f"Hand{side}", f"Elbow{side}", at(h), at(h + (h - e).normalized() * 0.12)))
    return bones


skin, scales = body_parts()
head, face, mouth = head_parts()
build([skin, scales, fin_part(), top_part(), head, face, mouth, hair_part(), arm_part("L"), arm_part("R")], skeleton(), "mermaid")

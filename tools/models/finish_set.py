"""The finish set (assets/models/finish_set.glb): the seat on the finish rock, a scallop shell
standing behind a round cushion so it reads as a throne from the camera in front of the rock, and
the spotlights' stands (a pole of unit height that the template stretches, a tripod foot, and the
yoke the lamp swings in). Rigid parts, one node each: SeatShell, SeatCushion, StandPole,
StandFoot, StandYoke. Game space: +x right, +y up, the set faces +z.
    blender -b --python tools/models/finish_set.py      (then tools/models/build packs it)"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mathutils import Vector  # noqa: E402

from common import Part, build, trs  # noqa: E402

SHELL = ("Shell", (1.0, 0.82, 0.86))
CUSHION = ("Cushion", (0.9, 0.3, 0.55))
METAL = ("Metal", (0.62, 0.66, 0.74))


def shell():
    """A scallop: a fan of ribs in the x-y plane, cupped toward +z, thick enough to cast a rim."""
    part = Part("SeatShell", [SHELL])
    radius, ribs, rings, spokes = 1.45, 11, 10, 88
    front, back = [], []
    for r in range(rings + 1):
        t = max(r / rings, 0.04)
        row_f, row_b = [], []
        for s in range(spokes + 1):
            a = math.pi * (0.06 + 0.88 * s / spokes)  # a fan a little short of a half circle
            wave = 0.5 + 0.5 * math.cos(a * ribs * 2)  # the ribs
            rr = radius * t * (1 + 0.035 * wave)
            x, y = rr * math.cos(a), rr * math.sin(a)
            z = 0.42 * t * t + 0.06 * wave * t  # cupped toward the front, ribs standing out
            row_f.append(part.vertex((x, y, z), (s / spokes, t)))
            row_b.append(part.vertex((x, y, z - 0.08 - 0.04 * (1 - t)), (s / spokes, t)))
        front.append(row_f)
        back.append(row_b)
    for a, b in zip(front, front[1:]):
        for i in range(spokes): part.face((a[i], a[i + 1], b[i + 1], b[i]))
    for a, b in zip(back, back[1:]):
        for i in range(spokes): part.face((a[i], b[i], b[i + 1], a[i + 1]))
    rim_f = front[-1] + [r[-1] for r in front[-2::-1]] + [r[0] for r in front[1:]]
    rim_b = back[-1] + [r[-1] for r in back[-2::-1]] + [r[0] for r in back[1:]]
    for i in range(len(rim_f) - 1):
        part.face((rim_f[i], rim_b[i], rim_b[i + 1], rim_f[i + 1]))
    # the hinge: a small knob at the fan's foot
    part.ellipsoid((0, 0.04, 0.02), (0.34, 0.16, 0.16), {}, rings=8, segments=16)
    return part


def cushion():
    part = Part("SeatCushion", [CUSHION])

    def puff(u):  # flat top and bottom, round sides: a pouf
        return Vector((u.x, math.copysign(abs(u.y) ** 0.6, u.y), u.z))

    part.ellipsoid((0, 0, 0), (0.95, 0.22, 0.72), {}, rings=12, segments=32, squash=puff)
    return part


def stand():
    pole = Part("StandPole", [METAL])
    n = 12
    rows = []
    for y in (0.0, -1.0):  # unit height downward from the lamp's pivot; the template scales it
        rows.append([pole.vertex((0.09 * math.cos(2 * math.pi * s / n), y, 0.09 * math.sin(2 * math.pi * s / n)),
                                 (s / n, -y)) for s in range(n)])
    pole.grid(rows)
    foot = Part("StandFoot", [METAL])
    for k in range(3):  # three splayed legs and a collar
        a = 2 * math.pi * k / 3 + math.pi / 2
        foot.ellipsoid((0, 0, 0), (0.07, 0.07, 0.75), {}, transform=trs((math.cos(a) * 0.55, 0.32, math.sin(a) * 0.55),
                                                                           (28, -math.degrees(a) + 90, 0)), rings=6, segments=8)
    foot.ellipsoid((0, 0.62, 0), (0.16, 0.14, 0.16), {}, rings=6, segments=10)
    yoke = Part("StandYoke", [METAL])
    for x in (-0.5, 0.5):  # the U the lamp swings in, open upward
        yoke.ellipsoid((x, 0.25, 0), (0.06, 0.4, 0.06), {}, rings=6, segments=8)
    yoke.ellipsoid((0, -0.12, 0), (0.56, 0.07, 0.07), {}, rings=6, segments=10)
    return pole, foot, yoke


build([shell(), cushion(), *stand()], [], "finish_set")

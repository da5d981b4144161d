"""The ambient sea life (assets/models/sealife.glb): rigid parts, one node each, coloured by their
own materials, swimming +z. Fish (a round little reef fish with a forked tail and side fins),
Jelly (a bell with frilled tentacles), Ray (a flat diamond wing with a whip tail).
    blender -b --python tools/models/sealife.py      (then tools/models/build packs it)"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mathutils import Vector  # noqa: E402

from common import Part, build, trs  # noqa: E402

ORANGE = ("FishBody", (1.0, 0.55, 0.15))
STRIPE = ("FishFin", (1.0, 0.92, 0.55))
EYE = ("FishEye", (0.08, 0.08, 0.12))
BELL = ("JellyBell", (1.0, 0.6, 0.85))
TENTACLE = ("JellyTentacle", (1.0, 0.8, 0.95))
RAY = ("RayBack", (0.32, 0.42, 0.58))
BELLY = ("RayBelly", (0.85, 0.9, 0.95))


def fish():
    p = Part("Fish", [ORANGE, STRIPE, EYE])

    def body(u):  # fuller at the head, tapering to the tail
        k = 1.0 - 0.35 * max(0.0, -u.z)
        return Vector((u.x * k, u.y * k, u.z))

    p.ellipsoid((0, 0, 0), (0.16, 0.26, 0.42), {}, 0, rings=12, segments=18, squash=body)
    p.ellipsoid((0, 0, -0.05), (0.17, 0.08, 0.2), {}, 1, rings=8, segments=14)  # a pale band
    for side in (-1, 1):
        p.ellipsoid((side * 0.11, 0.07, 0.24), (0.035, 0.04, 0.03), {}, 2, rings=5, segments=8)
        p.ellipsoid((side * 0.15, -0.05, 0.05), (0.02, 0.07, 0.12), {}, 1,
                    transform=trs(rotation=(0, side * 25, side * 30)), rings=5, segments=8)
    for lobe in (-1, 1):  # the forked tail
        p.ellipsoid((0, lobe * 0.12, -0.5), (0.02, 0.14, 0.12), {}, 1,
                    transform=trs(rotation=(lobe * 30, 0, 0)), rings=6, segments=8)
    p.ellipsoid((0, 0.24, -0.05), (0.015, 0.09, 0.18), {}, 1, rings=5, segments=8)  # the back fin
    return p


def jelly():
    p = Part("Jelly", [BELL, TENTACLE])

    def dome(u):  # a bell: round top, open flare at the rim
        if u.y < 0: u = Vector((u.x * (1 + 0.15 * -u.y), u.y * 0.25, u.z * (1 + 0.15 * -u.y)))
        return u

    p.ellipsoid((0, 0, 0), (0.55, 0.45, 0.55), {}, 0, rings=12, segments=20, squash=dome)
    for k in range(8):
        a = 2 * math.pi * k / 8
        rows = []
        for i in range(9):
            t = i / 8
            c = Vector((math.cos(a) * 0.32 * (1 - 0.3 * t) + 0.05 * math.sin(t * 9 + k),
                        -0.1 - 1.5 * t, math.sin(a) * 0.32 * (1 - 0.3 * t) + 0.05 * math.cos(t * 9 + k)))
            r = 0.035 * (1 - 0.7 * t)
            rows.append([p.vertex(c + Vector((r * math.cos(2 * math.pi * s / 6), 0, r * math.sin(2 * math.pi * s / 6))))
                         for s in range(6)])
        first = len(p.faces)
        p.grid(rows, 1)
        p.turn(first)
    return p


def ray():
    p = Part("Ray", [RAY, BELLY])
    n, m = 16, 10
    top, bottom = [], []
    for i in range(m + 1):
        z = 0.9 - 1.8 * i / m  # nose to tail
        half = 1.3 * (1 - abs(z - 0.1) / 0.9) ** 0.9 if abs(z - 0.1) < 0.9 else 0.02
        row_t, row_b = [], []
        for j in range(n + 1):
            x = -half + 2 * half * j / n
            s = abs(x) / max(half, 1e-3)
            y = 0.14 * (1 - s * s) * (1 - abs(z) / 1.0) + 0.06 * s * s * math.sin(s * 2)
            row_t.append(p.vertex((x, y + 0.01, z)))
            row_b.append(p.vertex((x, -y * 0.4 - 0.01, z)))
        top.append(row_t)
        bottom.append(row_b)
    for a, b in zip(top, top[1:]):
        for j in range(n): p.face((a[j], a[j + 1], b[j + 1], b[j]), 0)
    for a, b in zip(bottom, bottom[1:]):
        for j in range(n): p.face((a[j], b[j], b[j + 1], a[j + 1]), 1)
    p.ellipsoid((0, 0.02, -1.6), (0.03, 0.03, 0.8), {}, 0, rings=5, segments=6)  # the whip tail
    return p


build([fish(), jelly(), ray()], [], "sealife")

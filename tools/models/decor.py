"""The levels' scenery kits (assets/models/decor.glb): rigid parts, one node each, coloured by their
own materials, standing on the sand at y 0. Wreck (a broken hull lying on its side with a snapped
mast), Arch (a rock arch spanning 14 units), Cliff (a 40-unit stretch of trench wall, 16 high, its
face toward +x), Crystals (a glowing cluster for the grotto).
    blender -b --python tools/models/decor.py      (then tools/models/build packs it)"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mathutils import Vector  # noqa: E402

from common import Part, build, trs  # noqa: E402

WOOD = ("Wood", (0.45, 0.3, 0.2))
PLANK = ("Plank", (0.6, 0.44, 0.3))
MOSS = ("Moss", (0.35, 0.55, 0.38))
STONE = ("Stone", (0.62, 0.55, 0.48))
SLATE = ("Slate", (0.36, 0.4, 0.47))
CRYSTAL = ("Crystal", (0.75, 0.55, 1.0))

random.seed(7)


def wreck():
    p = Part("Wreck", [WOOD, PLANK, MOSS])
    length, rows = 22.0, 18
    hull = []
    for i in range(rows + 1):
        t = i / rows
        z = -length / 2 + length * t
        width = 3.2 * math.sin(math.pi * min(1.0, 0.15 + 0.85 * t)) ** 0.6  # blunt stern, pointed bow
        depth = 2.6 * (0.75 + 0.25 * math.sin(math.pi * t))
        broken = 1.0 if not 0.55 < t < 0.68 else 0.45  # a hole torn in the side
        ring = []
        for s in range(13):
            a = math.pi * s / 12  # a U from one gunwale to the other
            x = -math.cos(a) * width
            y = depth * (1 - math.sin(a)) * (broken if x > 0 else 1.0)
            ring.append(p.vertex((x, y, z)))
        hull.append(ring)
    p.grid(hull, 0, closed=False)
    first = len(p.faces)
    p.grid(hull, 0, closed=False)
    p.turn(first)  # both sides of the planking
    for k in range(7):  # deck planks across, some missing
        if k in (3, 5): continue
        z = -8 + k * 2.6
        p.ellipsoid((0, 2.3, z), (2.9, 0.08, 0.5), {}, 1, rings=4, segments=8)
    p.ellipsoid((0.4, 3.5, 2.5), (0.22, 5.5, 0.22), {}, 0, transform=trs(rotation=(0, 0, -38)), rings=6, segments=10)  # the mast
    p.ellipsoid((-2.6, 5.6, 2.5), (2.2, 0.12, 0.12), {}, 0, transform=trs(rotation=(0, 0, -38)), rings=4, segments=8)  # the yard
    for _ in range(10):  # moss and weed on the timbers
        z = random.uniform(-9, 9)
        p.ellipsoid((random.uniform(-2.8, 2.8), random.uniform(0.2, 1.8), z), (0.7, 0.3, 0.9), {}, 2, rings=5, segments=8)
    return p


def lumpy(u, seed):
    n = 1 + 0.12 * math.sin(u.x * 5 + seed) * math.sin(u.y * 4 + 2 * seed) + 0.08 * math.sin(u.z * 7 + seed)
    return u * n


def arch():
    p = Part("Arch", [STONE, MOSS])
    span, rise, n = 7.0, 9.0, 16
    for i in range(n + 1):
        a = math.pi * i / n
        c = Vector((-math.cos(a) * span, math.sin(a) * rise, 0))
        r = 1.7 + 0.9 * (1 - math.sin(a))  # thick legs, a thinner crown
        p.ellipsoid((0, 0, 0), (r, r * 1.1, r * 1.3), {}, 0, transform=trs(tuple(c), (0, 0, math.degrees(a))),
                    rings=7, segments=10, squash=lambda u, s=i: lumpy(u, s))
    for k in range(6):
        a = math.pi * (0.15 + 0.7 * k / 5)
        p.ellipsoid((-math.cos(a) * span, math.sin(a) * rise + 1.4, 0), (0.9, 0.35, 1.0), {}, 1, rings=5, segments=8)
    return p


def cliff():
    p = Part("Cliff", [SLATE, MOSS])
    rows, cols = 14, 30
    grid = []
    for i in range(rows + 1):
        y = 16.0 * i / rows
        row = []
        for j in range(cols + 1):
            z = -20 + 40 * j / cols
            bulge = 1.6 * math.sin(z * 0.35 + y * 0.2) + 1.1 * math.sin(y * 0.9 + z * 0.13) + random.uniform(-0.35, 0.35)
            x = bulge - 0.25 * y  # leaning back as it rises
            row.append(p.vertex((x, y, z)))
        grid.append(row)
    for a, b in zip(grid, grid[1:]):
        for j in range(cols): p.face((a[j], a[j + 1], b[j + 1], b[j]), 0)
    for _ in range(14):  # ledges with weed
        p.ellipsoid((random.uniform(0.5, 2.0), random.uniform(1, 14), random.uniform(-18, 18)), (1.2, 0.3, 2.0), {}, 1,
                    rings=4, segments=8)
    return p


def crystals():
    p = Part("Crystals", [CRYSTAL])
    for k in range(7):
        a = 2 * math.pi * k / 7
        tilt = (math.cos(a) * 24, 0, math.sin(a) * 24)
        h = 1.6 + 1.2 * ((k * 37) % 5) / 4
        p.ellipsoid((0, h / 2, 0), (0.28, h / 2, 0.28), {}, 0, transform=trs((math.cos(a) * 0.4, 0, math.sin(a) * 0.4), tilt),
                    rings=4, segments=6)
    return p


build([wreck(), arch(), cliff(), crystals()], [], "decor")

"""Shared helpers of the model scripts (run inside Blender: blender -b --python tools/models/NAME.py).

Geometry is written in the game's own space (left-handed: +x right, +y up, +z ahead) as plain
lists, then turned into Blender objects (right-handed, z up) with `to_blender`, so the numbers in
the scripts are the numbers the game's templates use. The glTF exporter turns Blender's z-up into
glTF's y-up and the game's loader mirrors x back: what a script writes at (x, y, z) is drawn at
(x, y, z) in the model's space.
"""
import math
import os
import sys

import bpy
from mathutils import Matrix, Vector

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def to_blender(p):
    """A point of the game's space in Blender's."""
    return (-p[0], -p[2], p[1])


def euler(rx, ry, rz):
    """The game's Euler rotation (degrees, about Z, then X, then Y) as a 4x4 matrix."""
    return (Matrix.Rotation(math.radians(ry), 4, "Y") @ Matrix.Rotation(math.radians(rx), 4, "X")
            @ Matrix.Rotation(math.radians(rz), 4, "Z"))


def trs(position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1)):
    return Matrix.Translation(Vector(position)) @ euler(*rotation) @ Matrix.Diagonal(Vector((*scale, 1.0)))


def smooth(stations, z):
    """Values interpolated through (z, values...) stations with an eased curve; stations sorted by z."""
    if z <= stations[0][0]: return stations[0][1:]
    for a, b in zip(stations, stations[1:]):
        if z <= b[0]:
            t = (z - a[0]) / (b[0] - a[0])
            t = t * t * (3 - 2 * t)
            return tuple(x + (y - x) * t for x, y in zip(a[1:], b[1:]))
    return stations[-1][1:]


class Part:
    """One mesh of a model: vertices (game space), faces, uvs, per-vertex weights {bone: w}, material index per face."""

    def __init__(self, name, materials):
        self.name, self.materials = name, materials
        self.verts, self.uvs, self.weights, self.faces, self.face_materials, self.face_uvs = [], [], [], [], [], []

    def vertex(self, p, uv=(0, 0), weights=None):
        self.verts.append(tuple(p))
        self.uvs.append(uv)
        self.weights.append(weights or {})
        return len(self.verts) - 1

    def face(self, indices, material=0):
        self.faces.append(tuple(indices))
        self.face_materials.append(material)

    def turn(self, first=0, last=None):
        """Turns the winding of faces first..last (for surfaces built looking from the inside)."""
        last = len(self.faces) if last is None else last
        for i in range(first, last): self.faces[i] = self.faces[i][::-1]

    def grid(self, rows, material=0, closed=True):
        """Quads between consecutive rows of vertex indices (rings when closed)."""
        for a, b in zip(rows, rows[1:]):
            n = len(a)
            for i in range(n if closed else n - 1):
                j = (i + 1) % n
                self.face((a[i], a[j], b[j], b[i]), material)

    def fan(self, ring, centre, material=0, flip=False):
        n = len(ring)
        for i in range(n):
            tri = (ring[i], ring[(i + 1) % n], centre)
            self.face(tri[::-1] if flip else tri, material)

    def ellipsoid(self, centre, radii, weights, material=0, transform=None, rings=12, segments=20, squash=None):
        """A closed ellipsoid; `transform` (a Matrix) places it, `squash(p)` may reshape each unit-sphere point."""
        m = transform or Matrix.Identity(4)
        top = self.vertex(m @ Vector((centre[0], centre[1] + radii[1], centre[2])), (0.5, 0), weights)
        rows = []
        for r in range(1, rings):
            phi = math.pi * r / rings
            row = []
            for s in range(segments):
                th = 2 * math.pi * s / segments
                u = Vector((math.sin(phi) * math.cos(th), math.cos(phi), math.sin(phi) * math.sin(th)))
                if squash: u = squash(u)
                p = Vector((centre[0] + radii[0] * u.x, centre[1] + radii[1] * u.y, centre[2] + radii[2] * u.z))
                row.append(self.vertex(m @ p, (s / segments, r / rings), weights))
            rows.append(row)
        bottom = self.vertex(m @ Vector((centre[0], centre[1] - radii[1], centre[2])), (0.5, 1), weights)
        self.fan(rows[0], top, material, flip=True)
        self.grid(rows, material)
        self.fan(rows[-1], bottom, material)


def build(parts, bones, out_name):
    """Makes Blender objects of the parts, an armature of `bones` [(name, parent, head, tail)] in game space,
    skins every weighted part to it and writes assets/models/<out_name>.glb (unpacked; tools/models/build packs it)."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    armature = None
    if bones:
        data = bpy.data.armatures.new("Skeleton")
        armature = bpy.data.objects.new("Skeleton", data)
        bpy.context.scene.collection.objects.link(armature)
        bpy.context.view_layer.objects.active = armature
        bpy.ops.object.mode_set(mode="EDIT")
        made = {}
        for name, parent, head, tail in bones:
            b = data.edit_bones.new(name)
            b.head, b.tail = to_blender(head), to_blender(tail)
            if parent: b.parent = made[parent]
            made[name] = b
        bpy.ops.object.mode_set(mode="OBJECT")
    materials = {}
    for part in parts:
        mesh = bpy.data.meshes.new(part.name)
        verts = [to_blender(v) for v in part.verts]
        faces = [f[::-1] for f in part.faces]  # the mirror into Blender's space turns the winding
        mesh.from_pydata(verts, [], faces)
        uv = mesh.uv_layers.new(name="UVMap")
        for poly, face in zip(mesh.polygons, faces):
            poly.use_smooth = True
            for loop, vi in zip(poly.loop_indices, face):
                u, v = part.uvs[vi]
                uv.data[loop].uv = (u, 1 - v)
        for name, colour in part.materials:
            if name not in materials:
                m = bpy.data.materials.new(name)
                m.use_nodes = True
                m.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (*colour, 1)
                materials[name] = m
            mesh.materials.append(materials[name])
        for poly, mat in zip(mesh.polygons, part.face_materials): poly.material_index = mat
        mesh.update()
        obj = bpy.data.objects.new(part.name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        if armature and any(part.weights):
            obj.parent = armature
            mod = obj.modifiers.new("Skin", "ARMATURE")
            mod.object = armature
            groups = {}
            for vi, w in enumerate(part.weights):
                for bone, value in w.items():
                    if bone not in groups: groups[bone] = obj.vertex_groups.new(name=bone)
                    groups[bone].add([vi], value, "REPLACE")
    path = os.path.join(ROOT, "out", "models", out_name + ".glb")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_skins=True, export_animations=False,
                              export_yup=True, export_apply=False, export_morph=False)
    print(f"models: wrote {path}")

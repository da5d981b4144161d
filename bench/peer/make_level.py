#!/usr/bin/env python3
"""Writes the peer level for both engines from one description, so that they hold the same things:
a 40-point curved path, one follower at 18 units/s with a capsule, 400 pickup triggers along the
path, and 40 objects beside it swinging on endless to-and-fro rotation tweens (each with a box
collider at the end of its line).

    bench/peer/make_level.py      # rewrites bench/peer/tidetail/ and bench/peer/godot/Level.tscn

Tidetail: bench/peer/tidetail/ is an asset root (build.json, scenes/Peer.json) for
`tidetail --content bench/peer/tidetail --scene Peer`. Godot 3: bench/peer/godot/ is a project
whose main scene is Level.tscn; Main.gd moves the follower and counts the pickups, Swing.gd swings.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
POINTS = 40
SPACING = 28.0          # units between control points along z
PICKUPS = 400
SWINGERS = 40
SPEED = 18.0


def control_points():
    return [(round(8.0 * math.sin(i * 0.7), 3), round(1.5 * math.sin(i * 0.3), 3), i * SPACING) for i in range(POINTS)]


def catmull_rom(p0, p1, p2, p3, t):
    return tuple(0.5 * ((2 * b) + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t * t + (-a + 3 * b - 3 * c + d) * t ** 3)
                 for a, b, c, d in zip(p0, p1, p2, p3))


def dense_path(points, per_segment=32):
    ext = [points[0]] + points + [points[-1]]
    out = []
    for i in range(1, len(ext) - 2):
        for k in range(per_segment):
            out.append(catmull_rom(ext[i - 1], ext[i], ext[i + 1], ext[i + 2], k / per_segment))
    out.append(points[-1])
    return out


def along(dense, distances):
    """Positions at the given arc lengths of a dense polyline."""
    out, walked, i = [], 0.0, 0
    for d in distances:
        while i < len(dense) - 2:
            seg = math.dist(dense[i], dense[i + 1])
            if walked + seg >= d:
                break
            walked += seg
            i += 1
        seg = math.dist(dense[i], dense[i + 1]) or 1.0
        f = min(1.0, max(0.0, (d - walked) / seg))
        out.append(tuple(round(a + (b - a) * f, 3) for a, b in zip(dense[i], dense[i + 1])))
    return out


def level():
    points = control_points()
    dense = dense_path(points)
    length = sum(math.dist(a, b) for a, b in zip(dense, dense[1:]))
    pickups = along(dense, [(k + 1) * (length - 10) / PICKUPS for k in range(PICKUPS)])
    anchors = along(dense, [(k + 0.5) * length / SWINGERS for k in range(SWINGERS)])
    swingers = [(round(x + (7 if k % 2 else -7), 3), y + 6, z) for k, (x, y, z) in enumerate(anchors)]
    return points, pickups, swingers


def write_tidetail(points, pickups, swingers):
    root = os.path.join(HERE, "tidetail")
    os.makedirs(os.path.join(root, "scenes"), exist_ok=True)
    with open(os.path.join(root, "build.json"), "w") as f:
        f.write("// The peer level's build list (written by bench/peer/make_level.py).\n")
        json.dump({"scenes": [{"name": "Peer", "file": "scenes/Peer.json"}]}, f, indent=2)
        f.write("\n")
    objects = [
        {"name": "Path", "components": [{"type": "PathSpline", "points": [list(p) for p in points]}]},
        {"name": "Follower", "tag": "Player", "components": [
            {"type": "PathFollower", "path": "Path", "speed": SPEED},
            {"type": "CapsuleCollider", "radius": 0.5, "height": 1.8, "direction": "Z"}]},
        {"name": "Pickups", "children": [
            {"name": f"Pickup{k}", "tag": "Pearl", "position": list(p),
             "components": [{"type": "SphereCollider", "radius": 0.6, "isTrigger": True}]}
            for k, p in enumerate(pickups)]},
        {"name": "Swingers", "children": [
            {"name": f"Swing{k}", "position": list(p), "components": [
                {"type": "ObstacleController", "obstacleType": "Hook", "rotateFrom": [0, 0, -30],
                 "rotateTo": [0, 0, 30], "tweenDuration": 1, "EaseType": "InOutSine"}],
             "children": [{"name": "Weight", "tag": "Obstacle", "position": [0, -3, 0],
                           "components": [{"type": "BoxCollider", "size": [1, 1, 0.3]}]}]}
            for k, p in enumerate(swingers)]},
    ]
    with open(os.path.join(root, "scenes", "Peer.json"), "w") as f:
        f.write("// The peer level (written by bench/peer/make_level.py): path, follower, 400 pickups, 40 swingers.\n")
        json.dump({"objects": objects}, f, separators=(",", ":"))
        f.write("\n")


def vec(p):
    return f"Vector3( {p[0]}, {p[1]}, {p[2]} )"


def write_godot(points, pickups, swingers):
    # The curve as cubic Bezier segments with Catmull-Rom handles: it passes through every point.
    ext = [points[0]] + points + [points[-1]]
    curve = []
    for i in range(1, len(ext) - 1):
        handle = tuple((c - a) / 6 for a, c in zip(ext[i - 1], ext[i + 1]))
        curve += [tuple(-h for h in handle), handle, ext[i]]
    flat = ", ".join(f"{v[0]}, {v[1]}, {v[2]}" for v in curve)
    out = ['[gd_scene load_steps=8 format=2]', '',
           '[ext_resource path="res://Main.gd" type="Script" id=1]',
           '[ext_resource path="res://Swing.gd" type="Script" id=2]', '',
           '[sub_resource type="Curve3D" id=1]',
           '_data = {', f'"points": PoolVector3Array( {flat} ),',
           f'"tilts": PoolRealArray( {", ".join(["0"] * len(points))} )', '}', '',
           '[sub_resource type="CapsuleShape" id=2]', 'radius = 0.5', 'height = 0.8', '',
           '[sub_resource type="SphereShape" id=3]', 'radius = 0.6', '',
           '[sub_resource type="BoxShape" id=4]', 'extents = Vector3( 0.5, 0.5, 0.15 )', '',
           '[node name="Level" type="Spatial"]', 'script = ExtResource( 1 )', '',
           '[node name="Path" type="Path" parent="."]', 'curve = SubResource( 1 )', '',
           '[node name="Follow" type="PathFollow" parent="Path"]', 'loop = false', '',
           '[node name="Body" type="Area" parent="Path/Follow"]', '',
           '[node name="Shape" type="CollisionShape" parent="Path/Follow/Body"]', 'shape = SubResource( 2 )', '',
           '[node name="Pickups" type="Spatial" parent="."]', '']
    for k, p in enumerate(pickups):
        out += [f'[node name="Pickup{k}" type="Area" parent="Pickups"]',
                f'transform = Transform( 1, 0, 0, 0, 1, 0, 0, 0, 1, {p[0]}, {p[1]}, {p[2]} )', 'monitoring = false', '',
                f'[node name="Shape" type="CollisionShape" parent="Pickups/Pickup{k}"]', 'shape = SubResource( 3 )', '']
    out += ['[node name="Swingers" type="Spatial" parent="."]', '']
    for k, p in enumerate(swingers):
        out += [f'[node name="Swing{k}" type="Spatial" parent="Swingers"]',
                f'transform = Transform( 1, 0, 0, 0, 1, 0, 0, 0, 1, {p[0]}, {p[1]}, {p[2]} )', 'script = ExtResource( 2 )', '',
                f'[node name="Tween" type="Tween" parent="Swingers/Swing{k}"]', '',
                f'[node name="Weight" type="Area" parent="Swingers/Swing{k}"]',
                'transform = Transform( 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -3, 0 )', 'monitoring = false', '',
                f'[node name="Shape" type="CollisionShape" parent="Swingers/Swing{k}/Weight"]', 'shape = SubResource( 4 )', '']
    with open(os.path.join(HERE, "godot", "Level.tscn"), "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    level_data = level()
    write_tidetail(*level_data)
    write_godot(*level_data)

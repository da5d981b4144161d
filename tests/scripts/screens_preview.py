#!/usr/bin/env python3
"""Runs an automation script over the game scene with its screens, for screenshots of the screens.

The game scene is taken as it is; when it has no screen manager yet, a canvas with one (holding
the six screen templates, the touch-input rig and the effects controller) is added to a copy of
it in a scratch content root that links everything else to the real one. The copy is only for
the run; the content itself is not changed.

  tests/scripts/screens_preview.py --binary build/app/tidetail \\
      --script tests/scripts/screens.txt [--assets assets] [--work out/screens]
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys

SCREENS = ["HomeScreen", "GameplayScreen", "FinishStepScreen", "LevelCompleteScreen", "LevelFailScreen",
           "ShellRewardScreen"]


def read_json(path):
    # Content files allow // comments on their own lines and after values.
    text = open(path).read()
    text = re.sub(r'("(?:\\.|[^"\\])*")|//[^\n]*', lambda m: m.group(1) or "", text)
    return json.loads(text)


def has_type(node, name):
    if isinstance(node, dict):
        if node.get("type") == name:
            return True
        return any(has_type(v, name) for v in node.values())
    if isinstance(node, list):
        return any(has_type(v, name) for v in node)
    return False


def find_path(objects, type_name, prefix=""):
    for o in objects:
        path = prefix + o.get("name", "")
        if any(c.get("type") == type_name for c in o.get("components", [])):
            return path
        found = find_path(o.get("children", []), type_name, path + "/")
        if found:
            return found
    return None


def add_screens(scene):
    objects = scene["objects"]
    rig = find_path(objects, "TouchInputRig")
    if not rig:
        objects.append({"name": "TouchInput", "components": [{"type": "TouchInputRig"}]})
        rig = "TouchInput"
    if not has_type(scene, "VFXController"):
        objects.append({"name": "VFX", "components": [{
            "type": "VFXController", "pearlPickupFX": "templates/fx/PearlPickup.json",
            "hoopPickupFX": "templates/fx/HoopPickup.json",
            "fishNetDestroyedFX": "templates/obstacles/net_destroyed_fx.json"}]})
    manager = {"type": "UIManager", "InputRig": rig}
    manager.update({name: "templates/screens/%s.json" % name for name in SCREENS})
    objects.append({"name": "Screens", "components": [{"type": "Canvas"}, manager]})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--assets", default="assets")
    parser.add_argument("--work", default="out/screens")
    args = parser.parse_args()

    content = os.path.join(args.work, "content")
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(content, "scenes"))
    assets = os.path.abspath(args.assets)
    for entry in os.listdir(assets):
        if entry not in ("scenes",):
            os.symlink(os.path.join(assets, entry), os.path.join(content, entry))
    build = read_json(os.path.join(assets, "build.json"))
    game = build["scenes"][0]["file"]
    for entry in os.listdir(os.path.join(assets, "scenes")):
        os.symlink(os.path.join(assets, "scenes", entry), os.path.join(content, "scenes", entry))
    scene = read_json(os.path.join(assets, game))
    if not has_type(scene, "UIManager"):
        add_screens(scene)
        os.remove(os.path.join(content, game))
        with open(os.path.join(content, game), "w") as out:
            json.dump(scene, out, indent=1)
    run = [args.binary, "--headless", "--content", content, "--data-dir", os.path.join(args.work, "data"),
           "--script", args.script]
    print(" ".join(run))
    return subprocess.call(run)


if __name__ == "__main__":
    sys.exit(main())

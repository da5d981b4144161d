"""Runs the four-hoop test level in a content tree made of the shipped assets with the test
level as the only row of the level table, then checks the dumps: the purchases before the run,
rush mode after the fourth hoop, and the sounds and haptics in their order.
    hoops_run.py TIDETAIL_BINARY"""
import json
import os
import shutil
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
out = os.path.join(root, "out", "test", "hoops")
content = os.path.join(out, "content")
shutil.rmtree(out, ignore_errors=True)
os.makedirs(os.path.join(content, "scenes"))
os.makedirs(os.path.join(content, "levels"))
for name in os.listdir(os.path.join(root, "assets")):
    if name not in ("scenes", "build.json"):
        os.symlink(os.path.join(root, "assets", name), os.path.join(content, name))
shutil.copy(os.path.join(root, "tests", "fixtures", "hoops", "level.json"), os.path.join(content, "levels", "hoops.json"))
with open(os.path.join(content, "build.json"), "w") as f:
    json.dump({"scenes": [{"name": "Game", "file": "scenes/Game.json"}]}, f)


def strip_comments(text):
    return "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("//"))


game = json.loads(strip_comments(open(os.path.join(root, "assets", "scenes", "Game.json")).read()))


def patch(obj):
    for c in obj.get("components", []):
        if c.get("type") == "LevelManager":
            c["Levels"] = [{"name": "Hoops", "prefab": "levels/hoops.json", "winReward": 100, "loseReward": 10}]
    for child in obj.get("children", []):
        patch(child)


for o in game["objects"]:
    patch(o)
json.dump(game, open(os.path.join(content, "scenes", "Game.json"), "w"))

subprocess.run([sys.argv[1], "--headless", "--content", content, "--data-dir", os.path.join(out, "data"),
                "--script", os.path.join(root, "tests", "fixtures", "hoops", "play.txt")], cwd=root, check=True)


def comp(dump, type_name):
    for o in dump["objects"]:
        if type_name in o["components"]:
            return o["components"][type_name]
    raise AssertionError(f"no {type_name} in the dump")


before = json.load(open(os.path.join(out, "before.json")))
assert before["prefs"]["COINS"] == 100, f"600 pearls less two purchases of 250: {before['prefs'].get('COINS')}"
tail = comp(before, "TailChainAnimator")["lengthMultiplier"]
assert abs(tail - 1.6) < 1e-4, f"tail 0.6 + 2 x 0.5, got {tail}"
assert comp(before, "LevelManager")["score"] == 16
rush = json.load(open(os.path.join(out, "rush.json")))
assert comp(rush, "MermaidController")["isRushMode"] is True, "rush mode after the fourth hoop"
sounds = [s["name"] for s in rush["services"]["sounds"] if s["event"] == "play"]
haptics = [h["kind"] for h in rush["services"]["haptics"]]
for expected in (["Click", "Click", "Click"], ["BoostPickup"] * 4 + ["FeverMode"]):
    it = iter(sounds)
    assert all(name in it for name in expected), f"sounds {expected} in order, got {sounds}"
assert haptics.count("RigidImpact") == 4 and "Success" in haptics, f"hoop and rush haptics, got {haptics}"
print(f"hoops: pearls 100, tail 1.6, score 16, rush on; sounds {sounds}; haptics {haptics}")

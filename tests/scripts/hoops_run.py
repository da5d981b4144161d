"""Runs the four-hoop test level in a content tree made of the shipped assets with the test
level as the only row of the level table, then checks the dumps: the purchases before the run,
rush mode after the fourth hoop, and the sounds and haptics in their order.
    hoops_run.py TIDETAIL_BINARY"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixture_content  # noqa: E402

root = fixture_content.ROOT
out = os.path.join(root, "out", "test", "hoops")
content = fixture_content.make(out, [("Hoops", "tests/fixtures/hoops/level.json", 100, 10)])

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

"""Swims each of the later levels along its route and checks that the mermaid arrives alive.
Each level is found in the game scene's level table by its template file, so the check holds
wherever the rows sit in the table; the route script (tests/scripts/routes/NAME.txt) steers
from the start of the run to the seat on the finish rock. For every level the dump at the end
must show the mermaid alive, past the last jump, seated (no longer active) at the finish seat,
no hazard hit on the way, the staircase measured (a reward multiplier from its middle down),
the level won, and the halfway screenshot holding a frame.
    later_levels_run.py TIDETAIL_BINARY NAME...   (NAME: the template file name without .json)"""
import json
import math
import os
import shutil
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
binary, names = sys.argv[1], sys.argv[2:]


def strip_comments(text):
    return "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("//"))


def level_table():
    game = json.loads(strip_comments(open(os.path.join(root, "assets", "scenes", "Game.json")).read()))
    for o in game["objects"]:
        for c in o.get("components", []):
            if c.get("type") == "LevelManager":
                return c["Levels"]
    raise AssertionError("no LevelManager in the game scene")


def template(name):
    return json.loads(strip_comments(open(os.path.join(root, "assets", "templates", "levels", name + ".json")).read()))


rows = level_table()
failures = []
for name in names:
    prefab = f"templates/levels/{name}.json"
    positions = [i + 1 for i, row in enumerate(rows) if row["prefab"] == prefab]
    assert len(positions) == 1, f"{prefab} should be in the level table once, found at {positions}"
    position = positions[0]
    level = template(name)
    out = os.path.join(root, "out", "test", "levels", name)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    dump_file = os.path.join(out, "end.json")
    route = open(os.path.join(root, "tests", "scripts", "routes", name + ".txt")).read()
    script = os.path.join(out, "run.txt")
    with open(script, "w") as f:
        f.write(f"pref TEMPLEVEL {position}\n")
        f.write(route.replace("@OUT@", os.path.relpath(out, root)))
        f.write(f"dump {os.path.relpath(dump_file, root)}\n")
    subprocess.run([binary, "--headless", "--data-dir", os.path.join(out, "data"), "--script", script], cwd=root, check=True)

    dump = json.load(open(dump_file))
    objects = {o["path"]: o for o in reversed(dump["objects"])}
    mermaid = objects["Mermaid"]
    mc = mermaid["components"]["MermaidController"]
    manager = objects["LevelManager"]["components"]["LevelManager"]
    seat = objects[f"LevelContainer/{level['name']}/Finish/Seat"]["position"]
    analytics = [a["event"] for a in dump["services"]["analytics"]]
    # A hazard hit and a broken net both ask for the ObstacleDestroyed haptic (a heavy impact); only the net plays
    # "TargetDestroyed" (a hazard smashed in a rush asks for neither).
    haptics = [h["kind"] for h in dump["services"]["haptics"]].count("HeavyImpact")
    nets = [s["name"] for s in dump["services"]["sounds"] if s["event"] == "play"].count("TargetDestroyed")
    problems = []
    if mc["isDead"]: problems.append("died")
    if not mc["hasLastJumped"]: problems.append("never reached the last jump")
    if mc["isActive"]: problems.append("still swimming at the end")
    gap = math.dist(mermaid["position"], seat)
    if gap > 0.5: problems.append(f"{gap:.2f} units from the seat")
    # The finish measures the tail brought there; a good run reaches the middle of the staircase.
    if manager["rewardMultiplier"] < 5: problems.append(f"reward multiplier {manager['rewardMultiplier']}")
    shot = os.path.join(out, "mid.png")
    if not os.path.exists(shot) or os.path.getsize(shot) < 10000: problems.append("no frame in the halfway screenshot")
    if haptics != nets: problems.append(f"{haptics - nets} hazard hits")
    if "mission_complete" not in analytics: problems.append(f"not won: {analytics}")
    print(f"{name} (table position {position}): tail {mc['finalTailLength']:.2f}, multiplier {manager['rewardMultiplier']},"
          f" {manager['pearlsCollected']} pearls, {nets} nets broken" + (": " + ", ".join(problems) if problems else ""))
    if problems: failures.append(name)
assert not failures, f"levels not finished as they should be: {failures}"

"""The play camera stays under water for the whole swim of every level of the game scene's table.
The bot plays each row (pref TEMPLEVEL row, rush mode wherever it fills the meter) while the
script writes a state dump every half second. Before the last jump every sampled camera must sit
at least a unit below the water surface of the camera's underwater effect, the water must not
have been left yet when the last jump comes, and the whole run must play "WaterExit" once: as
the camera follows her up onto the finish rock.
    camera_under_water.py TIDETAIL_BINARY [ROW...]   (default: every row of the table)"""
import json
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
binary = sys.argv[1]
MARGIN = 1.0       # the camera keeps at least this far below the surface while she swims
INTERVAL = 0.5     # game seconds between two samples
SAMPLES = 200      # enough for the longest level, its finish and result


def strip_comments(text):
    return "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("//"))


game = json.loads(strip_comments(open(os.path.join(root, "assets", "scenes", "Game.json")).read()))
rows = next(c["Levels"] for o in game["objects"] for c in o.get("components", []) if c.get("type") == "LevelManager")
wanted = [int(a) for a in sys.argv[2:]] or list(range(1, len(rows) + 1))


def water_exits(dump):
    return [s["name"] for s in dump["services"]["sounds"] if s["event"] == "play"].count("WaterExit")


def play(row):
    out = os.path.join(root, "out", "test", "camera", f"row{row:02d}")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    script = os.path.join(out, "samples.txt")
    with open(script, "w") as f:
        f.write(f"pref TEMPLEVEL {row}\n")
        for i in range(SAMPLES):
            f.write(f"wait {INTERVAL}\ndump {os.path.relpath(out, root)}/s{i:03d}.json\n")
    # The expert bot: the camera is checked along a whole swim, which a weaker player may not finish.
    subprocess.run([binary, "--headless", "--autoplay-skill", "expert", "--data-dir", os.path.join(out, "data"), "--script", script],
                   cwd=root, check=True, stdout=subprocess.DEVNULL)
    problems, highest, jumped, last = [], None, False, None
    for i in range(SAMPLES):
        path = os.path.join(out, f"s{i:03d}.json")
        if not os.path.exists(path): break
        dump = json.load(open(path))
        objects = {o["path"]: o for o in reversed(dump["objects"])}
        camera = objects["PlayCamera"]
        surface = camera["components"]["UnderwaterEffect"]["surfaceHeight"]
        y = camera["position"][1]
        mermaid = objects["Mermaid"]["components"]["MermaidController"]
        if not mermaid["hasLastJumped"] and not mermaid["isDead"]:
            highest = y if highest is None else max(highest, y)
            if y > surface - MARGIN:
                problems.append(f"camera at y {y:.2f} at {dump['time']:.1f} s, surface {surface}")
        elif not jumped and mermaid["hasLastJumped"]:
            jumped = True
            if water_exits(dump): problems.append(f"left the water before the last jump ({dump['time']:.1f} s)")
        last = dump
    if not jumped: problems.append("never reached the last jump")
    elif water_exits(last) != 1: problems.append(f"WaterExit played {water_exits(last)} times")
    return row, highest, problems


with ThreadPoolExecutor(max_workers=4) as pool:
    results = list(pool.map(play, wanted))
failures = 0
for row, highest, problems in results:
    print(f"row {row:2d} {rows[row - 1]['name']}: highest camera before the last jump y {highest:.2f}"
          + ("" if not problems else ": " + "; ".join(problems[:3])))
    failures += bool(problems)
sys.exit(1 if failures else 0)

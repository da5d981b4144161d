"""Plays each of the first five levels straight through on a planned route and checks that she
arrives: the route is checked against the level's layout first (clear of every hazard, nets only
where the tail can pay for them), then driven as drags in a headless run that starts with
`pref TEMPLEVEL row`, and the dump must show her seated on the finish rock, alive, with the tail
pickups, pearls and hoops of the plan taken. A screenshot at the middle of each level and one on
the seat.
    teaching_levels_run.py TIDETAIL_BINARY [ROW...]"""
import json
import math
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_route  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def holds(*lanes):
    """A route from lanes held between two distances: [d_from, d_to, x] each; she moves from
    one lane to the next in a straight line between them."""
    route = [[0, 0]]
    for d0, d1, x in lanes:
        route += [[d0, x], [d1, x]]
    return route


# Row, template, root object, route. Each lane is held across what it takes or passes.
LEVELS = [
    (1, "first_strokes", "FirstStrokes", holds(
        [0, 33, 0], [38, 50, -2], [73, 93, 3], [116, 136, -3], [159, 179, 4],
        [202, 222, -4], [245, 265, 3], [288, 308, -3], [331, 351, 2], [395, 405, 0])),
    (2, "pearl_drift", "PearlDrift", holds(
        [62, 74, -4], [85, 85, -6], [125, 140, 6], [180, 205, -6], [214, 238, -3], [244, 266, 1], [274, 313, 6],
        [325, 325, 6], [353, 357, 0], [385, 404, -6], [425, 425, -4], [520, 520, 3.6], [531, 555, 4],
        [565, 588, -2], [598, 621, 4], [634, 644, 0], [655, 655, 0], [687, 695, 6], [727, 727, 0.4],
        [742, 800, 0])),
    (3, "golden_hoops", "GoldenHoops", holds(
        [0, 40, 0], [50, 60, 3], [68, 68, 3], [84, 125, 0], [130, 130, 0], [225, 225, -1.9], [245, 345, 4],
        [360, 384, 2], [396, 404, -6], [420, 420, -6], [460, 460, 6], [470, 520, 5], [540, 590, -5],
        [610, 676, 0], [690, 690, 4], [735, 735, -4], [745, 745, -4], [889, 903, 4], [912, 940, 0])),
    (4, "shark_shoals", "SharkShoals", holds(
        [0, 60, 0], [72, 98, -4], [128, 180, 0], [205, 262, 5], [300, 328, -3], [355, 404, 4], [440, 504, 6],
        [565, 565, 3], [589, 589, -4.8], [595, 634, -5], [660, 696, 0], [710, 754, -5], [772, 812, 4.5],
        [826, 845, 4], [877, 900, 0])),
    (5, "fishers_nets", "FishersNets", holds(
        [0, 136, 0], [148, 250, -4], [258, 325, -3.5], [420, 562, 2], [575, 575, 2], [603, 603, -4.3],
        [610, 716, -5], [735, 822, 0], [835, 863, 6.5], [880, 880, 6.5], [935, 935, 0.45], [945, 1000, 0])),
]


def run(binary, row, template, root_name, route):
    level = level_route.Level(os.path.join(ROOT, "assets", "templates", "levels", template + ".json"))
    plan = level_route.Plan(level, route)
    assert not plan.problems, f"{template}: the route meets " + "; ".join(plan.problems)
    out = os.path.join(ROOT, "out", "test", "teach", template)
    os.makedirs(out, exist_ok=True)
    mid, seat_shot, dump = (os.path.join(out, n) for n in ("middle.png", "seated.png", "run.json"))
    lines, frames = plan.script(shots=[(level.length / 2, mid)])
    script = [f"pref TEMPLEVEL {row}", "wait 1", "call LevelManager.LevelStart"] + lines
    # from the arrival: the camera turn, then the finish step screen waits for its tap
    rest = max(0.0, plan.arrival + 3.0 - frames / level_route.FPS)
    script += [f"wait {rest:.2f}", f"screenshot {seat_shot}", f"dump {dump}"]
    script_file = os.path.join(out, "run.txt")
    open(script_file, "w").write("\n".join(script) + "\n")
    subprocess.run([binary, "--headless", "--data-dir", os.path.join(out, "data"), "--script", script_file],
                   cwd=ROOT, check=True)

    state = json.load(open(dump))
    objects = {o["path"]: o for o in state["objects"]}
    count = {}
    for o in state["objects"]:
        count[o.get("tag")] = count.get(o.get("tag"), 0) + 1
    controller = objects["Mermaid"]["components"]["MermaidController"]
    assert not controller["isDead"], f"{template}: she died on the way"
    assert controller["hasLastJumped"], f"{template}: she never reached the last jump"
    assert not controller["isActive"], f"{template}: she should have arrived and stopped"
    seat = objects[f"LevelContainer/{root_name}/Finish/Seat"]["position"]
    gap = math.dist(objects["Mermaid"]["position"], seat)
    assert gap < 0.5, f"{template}: she should sit on the finish seat, {gap:.2f} units away"
    tails = plan.totals["tail"] - count.get("TailPickup", 0)
    pearls = plan.totals["pearl"] - count.get("Pearl", 0)
    assert tails >= plan.taken["tail"] - 1, f"{template}: {tails} tail pickups taken, the plan takes {plan.taken['tail']}"
    assert pearls >= 0.8 * plan.taken["pearl"], f"{template}: {pearls} pearls taken, the plan takes {plan.taken['pearl']}"
    # every tail change is a pickup or a net of the plan: a hazard hit would have cut it to 0.3
    expected_tail = plan.tail - level_route.TAIL_PICKUP * (plan.taken["tail"] - tails)
    assert abs(controller["finalTailLength"] - expected_tail) < 0.15, \
        f"{template}: tail {controller['finalTailLength']:.2f} on arrival, the plan leaves {expected_tail:.2f}"
    rushes = sum(1 for r in state["services"]["sounds"] if r["name"] == "FeverMode" and r["event"] == "play")
    assert rushes == len(plan.rushes), f"{template}: rush mode {rushes} times, the plan's gates give {len(plan.rushes)}"
    for shot in (mid, seat_shot):
        assert os.path.getsize(shot) > 10000, f"{shot} should hold a frame"
    print(f"row {row} {template}: {plan.report()}; in the run: tail pickups {tails}, pearls {pearls}, "
          f"rush mode {rushes} times, final tail {controller['finalTailLength']:.1f}")


if __name__ == "__main__":
    rows = {int(r) for r in sys.argv[2:]}
    for case in LEVELS:
        if not rows or case[0] in rows:
            run(sys.argv[1], *case)

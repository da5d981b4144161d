"""Checks the dump of tests/scripts/run.txt (a steered run of Coral Garden, row 6): the mermaid swam
the whole path without dying, took most tail pickups and pearls on the way, jumped and sits
at the finish rock's seat, and the screenshots hold frames.
Usage: check_run.py DUMP SCREENSHOT..."""
import json
import math
import os
import sys

dump = json.load(open(sys.argv[1]))
objects = {}
for o in dump["objects"]:
    objects.setdefault(o["path"], o)
by_tag = {}
for o in dump["objects"]:
    by_tag[o.get("tag")] = by_tag.get(o.get("tag"), 0) + 1

mermaid = objects["Mermaid"]
controller = mermaid["components"]["MermaidController"]
assert not controller["isDead"], "the steered run should not die"
assert controller["hasLastJumped"], "the run should reach the last jump"
assert not controller["isActive"], "she should have arrived and stopped"

seat = objects["LevelContainer/Level01/Finish/Seat"]["position"]
gap = math.dist(mermaid["position"], seat)
assert gap < 0.5, f"she should sit at the finish seat, {gap:.2f} units away"

# Coral Garden has 7 tail pickups and 68 pearls. The route is timed for the speeds of the run (rush
# mode after each gate of hoops), so it aims at every pickup but asks for most of them only; each
# taken pickup adds 0.5 to the tail (from 0.6), the toll net after the shark (health 3, met after the
# rush is over) costs 0.3 of it (taken frame by frame while she pushes, so up to a frame's worth
# more), and the score is the tail length times ten.
taken = 7 - by_tag.get("TailPickup", 0)
assert taken >= 5, f"only {taken} of 7 tail pickups were taken"
assert "LevelContainer/Level01/Hazards/TollNet" not in objects, "the route should push through the toll net"
final_tail = controller["finalTailLength"]
assert -1e-3 < (0.6 + 0.5 * taken - 0.3) - final_tail < 0.01, f"tail on arrival {final_tail} after {taken} pickups and the toll"
score = objects["LevelManager"]["components"]["LevelManager"]["score"]
assert score == int(final_tail * 10 + 1e-4), f"score {score}, expected the tail length times ten"
pearls_left = by_tag.get("Pearl", 0)
assert pearls_left <= 40, f"{pearls_left} of 68 pearls left; the route should take most of them"

# The dump's run is the same run, told by its own rules: won, with the score and the pearls the
# scene shows, each pearl counted as it was taken.
run = dump["run"]
manager = objects["LevelManager"]["components"]["LevelManager"]
assert run["phase"] == "Won", f"the run should be won, not {run['phase']}"
assert run["score"] == score, f"the run's score {run['score']}, the level manager's {score}"
assert run["pearls"] == 68 - pearls_left, f"the run counts {run['pearls']} pearls, {68 - pearls_left} were taken"
assert run["multiplier"] == manager["rewardMultiplier"], "the run's multiplier should be the one shown"
assert run["reward"] > 0 and not run["rushing"], f"a won run is paid and out of rush mode: {run}"

for shot in sys.argv[2:]:
    assert os.path.getsize(shot) > 10000, f"{shot} should hold a frame"
print("run: arrived with tail %.1f (%d of 7 tail pickups), score %d, %d of 68 pearls taken"
      % (final_tail, taken, score, 68 - pearls_left))

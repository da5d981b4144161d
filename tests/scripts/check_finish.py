"""Checks the finish of tests/scripts/run.txt from two dumps: one on the tap screen (the finish
step screen is up, the multiplier not yet measured) and one after the result (the win screen is
up). Each step's label reads the reward that step would pay, the multiplier is the deepest step
her tail reached, and the win screen paid the reward for that multiplier.
Usage: check_finish.py TAP_DUMP RESULT_DUMP"""
import json
import re
import sys

tap, result = (json.load(open(f)) for f in sys.argv[1:3])


def screens(dump):
    return [o["path"] for o in dump["objects"] if o["path"].startswith("Screens/") and o["path"].count("/") == 1]


def component(dump, kind):
    return next(o["components"][kind] for o in dump["objects"] if kind in o["components"])


assert screens(tap) == ["Screens/FinishStepScreen"], f"tap screen not shown: {screens(tap)}"
assert screens(result) == ["Screens/LevelCompleteScreen"], f"win screen not shown: {screens(result)}"

levels = component(result, "LevelManager")
multiplier, pearls = levels["rewardMultiplier"], max(levels["pearlsCollected"], 1)
labels = {}
for o in result["objects"]:
    m = re.search(r"/FinishSteps/Step(\d+)/Reward$", o["path"])
    if m:
        labels[int(m.group(1))] = int(o["components"]["WorldLabel"]["text"])
assert len(labels) >= 10, f"only {len(labels)} labelled steps"
win_reward = labels[1] - 2 * pearls
assert win_reward in {row["winReward"] for row in levels["Levels"]}, f"step 1 reads {labels[1]}"
for step, text in labels.items():
    assert text == win_reward + 2 * pearls * step, f"step {step} reads {text}"

assert 1 <= multiplier <= max(labels), f"multiplier {multiplier}"
reached = component(result, "EndingSceneController")["rewardMultiplier"]
assert reached == multiplier, f"the steps measured {reached}, the level keeps {multiplier}"
paid = component(result, "WinScreenManager")["rewardAmount"]
assert paid == labels[multiplier], f"paid {paid}, step {multiplier} reads {labels[multiplier]}"
print(f"finish: multiplier {multiplier} of {max(labels)} steps, reward {paid}")

"""Checks the dumps of tests/scripts/rewards.txt (level 10 won, continue, prize taken, three gift
shells, back to the game scene): the level moved on once, the prize of level 10 is owned and
selected, the wallet holds the win reward plus three shells of 10..99, and the screenshots hold
frames.
Usage: check_rewards.py PRIZE_DUMP FINAL_DUMP SCREENSHOT..."""
import json
import os
import sys

prize = json.load(open(sys.argv[1]))
final = json.load(open(sys.argv[2]))

assert prize["scene"]["name"] == "NewSkinUnlockedScene", prize["scene"]
shells = [o for o in prize["objects"] if o["path"] == "PrizeUI/ShellRewardScreen"]
assert len(shells) == 1, f"one shell screen, not {len(shells)}"
assert shells[0]["components"]["GiftShellScreen"]["selectedShellsCount"] == 3

assert final["scene"]["index"] == 0, "continue goes back to the game scene"
prefs = final["prefs"]
assert prefs["TEMPLEVEL"] == 11, f"advanced once, to {prefs['TEMPLEVEL']}"
assert prefs["CURRENT_TAIL_MATERIAL"] == 2 and prefs["CURRENT_FIN_MATERIAL"] == 2, "the prize was taken"
owned = [p["ID"] for p in final["files"]["UnlockedPatterns.json"]["patterns"]]
assert owned == [2], f"the prize of level 10 is owned once: {owned}"
# 250 to start, the win reward (winReward + 2 x 1 pearl x multiplier), then three shells.
paid = prefs["COINS"] - 250
assert 100 + 30 <= paid <= 100 + 2 * 1 * 50 + 297, f"paid {paid}"

for shot in sys.argv[3:]:
    assert os.path.getsize(shot) > 10000, f"{shot} looks empty"
print("rewards run ok")

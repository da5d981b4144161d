"""Checks an autoplayed headless run of the first level (tidetail --autoplay): the bot's report
and the state dump written at its end agree that the level was won with a grown tail and pearls
collected, that the win screen paid what the report says into the wallet, and that the run went
through the game's own flow (the start, the finish step screen, the win screen).
Usage: check_autoplay.py REPORT DUMP"""
import json
import re
import sys

report = open(sys.argv[1]).read()
dump = json.load(open(sys.argv[2]))
head = re.search(r'^autoplay: level (\d+) "(.*)" \(row (\d+)\): (won|failed)$', report, re.M)
figures = re.search(r'^autoplay:\s+tail ([\d.]+), score (\d+), pearls (\d+) of (\d+), tail pickups (\d+) of (\d+), '
                    r'multiplier (\d+), reward (\d+), swim ([\d.]+) s$', report, re.M)
assert head and figures, f"the report should name the level and give its figures:\n{report}"
assert (head.group(1), head.group(3)) == ("1", "1"), f"the first level should be played: {head.group(0)}"
assert head.group(4) == "won", f"the bot should win the first level: {head.group(0)}"
tail, score, pearls = float(figures.group(1)), int(figures.group(2)), int(figures.group(3))
multiplier, reward, swim = int(figures.group(7)), int(figures.group(8)), float(figures.group(9))


def component(kind):
    for o in dump["objects"]:
        if kind in o["components"]:
            return o["components"][kind]
    raise AssertionError(f"no {kind} in the dump")


mermaid = component("MermaidController")
manager = component("LevelManager")
start = 0.6  # the mermaid's tailStartLength in the game scene
assert not mermaid["isDead"] and mermaid["hasLastJumped"], "she should have swum to the finish alive"
assert tail > start + 0.4, f"the tail should have grown from {start}: {tail}"
assert abs(mermaid["finalTailLength"] - tail) < 0.01, f"report tail {tail}, dump {mermaid['finalTailLength']}"
assert score == manager["score"] == int(tail * 10 + 1e-4), f"score {score} should be the tail times ten"
assert pearls > 0 and pearls == manager["pearlsCollected"], f"pearls: report {pearls}, dump {manager['pearlsCollected']}"
assert multiplier == manager["rewardMultiplier"] >= 1, f"multiplier {multiplier}"
win_reward = manager["Levels"][0]["winReward"]
assert reward == win_reward + 2 * pearls * multiplier, f"reward {reward} for {pearls} pearls at x{multiplier}"
assert dump["prefs"]["COINS"] == component("CoinManager")["initialCoins"] + reward, "the win screen pays the reward"
assert 20 < swim < 60, f"a swim of {swim} s is no run of the first level"

events = [a["event"] for a in dump["services"]["analytics"]]
assert events.index("mission_started") < events.index("mission_complete"), events
assert "mission_failed" not in events, events
# The run ends where a player's would: on the win screen, its reward paid.
paths = {o["path"] for o in dump["objects"]}
assert any(p.startswith("Screens/LevelCompleteScreen") for p in paths), "the win screen should be on show"
print(f"autoplay: won level 1 with tail {tail:.2f}, {pearls} pearls, x{multiplier}, reward {reward}, {swim:.1f} s swim")

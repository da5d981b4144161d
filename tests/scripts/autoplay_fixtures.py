"""The playtest bot on two test levels, in a content tree made of the shipped assets with the
test levels as the level table: on the detour level it takes every tail pickup, keeps clear of
the bomb and goes round the net its tail cannot pay for, and wins; on the wall level, where a net
it cannot pay for spans the path, it dies in the net and the fail screen pays the consolation;
on the mines level, a line of bombs across the path, it is hit once at every skill and wins with
the pickup behind them. The bot's report counts the hits and the nets pushed.
    autoplay_fixtures.py TIDETAIL_BINARY"""
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixture_content  # noqa: E402

root = fixture_content.ROOT
out = os.path.join(root, "out", "test", "autoplay-fixtures")
content = fixture_content.make(out, [("Detour", "tests/fixtures/autoplay/detour.json", 100, 10),
                                     ("Wall", "tests/fixtures/autoplay/wall.json", 100, 25),
                                     ("Mines", "tests/fixtures/autoplay/mines.json", 100, 10)])


def autoplay(row, skill="good"):
    data = os.path.join(out, f"data{row}-{skill}")
    script = os.path.join(out, f"level{row}.txt")
    dump = os.path.join(out, f"level{row}.json")
    with open(script, "w") as f:
        f.write(f"pref TEMPLEVEL {row}\n")
    run = subprocess.run([sys.argv[1], "--autoplay-skill", skill, "--headless", "--content", content, "--data-dir", data,
                          "--script", script, "--dump-state", dump], cwd=root, capture_output=True, text=True)
    assert run.returncode == 0, f"row {row}: exit {run.returncode}\n{run.stdout}{run.stderr}"
    head = re.search(r'^autoplay: level (\d+) "(.*)" \(row (\d+)\): (won|failed)$', run.stdout, re.M)
    figures = re.search(r'tail ([\d.]+), score (\d+), pearls (\d+) of (\d+), tail pickups (\d+) of (\d+), '
                        r'multiplier (\d+), reward (\d+)', run.stdout)
    player = re.search(r'^autoplay:\s+skill (\w+), hits (\d+), nets pushed (\d+)$', run.stdout, re.M)
    assert head and figures and player, f"row {row}: no report\n{run.stdout}"
    assert player.group(1) == skill, f"row {row}: played at {player.group(1)}, not {skill}"
    return head, figures, json.load(open(dump)), run.stdout, (int(player.group(2)), int(player.group(3)))


def component(dump, kind):
    for o in dump["objects"]:
        if kind in o["components"]:
            return o["components"][kind]
    raise AssertionError(f"no {kind} in the dump")


def haptics(dump, kind):
    return sum(1 for h in dump["services"]["haptics"] if h["kind"] == kind)


head, figures, dump, report, contacts = autoplay(1, "expert")
assert head.group(2) == "Detour" and head.group(4) == "won", report
assert contacts == (0, 0), f"no hit, no push: {report}"
assert (figures.group(5), figures.group(6)) == ("3", "3"), f"every tail pickup: {report}"
assert abs(float(figures.group(1)) - 2.1) < 1e-3, f"0.6 and three pickups, no hit, no push: {report}"
assert haptics(dump, "HeavyImpact") == 0, "no hazard hit and no net broken"
net = [o for o in dump["objects"] if o["path"].endswith("/FishNet")]
assert net and net[0]["components"]["ObstacleWithHealth"]["health"] == 30, "the net was never pushed"

head, figures, dump, report, contacts = autoplay(2)
assert head.group(2) == "Wall" and head.group(4) == "failed", report
assert contacts == (0, 1), f"one push, into the net she dies in: {report}"
assert figures.group(8) == "25", f"the fail screen pays the row's loseReward: {report}"
assert component(dump, "MermaidController")["isDead"], "she dies in the net"
assert float(figures.group(1)) < 0.1, report
assert dump["prefs"]["COINS"] == component(dump, "CoinManager")["initialCoins"] + 25
for skill in ("casual", "good", "expert"):
    head, figures, dump, report, contacts = autoplay(3, skill)
    assert head.group(2) == "Mines" and head.group(4) == "won", report
    assert contacts == (1, 0), f"{skill}: one hit on the line of bombs, no push: {report}"
    assert abs(float(figures.group(1)) - 0.8) < 1e-3, f"{skill}: the hit leaves 0.3, the pickup adds 0.5: {report}"
    assert haptics(dump, "HeavyImpact") == 1, f"{skill}: one hazard hit"
print("autoplay fixtures: the detour won with every pickup and no contact; the wall failed in the net; "
      "one hit on the mines at every skill")

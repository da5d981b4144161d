"""Checks the dumps of tests/scripts/journey.txt, one after every step of a player's way from a
fresh install through a won shell level, the prize scene, three gift shells, the game scene and a
hair purchase in the shop: the wallet moves by exactly what each step pays or costs, the level
advances once, the prize of level 5 is owned once and worn, the bought colour is paid and worn,
and no unlock file holds an ID twice.
Usage: check_journey.py DUMP_DIR"""
import json
import os
import sys

folder = sys.argv[1]


def load(name):
    return json.load(open(os.path.join(folder, name)))


def component(dump, kind):
    found = [o["components"][kind] for o in dump["objects"] if kind in o["components"]]
    assert found, f"no {kind} in the dump of {dump['scene']['name']}"
    return found[0]


def ids(dump, file):
    record = dump["files"].get(file)
    if record is None:
        return []
    owned = [(p["ID"], p["payed"]) for p in record["patterns"]]
    assert len({i for i, _ in owned}) == len(owned), f"{file} repeats an ID: {owned}"
    return owned


home, win, prize, shells, back, shop, closed = (load(f"{i}-{n}.json") for i, n in enumerate(
    ["home", "win", "prize", "shells", "home", "shop", "home"]))
coins = lambda d: d["prefs"].get("COINS")

# A fresh install at level 5 with the pearls of the first four levels saved up: no unlock files,
# and the wallet holds too little for the first hair colour for sale.
assert home["prefs"]["TEMPLEVEL"] == 5
assert home["files"]["UnlockedPatterns.json"] is None and home["files"]["UnlockedHairMaterials.json"] is None
initial = coins(home)
assert initial is not None, "the journey starts with a stored wallet"
first_for_sale = min(h["price"] for h in component(home, "CharacterManager")["hairsMaterial"] if h["price"] > 0)
assert initial < first_for_sale, f"{initial} pearls already buy a colour at {first_for_sale}"

# The win screen pays its reward: a level's win reward plus twice the pearls (at least one) times
# the multiplier.
screen = component(win, "WinScreenManager")
levels = component(win, "LevelManager")
assert screen["isShellRewardLevel"], "level 5 is a shell level"
reward = screen["rewardAmount"]
# She swims on behind the screen, so the dump may count a pearl or two more than the reward did.
step = 2 * levels["rewardMultiplier"]
paid_for = {reward - row["winReward"] for row in levels["Levels"]}
assert any(p % step == 0 and step <= p <= step * max(levels["pearlsCollected"], 1) for p in paid_for), \
    f"reward {reward} is no win reward plus {step} per pearl"
assert coins(win) == initial + reward, f"wallet {coins(win)} after a reward of {reward} on {initial}"
assert win["prefs"]["TEMPLEVEL"] == 5, "the level advances on continue, not before"

# Continue: the level advances once and the prize of level 5 (pattern 1) is owned before the reveal.
assert prize["scene"]["name"] == "NewSkinUnlockedScene"
assert prize["prefs"]["TEMPLEVEL"] == 6
assert ids(prize, "UnlockedPatterns.json") == [(1, True)]
assert coins(prize) == coins(win)

# Taken and worn; three shells paid 10..99 each.
assert shells["prefs"]["CURRENT_TAIL_MATERIAL"] == 1 and shells["prefs"]["CURRENT_FIN_MATERIAL"] == 1
assert component(shells, "GiftShellScreen")["selectedShellsCount"] == 3
assert 30 <= coins(shells) - coins(prize) <= 297, f"shells paid {coins(shells) - coins(prize)}"

# Back in the game scene at level 6, nothing paid on the way.
assert back["scene"]["index"] == 0 and back["prefs"]["TEMPLEVEL"] == 6
assert coins(back) == coins(shells)

# The shop lists every hair colour; the cheapest for sale was bought, is paid and worn.
prices = {h["ID"]: h["price"] for h in component(shop, "CharacterManager")["hairsMaterial"]}
hair = ids(shop, "UnlockedHairMaterials.json")
assert sorted(i for i, _ in hair) == sorted(prices), f"hair file {hair} against catalogue {sorted(prices)}"
assert dict(hair)[1] is True, "colour 1 is paid"
assert shop["prefs"]["CURRENT_HAIR_MATERIAL"] == 1
assert coins(shop) == coins(back) - prices[1], f"wallet {coins(shop)} after buying at {prices[1]}"

# Closing the shop keeps it all.
assert closed["scene"]["index"] == 0
assert closed["prefs"] == shop["prefs"] and closed["files"]["UnlockedHairMaterials.json"] == shop["files"]["UnlockedHairMaterials.json"]
print("journey ok: wallet", [coins(d) for d in (home, win, prize, shells, back, shop, closed)])

#!/usr/bin/env python3
"""Records the state dumps of the scripted headless runs and compares two recordings field by field.

A change that should leave the game's behaviour alone (an engine speed-up) is checked with it:

    bench/dumps.py record out/dumps/before          # on the unchanged build
    ... change, build ...
    bench/dumps.py record out/dumps/after
    bench/dumps.py compare out/dumps/before out/dumps/after

`record` runs every script of tests/scripts/*.txt as the test suite runs it (a fresh data folder;
the demo in the Demo scene, the shop in ShopScene), the bot on level 1 and on rows 5 and 6, and a
short soak, and copies each dump written (the scripts' `dump` lines, `--dump-state`) and the bot's
and soak's reports into the folder. `compare` prints every field that differs, by its JSON path,
and exits 1 if any does.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# name, extra arguments, script (or None), levels picked with `pref TEMPLEVEL`
SCRIPTS = [
    ("demo", ["--scene", "Demo"], "tests/scripts/demo.txt"),
    ("run", [], "tests/scripts/run.txt"),
    ("rewards", [], "tests/scripts/rewards.txt"),
    ("journey", [], "tests/scripts/journey.txt"),
    ("settings", [], "tests/scripts/settings.txt"),
    ("screens", [], "tests/scripts/screens.txt"),
    ("shop", ["--scene", "ShopScene"], "tests/scripts/shop.txt"),
]
AUTOPLAY_ROWS = [None, 5, 6]  # None: a fresh data folder's level 1


def dump_targets(script):
    """The files a script's `dump` lines write, relative to the source root."""
    targets = []
    for line in open(os.path.join(ROOT, script)):
        words = line.split()
        if len(words) == 2 and words[0] == "dump":
            targets.append(words[1])
    return targets


def run(exe, args, out_dir, name):
    result = subprocess.run([exe, "--headless"] + args, cwd=ROOT, capture_output=True, text=True)
    with open(os.path.join(out_dir, name + ".stdout"), "w") as f:
        f.write(result.stdout)
    if result.returncode != 0:
        sys.exit(f"{name}: exit {result.returncode}\n{result.stderr}")


def record(exe, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    # One fixed data folder per run, emptied first: its path is in the dump's log.
    tmp = os.path.join(ROOT, "out/dumps-data")
    shutil.rmtree(tmp, ignore_errors=True)
    os.makedirs(tmp)
    for name, extra, script in SCRIPTS:
        data = os.path.join(tmp, name + "-data")
        for folder in ("out/test", "out/journey", "out/rewards", "out/screens"):
            os.makedirs(os.path.join(ROOT, folder), exist_ok=True)  # where the scripts write
        run(exe, extra + ["--data-dir", data, "--script", script], out_dir, name)
        for i, target in enumerate(dump_targets(script)):
            shutil.copy(os.path.join(ROOT, target), os.path.join(out_dir, f"{name}.{i}.json"))
    for row in AUTOPLAY_ROWS:
        name = f"autoplay{row or 1}"
        args = ["--autoplay", "--data-dir", os.path.join(tmp, name + "-data"),
                "--dump-state", os.path.join(out_dir, name + ".json")]
        if row:
            script = os.path.join(tmp, name + ".txt")
            with open(script, "w") as f:
                f.write(f"pref TEMPLEVEL {row}\n")
            args += ["--script", script]
        run(exe, args, out_dir, name)
    run(exe, ["--soak", "4", "--seed", "7", "--data-dir", os.path.join(tmp, "soak-data")], out_dir, "soak")
    print(f"recorded {len(os.listdir(out_dir))} files in {out_dir}")


def differences(a, b, path=""):
    if isinstance(a, dict) and isinstance(b, dict):
        for key in sorted(set(a) | set(b)):
            if key not in a or key not in b:
                yield f"{path}/{key}: {'absent' if key not in a else json.dumps(a[key])[:80]} -> " \
                      f"{'absent' if key not in b else json.dumps(b[key])[:80]}"
            else:
                yield from differences(a[key], b[key], f"{path}/{key}")
    elif isinstance(a, list) and isinstance(b, list):
        if len(a) != len(b):
            yield f"{path}: {len(a)} items -> {len(b)} items"
        # objects are listed with their path: name the object rather than its index
        for i, (x, y) in enumerate(zip(a, b)):
            label = x.get("path", i) if isinstance(x, dict) else i
            yield from differences(x, y, f"{path}[{label}]")
    elif a != b:
        yield f"{path}: {json.dumps(a)[:80]} -> {json.dumps(b)[:80]}"


def compare(before, after):
    changed = 0
    names = sorted(set(os.listdir(before)) | set(os.listdir(after)))
    for name in names:
        pa, pb = os.path.join(before, name), os.path.join(after, name)
        if not os.path.exists(pa) or not os.path.exists(pb):
            print(f"{name}: only in {before if os.path.exists(pa) else after}")
            changed += 1
            continue
        if name.endswith(".json"):
            found = list(differences(json.load(open(pa)), json.load(open(pb))))
        else:
            found = [] if open(pa).read() == open(pb).read() else ["the report differs"]
        for line in found[:20]:
            print(f"{name}: {line}")
        if len(found) > 20:
            print(f"{name}: ... {len(found) - 20} more")
        changed += bool(found)
    print(f"{len(names)} files compared, {changed} differ")
    return 1 if changed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    rec = sub.add_parser("record")
    rec.add_argument("out")
    rec.add_argument("--exe", default=os.path.join(ROOT, "build/app/tidetail"))
    cmp = sub.add_parser("compare")
    cmp.add_argument("before")
    cmp.add_argument("after")
    args = parser.parse_args()
    if args.command == "record":
        record(os.path.abspath(args.exe), os.path.abspath(args.out))
    else:
        sys.exit(compare(args.before, args.after))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Runs the peer level in Godot 3 and in Tidetail side by side and prints both medians and their ratio.

    bench/peer/run.py [--runs 11] [--exe build/app/tidetail] [--godot godot3-server]

Each engine runs the level headless for 60 s of game time at a fixed 60 frames a second (Godot:
`--fixed-fps 60`, its physics at 50 steps a second like Tidetail's 0.02 s step), and again for
its first frame only. The runs alternate, Godot then Tidetail, pair after pair (A B A B), after
one warm-up pair, so that the machine's load falls on both alike. Measured: CPU time (user + sys,
`os.wait4`) of the whole process, and the simulation alone: the median of the 60 s runs minus the
median of the first-frame runs. Godot (`apt-get install godot3-server`) is needed only here.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FRAMES = 3600  # 60 s at 60 frames a second


def cpu_seconds(command):
    """User + sys CPU of a child process, which must exit 0."""
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {' '.join(command)}")
    return usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=11, help="pairs of runs per figure")
    parser.add_argument("--exe", default=os.path.join(ROOT, "build/app/tidetail"))
    parser.add_argument("--godot", default="godot3-server")
    args = parser.parse_args()
    if not shutil.which(args.godot):
        sys.exit(f"{args.godot} not found (apt-get install godot3-server)")
    data = tempfile.mkdtemp(prefix="tidetail-peer-")

    def godot(frames):
        return [args.godot, "--path", os.path.join(HERE, "godot"), "--fixed-fps", "60", "--", f"--frames={frames}"]

    def tidetail(seconds):
        return [args.exe, "--headless", "--content", os.path.join(HERE, "tidetail"), "--scene", "Peer",
                "--data-dir", data, "--seconds", seconds]

    commands = {
        ("godot", "whole"): godot(FRAMES), ("tidetail", "whole"): tidetail("60"),
        ("godot", "start"): godot(1), ("tidetail", "start"): tidetail("0.001"),
    }
    times = {key: [] for key in commands}
    for run in range(args.runs + 1):
        for kind in ("whole", "start"):
            for engine in ("godot", "tidetail"):
                t = cpu_seconds(commands[(engine, kind)])
                if run > 0:  # the first pair warms the caches
                    times[(engine, kind)].append(t)
    shutil.rmtree(data, ignore_errors=True)

    med = {key: statistics.median(v) for key, v in times.items()}
    rows = [
        ("whole process, 60 s of game time", med[("godot", "whole")], med[("tidetail", "whole")]),
        ("simulation alone (60 s run minus first frame)", med[("godot", "whole")] - med[("godot", "start")],
         med[("tidetail", "whole")] - med[("tidetail", "start")]),
        ("start-up to the first frame", med[("godot", "start")], med[("tidetail", "start")]),
    ]
    print(f"peer level, CPU seconds (user + sys), medians of {args.runs} paired runs")
    print(f"| figure | Godot 3 | Tidetail | Godot / Tidetail |")
    print(f"|---|---|---|---|")
    for name, g, t in rows:
        print(f"| {name} | {g * 1000:.1f} ms | {t * 1000:.1f} ms | {g / t if t > 0 else float('inf'):.1f}x |")


if __name__ == "__main__":
    main()

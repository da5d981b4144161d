#!/usr/bin/env python3
"""Measures Tidetail's performance figures and prints them as the Markdown tables of bench/README.md.

Usage (from anywhere; the build must be there): bench/run_benches.py [--build DIR] [--runs N]
    [--only NAME[,NAME...]] [--skip-google] [--json FILE]
Figures (NAME): frame, reload, startup, window, memory, size, cpu; "google" runs every Google
Benchmark executable under DIR/bench once (3 repetitions, medians).

Every figure is a ratio, a per-operation cost, a size or the best of several runs, so it holds on a
shared, noisy machine: start-up times are the median of N runs after a warm-up, CPU costs the
minimum of three (another process can only ever add to them).
"""
import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPS = ["--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"]
MIB = 1024 * 1024
# The levels the bot plays for the CPU figure: (running level number or None for a fresh data
# folder's level 1, its name). Coral Garden has one net, Fishers' Nets eight.
LEVELS = [(None, "level 1 (First Strokes)"), (6, "Coral Garden"), (5, "Fishers' Nets")]


def machine():
    model = "unknown"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return len(os.sched_getaffinity(0)), model


def run(args, env=None, cwd=ROOT):
    """Runs a command to its end; returns (wall seconds, rusage of that child alone)."""
    start = time.perf_counter()
    child = subprocess.Popen(args, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    err = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"run_benches: {' '.join(args)} failed ({child.returncode}):\n{err[-2000:]}")
    return wall, usage


def cpu(usage):
    return usage.ru_utime + usage.ru_stime


def google(executable, filt=None, env=None):
    """Medians of a Google Benchmark executable: {name: (real, cpu, unit)}."""
    args = [executable, "--benchmark_format=json"] + REPS
    if filt:
        args.append("--benchmark_filter=" + filt)
    out = subprocess.run(args, cwd=ROOT, check=True, capture_output=True, text=True,
                         env=dict(os.environ, **(env or {}))).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median" and not b.get("error_occurred"):
            medians[b["run_name"]] = (b["real_time"], b["cpu_time"], b["time_unit"])
    return medians


def shown(value, unit):
    return (f"{value:.0f}" if value >= 1000 else f"{value:.4g}") + " " + unit


def to_ms(value, unit):
    return value * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[unit]


class Bench:
    def __init__(self, build, runs):
        self.build = os.path.abspath(build)
        self.exe = os.path.join(self.build, "app", "tidetail")
        self.runs = runs
        self.tmp = tempfile.mkdtemp(prefix="tt-bench-")
        self.rows = []  # (figure, command, measured, goal, met)

    def row(self, figure, command, measured, goal="", met=None):
        self.rows.append((figure, command, measured, goal, "" if met is None else ("yes" if met else "**no**")))

    def game(self, *args):
        return [self.exe, "--headless", "--data-dir", os.path.join(self.tmp, "data")] + list(args)

    def frame_and_reload(self, want):
        game_bench = os.path.join(self.build, "bench", "app", "game_bench")
        m = google(game_bench)
        cmd = "build/bench/app/game_bench " + " ".join(REPS)
        if "frame" in want:
            # llvmpipe rasterises on every core by default, so its frame time follows the machine's
            # load; on one thread (LP_NUM_THREADS=0) both frames are the same core's work and their
            # ratio holds from run to run.
            one = google(game_bench, "Frame", {"LP_NUM_THREADS": "0"})
            for label, medians, prefix in (("llvmpipe on every core", m, ""),
                                           ("llvmpipe on one thread", one, "LP_NUM_THREADS=0 ")):
                for samples, how in ((4, "4 samples a pixel, as a screenshot"), (1, "1 sample, as the window on llvmpipe")):
                    frame = medians[f"BM_GameSceneFrame/samples:{samples}/real_time"]
                    empty = medians[f"BM_EmptyFrame/samples:{samples}/real_time"]
                    f, e = to_ms(frame[0], frame[2]), to_ms(empty[0], empty[2])
                    self.row(f"frame mid-run, 540 x 960, {how}, {label}: ratio to an empty frame", prefix + cmd,
                             f"{f / e:.0f}x ({f:.1f} ms / {e:.2f} ms)")
        if "reload" in want:
            r = m["BM_ReloadGameScene"]
            ms = to_ms(r[1], r[2])
            self.row("reload of the game scene (load + first frame), CPU", cmd, f"{ms:.1f} ms", "< 10 ms", ms < 10)

    def startup(self, figure, args, env, goal_ms):
        run(args, env)  # warm-up: page cache, first-launch writes
        walls = [run(args, env)[0] * 1e3 for _ in range(self.runs)]
        med = statistics.median(walls)
        shown = " ".join(a.replace(self.tmp, "$TMP").replace(self.build, "build") for a in args)
        self.row(figure, shown, f"{med:.0f} ms (median of {self.runs}, best {min(walls):.0f})",
                 f"< {goal_ms} ms", med < goal_ms)

    def startup_headless(self):
        self.startup("start-up to the first frame, headless (process start to exit)",
                     self.game("--seconds", "0.001"), None, 35)

    def startup_window(self):
        xvfb = None
        env = dict(os.environ)
        if not env.get("DISPLAY"):
            if not shutil.which("Xvfb"):
                self.row("start-up to the first frame, windowed", "-", "not measured: no display and no Xvfb")
                return
            display = next(n for n in range(90, 200) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
            xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                    break
                time.sleep(0.05)
            env["DISPLAY"] = f":{display}"
        try:
            args = [self.exe, "--data-dir", os.path.join(self.tmp, "data"), "--seconds", "0.001"]
            self.startup("start-up to the first frame, windowed" + (" (Xvfb)" if xvfb else ""), args, env, 100)
        finally:
            if xvfb:
                xvfb.send_signal(signal.SIGTERM)
                xvfb.wait()

    def memory(self):
        args = self.game("--script", self.script(screenshots=True))
        kib = min(run(args)[1].ru_maxrss for _ in range(2))
        self.row("peak resident memory of a run (with its screenshots)",
                 "build/app/tidetail --headless --script tests/scripts/run.txt", f"{kib / 1024:.1f} MiB",
                 "< 54 MB", kib * 1024 < 54e6)
        kib = min(run(self.game("--script", self.script(screenshots=False)))[1].ru_maxrss for _ in range(2))
        self.row("peak resident memory of the same run without screenshots (never renders)",
                 "same, script without `screenshot` lines", f"{kib / 1024:.1f} MiB", "< 54 MB", kib * 1024 < 54e6)

    def script(self, screenshots):
        """tests/scripts/run.txt with its files going to the temp folder, with or without its screenshots."""
        path = os.path.join(self.tmp, f"run-{screenshots}.txt")
        self.run_dump = os.path.join(self.tmp, "run.json")
        with open(os.path.join(ROOT, "tests", "scripts", "run.txt")) as src, open(path, "w") as dst:
            for line in src:
                words = line.split()
                if words and words[0] == "screenshot":
                    if screenshots:
                        dst.write(f"screenshot {os.path.join(self.tmp, os.path.basename(words[1]))}\n")
                elif words and words[0] == "dump":
                    dst.write(f"dump {self.run_dump}\n")
                else:
                    dst.write(line)
        return path

    def size(self):
        exe = os.path.getsize(self.exe)
        stripped_path = os.path.join(self.tmp, "tidetail.stripped")
        subprocess.run(["strip", "-o", stripped_path, self.exe], check=True)
        stripped = os.path.getsize(stripped_path)
        assets, sounds = 0, 0
        for folder, _, files in os.walk(os.path.join(ROOT, "assets")):
            for name in files:
                n = os.path.getsize(os.path.join(folder, name))
                assets += n
                if name.endswith(".wav"):
                    sounds += n
        total = stripped + assets
        self.row("size: tidetail executable (as built, with debug info)", "stat build/app/tidetail", f"{exe / MIB:.2f} MiB")
        self.row("size: tidetail stripped + assets/ (of which generated sounds)",
                 "strip -o t build/app/tidetail; du -b assets", f"{total / MIB:.2f} MiB = {stripped / MIB:.2f} + "
                 f"{assets / MIB:.2f} ({sounds / MIB:.2f} sounds)", "< 7 MiB", total < 7 * MIB)

    def cpu_per_game_second(self):
        """The playtest bot plays a level headless without rendering, to its result and reward."""
        start = min(cpu(run(self.game("--seconds", "0.001"))[1]) for _ in range(3))
        for level, name in LEVELS:
            args, command = ["--autoplay"], "`--headless --autoplay`"
            if level:
                pick = os.path.join(self.tmp, f"level{level}.txt")
                with open(pick, "w") as f:
                    f.write(f"pref TEMPLEVEL {level}\n")
                args += ["--script", pick]
                command += f" `--script` (`pref TEMPLEVEL {level}`)"
            dump = os.path.join(self.tmp, "autoplay.json")
            best = None
            for _ in range(3):
                data = os.path.join(self.tmp, "autoplay-data")
                shutil.rmtree(data, ignore_errors=True)
                used = cpu(run([self.exe, "--headless", "--data-dir", data, "--dump-state", dump] + args)[1])
                with open(dump) as f:
                    seconds = json.load(f)["time"]
                if best is None or used < best[0]:
                    best = (used, seconds)
            used, seconds = best
            per = used / seconds * 1e3
            net = (used - start) / seconds * 1e3
            self.row(f"a level played by the bot, headless, no rendering: CPU (user+sys) per game second, {name}",
                     command, f"{per:.2f} ms ({used:.3f} s CPU / {seconds:.1f} game s); {net:.2f} ms without start-up",
                     "< 1 ms", per < 1)

    def google_all(self):
        rows = []
        for folder in sorted(os.listdir(os.path.join(self.build, "bench"))):
            path = os.path.join(self.build, "bench", folder)
            if not os.path.isdir(path):
                continue
            for name in sorted(os.listdir(path)):
                exe = os.path.join(path, name)
                if not (os.path.isfile(exe) and os.access(exe, os.X_OK)):
                    continue
                for bench, (real, cpu_time, unit) in google(exe).items():
                    rows.append((f"build/bench/{folder}/{name}", bench, shown(real, unit), shown(cpu_time, unit)))
        return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--only", default="frame,reload,startup,window,memory,size,cpu,google")
    parser.add_argument("--skip-google", action="store_true")
    parser.add_argument("--json", help="also write every row as JSON here")
    opts = parser.parse_args()
    want = set(opts.only.split(","))
    if opts.skip_google:
        want.discard("google")

    b = Bench(opts.build, opts.runs)
    try:
        if want & {"frame", "reload"}:
            b.frame_and_reload(want)
        if "startup" in want:
            b.startup_headless()
        if "window" in want:
            b.startup_window()
        if "memory" in want:
            b.memory()
        if "size" in want:
            b.size()
        if "cpu" in want:
            b.cpu_per_game_second()
        google_rows = b.google_all() if "google" in want else []
    finally:
        shutil.rmtree(b.tmp, ignore_errors=True)

    cores, model = machine()
    print(f"Machine: {cores} cores (`nproc`), {model}; load average {os.getloadavg()[0]:.1f} at the end.\n")
    print("| figure | command | measured | goal | met |\n|---|---|---|---|---|")
    for r in b.rows:
        print("| " + " | ".join(c.replace("|", "\\|") for c in r) + " |")
    if google_rows:
        print(f"\nGoogle Benchmark medians (`EXE {' '.join(REPS)}`):\n")
        print("| executable | benchmark | time | CPU |\n|---|---|---|---|")
        for r in google_rows:
            print("| " + " | ".join(r) + " |")
    if opts.json:
        with open(opts.json, "w") as f:
            json.dump({"machine": {"nproc": cores, "cpu": model}, "figures": b.rows, "google": google_rows}, f, indent=1)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes docs/performance.md: one table of the game's speed and memory figures, measured now on this machine.

It runs the benchmarks of a build folder (Google Benchmark's JSON output) and timed runs of the game, and writes
each figure with its goal and the machine it was measured on. A benchmark whose binary is missing gives a row
marked "not measured". Time it on a Release build:

    cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-release -j3
    python3 tools/perf_table.py --build build-release
"""

import argparse
import json
import os
import platform
import re
import resource
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STATS = re.compile(r"\[Stats\] at exit: .*?(?P<peak>[\d.]+) MB peak resident")
NOT_MEASURED = "not measured"


def machine():
    model = "unknown processor"
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%s, %d cores, %s" % (model, os.cpu_count() or 0, platform.system())


def load_average():
    try:
        return "%.1f" % os.getloadavg()[0]
    except OSError:
        return "?"


def run_benchmarks(binary, pattern, repetitions=1):
    """Name -> benchmark record (the median when repeated), or {} when the binary is missing or fails."""
    if not os.path.exists(binary):
        return {}
    command = [binary, "--benchmark_format=json", "--benchmark_filter=" + pattern]
    if repetitions > 1:
        command += ["--benchmark_repetitions=%d" % repetitions, "--benchmark_report_aggregates_only=true"]
    env = dict(os.environ)
    done = subprocess.run(command, capture_output=True, text=True, env=env, cwd=ROOT)
    if done.returncode != 0:
        print("%s failed:\n%s" % (binary, done.stderr[-2000:]), file=sys.stderr)
        return {}
    records = {}
    for record in json.loads(done.stdout).get("benchmarks", []):
        if record.get("error_occurred"):
            continue
        # "BM_GateFrame/300/iterations:50/manual_time" is listed as "BM_GateFrame/300".
        name = re.sub(r"/(iterations:\d+|manual_time|repeats:\d+|real_time)", "",
                      record.get("run_name", record["name"]))
        if record.get("aggregate_name") in (None, "", "median"):
            records[name] = record
    return records


def to_microseconds(record):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[record.get("time_unit", "ns")]
    return record["real_time"] * scale


def timed(command):
    """Wall seconds and the output of one run of the game; its CPU seconds in done.cpu."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    started = time.monotonic()
    done = subprocess.run(command, capture_output=True, text=True, cwd=ROOT)
    wall = time.monotonic() - started
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    done.cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, done


class Table:
    def __init__(self, where):
        self.rows = []
        self.where = where

    def add(self, figure, value, goal, source):
        self.rows.append((figure, value, goal, source))

    def bench(self, records, name, figure, goal, unit="µs", digits=1, extra=""):
        record = records.get(name)
        if record is None:
            self.add(figure, NOT_MEASURED, goal, name)
            return None
        value = to_microseconds(record) * (1000.0 if unit == "ns" else 1.0)
        value = value / 1000.0 if unit == "ms" else value
        self.add(figure, ("%.*f %s" % (digits, value, unit)) + extra, goal, name)
        return value


def bench_rows(table, build):
    core = run_benchmarks(os.path.join(build, "core_bench"), ".")
    shipped = run_benchmarks(os.path.join(build, "shipped_bench"),
                             "BM_RunningCrowdFrame(_Drawn)?/300|BM_CrowdFight(MassDeath)?Frame(_Drawn)?/300|"
                             "BM_LevelLoadFrame|BM_LevelReplayFrame|BM_GateFrame/300|BM_CharacterSwitchFrame/300|"
                             "BM_BatchKillFrame/300|BM_(Gate|CharacterSwitch|BatchKill)Frame_Drawn/300|"
                             "BM_Level(Load|Replay)Frame_Drawn",
                             repetitions=5)  # one run of a spike frame can be twice another's on a shared machine
    fight = run_benchmarks(os.path.join(build, "fight_bench"), ".", repetitions=3)
    render_binary = os.path.join(build, "render_bench")
    render = run_benchmarks(render_binary, ".")

    table.bench(core, "BM_FormationFirstRead", "Formation lists, first read (both lists computed)",
                "once per run; no allocation after it (no time set)", digits=1)
    table.bench(core, "BM_HubRaise/10", "Hub raise of the tick, 10 handlers", "never allocates (no time set)",
                unit="ns", digits=0)
    table.bench(shipped, "BM_RunningCrowdFrame/300", "Running crowd, whole frame, 300 shipped men", "< 60 µs")
    table.bench(shipped, "BM_RunningCrowdFrame_Drawn/300",
                "Running crowd, whole frame, 300 shipped men, bones posed as for a window", "< 60 µs")
    table.bench(shipped, "BM_CrowdFightFrame/300", "Crowd fight, whole frame, 300 v 300 with effects", "< 150 µs")
    table.bench(shipped, "BM_CrowdFightFrame_Drawn/300",
                "Crowd fight, whole frame, 300 v 300 with effects, bones posed and the frame built for a window",
                "< 2 ms (2000 µs), a window's frame", digits=0)
    for name, figure in (("BM_LevelLoadFrame/0", "Spike: level load, level 1"),
                         ("BM_LevelLoadFrame/11", "Spike: level load, level 12 (270 enemy men)"),
                         ("BM_LevelLoadFrame/13", "Spike: level load, level 14 (250 enemy men)"),
                         ("BM_LevelReplayFrame/11", "Spike: level 12 played again (made ahead)"),
                         ("BM_LevelReplayFrame/13", "Spike: level 14 played again (made ahead)"),
                         ("BM_GateFrame/300", "Spike: a gate of 300 men"),
                         ("BM_CharacterSwitchFrame/300", "Spike: a character switch of 300 men"),
                         ("BM_BatchKillFrame/300", "Spike: a batch kill of 300 men"),
                         ("BM_CrowdFightMassDeathFrame/300",
                          "Spike: the crowd-fight frame in which most of 600 men die at once"),
                         ("BM_LevelLoadFrame_Drawn/11", "Spike in a window: level load, level 12"),
                         ("BM_LevelReplayFrame_Drawn/11", "Spike in a window: level 12 played again"),
                         ("BM_GateFrame_Drawn/300", "Spike in a window: a gate of 300 men"),
                         ("BM_CharacterSwitchFrame_Drawn/300", "Spike in a window: a character switch of 300 men"),
                         ("BM_BatchKillFrame_Drawn/300", "Spike in a window: a batch kill of 300 men"),
                         ("BM_CrowdFightMassDeathFrame_Drawn/300",
                          "Spike in a window: the crowd-fight frame in which most of 600 men die at once")):
        table.bench(shipped, name, figure, "< 1 ms (1000 µs)", digits=0)
    table.bench(fight, "BM_CrowdFightUpdate_MidFight", "Crowd-fight update, 300 v 300 mid-fight (interleaved)",
                "no time set")
    table.bench(fight, "BM_CrowdFightUpdate_WholeFight", "Crowd-fight update, mean over a whole 300 v 300 fight",
                "no time set")
    table.bench(fight, "BM_PairSearch_Touching", "Pair search, worst case (fronts just touching)", "< 5 µs",
                       digits=2)
    plain = fight.get("BM_PairSearch_Touching_Reference")
    table.add("Pair search, worst case: the plain rule beside it",
              "%.1f µs" % to_microseconds(plain) if plain else NOT_MEASURED, "reference", "BM_PairSearch_Touching_Reference")
    table.bench(fight, "BM_PairSearch_Grid/0", "Pair search, mid-fight (interleaved 300 v 300)", "< 5 µs", digits=2)
    plain = fight.get("BM_PairSearch_Reference/0")
    table.add("Pair search, mid-fight: the plain rule beside it",
              "%.1f µs" % to_microseconds(plain) if plain else NOT_MEASURED, "reference", "BM_PairSearch_Reference/0")
    table.bench(fight, "BM_BossFightUpdate", "Boss-fight update, 300 men", "no time set", digits=1)

    frame = None
    for name, record in render.items():
        if "CrowdFight" in name:
            frame = record
    if frame is not None:
        table.add("Window frame CPU time, 300 v 300 fight", "%.2f ms" % (to_microseconds(frame) / 1000.0),
                  "< 2 ms", "render_bench " + frame["name"])
        draws = frame.get("draws")
        table.add("Draw calls per frame, 300 v 300 fight", "%d" % draws if draws is not None else NOT_MEASURED,
                  "< 40, flat in the number of men", "render_bench " + frame["name"])
    else:
        table.add("Window frame CPU time, 300 v 300 fight", NOT_MEASURED, "< 2 ms", "render_bench (not built here)")
        table.add("Draw calls per frame, 300 v 300 fight", NOT_MEASURED, "< 40, flat in the number of men",
                  "render_bench (not built here)")


def run_rows(table, build, balance):
    game = os.path.join(build, "throngway")
    if not os.path.exists(game):
        for figure in ("Headless speed, autoplay of the fifteen levels", "Start-up to the first frame",
                       "Peak resident memory, autoplay of the fifteen levels", "Level balance, fifteen levels"):
            table.add(figure, NOT_MEASURED, "", "throngway (not built)")
        return
    game_seconds = 700.0
    wall, done = timed([game, "--headless", "--autoplay", "--prefs", ":memory:", "--seed", "7", "--log", "off",
                        "--seconds", str(game_seconds)])
    table.add("Headless speed, autoplay of the fifteen levels (700 s of game time)",
              "%.0f× (%.2f s wall, %.2f s CPU: %.0f× per CPU second)" % (
                  game_seconds / wall, wall, done.cpu, game_seconds / max(done.cpu, 1e-9)),
              "≥ 1000× real time",
              "throngway --headless --autoplay --seconds 700")
    peak = None
    # A second run, apart so that counting costs the timed one nothing; its exit counts come from its log file.
    stats_log = os.path.join(build, "perf_stats.log")
    subprocess.run([game, "--headless", "--autoplay", "--prefs", ":memory:", "--seed", "7", "--log", "off",
                    "--log-file", stats_log, "--stats", "--seconds", str(game_seconds)], cwd=ROOT,
                   capture_output=True)
    with open(stats_log) as log:
        for line in log:
            found = STATS.search(line)
            if found:
                peak = float(found.group("peak"))
    os.remove(stats_log)
    table.add("Peak resident memory, headless autoplay of the fifteen levels",
              "%.1f MB" % peak if peak is not None else NOT_MEASURED, "< 120 MB", "throngway --stats (VmHWM)")

    starts = []
    for _ in range(5):
        wall, _ = timed([game, "--headless", "--prefs", ":memory:", "--seed", "7", "--log", "off",
                         "--scene", "CoreScene_Demo", "--frames", "1"])
        starts.append(wall)
    starts.sort()
    table.add("Start-up to the first frame of the gameplay scene (process start to exit after it, median of 5)",
              "%.0f ms" % (starts[len(starts) // 2] * 1000.0), "no time set",
              "throngway --headless --scene CoreScene_Demo --frames 1")
    if balance:
        wall, done = timed([game, "levels", "balance", "--jobs", "2"])
        table.add("Level balance of the fifteen shipped levels, 2 jobs",
                  "%.0f s%s" % (wall, "" if done.returncode == 0 else " (failed)"), "< 2 min on 2 cores",
                  "throngway levels balance --jobs 2")
    else:
        table.add("Level balance of the fifteen shipped levels, 2 jobs", NOT_MEASURED, "< 2 min on 2 cores",
                  "throngway levels balance --jobs 2 (skipped: --no-balance)")


def write(table, path, build, load_before, load_after):
    lines = [
        "# Performance",
        "",
        "Written by `python3 tools/perf_table.py --build %s`; run it again to remake this page. Benchmarks "
        "are Google Benchmark binaries of `bench/`; the last rows are timed runs of the game." % build,
        "",
        "Measured on: %s; %s build; load average %s before, %s after (other builds and runs were sharing the "
        "machine when it was loaded)." % (table.where, build_type(build), load_before, load_after),
        "",
        "| Figure | Measured | Goal | Source |",
        "|---|---|---|---|",
    ]
    for figure, value, goal, source in table.rows:
        lines.append("| %s | %s | %s | `%s` |" % (figure, value, goal or "", source))
    lines += [
        "",
        "Goals are those the issues set; \"no time set\" marks a figure asked for without one. The spike frames, "
        "the running and fight frames and the pair search are single frames timed inside the benchmark; the "
        "headless speed is game seconds per wall second of a whole run, start-up included.",
        "",
    ]
    with open(path, "w") as out:
        out.write("\n".join(lines))


def build_type(build):
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as cache:
            for line in cache:
                if line.startswith("CMAKE_BUILD_TYPE:"):
                    return line.split("=", 1)[1].strip() or "default"
    except OSError:
        pass
    return "unknown"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-release", help="the build folder (default: build-release)")
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "performance.md"),
                        help="the page to write (default: docs/performance.md)")
    parser.add_argument("--no-balance", action="store_true", help="skip the level balance's timed run")
    args = parser.parse_args()
    build = args.build if os.path.isabs(args.build) else os.path.join(ROOT, args.build)
    table = Table(machine())
    before = load_average()
    bench_rows(table, build)
    run_rows(table, build, not args.no_balance)
    write(table, args.out, os.path.relpath(build, ROOT), before, load_average())
    print("wrote %s" % args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())

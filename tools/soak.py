#!/usr/bin/env python3
"""The soak: the headless game plays round the fifteen-level cycle many times, and what it holds must not grow.

The bot plays (--autoplay); an input script generated here takes the finger from it now and then, sweeps the
crowd to one edge of the road and lets go, so the crowd keeps to that side until the level ends: it takes that
side's gate leaves and traps, and some levels are lost and replayed. The game logs its counts (--stats) after
every level load; the reading after the last win of a cycle (the next cycle's first level just loaded) is that
cycle's. Once the wanted number of cycles is won the driver interrupts the game, which ends as a quit does
(summary, counts at exit, and under the sanitizers their leak check).

It fails when the game logs an error, exits other than 0, or a sanitizer reports; when scene objects, engine
objects, behaviours or hub handlers at a later cycle's end differ from the first's by more than what the pools
grew; when more routines run than
the first cycle's plus one per pooled effect and sound player (each waits in one until it goes back to its
pool); when a pool more than doubles; or when heap in use grows by more than 1 MB (resident memory by 8 MB under the
sanitizers, whose allocator gives no heap figure).

    python3 tools/soak.py --game build-asan/throngway --cycles 20
    python3 tools/soak.py --game build/throngway --cycles 2      (the short version ctest runs)
"""

import argparse
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time

LEVELS_PER_CYCLE = 15
FPS = 60
SCREEN_WIDTH = 540
FINGER_Y = 768
STATS = re.compile(
    r"\[Stats\] (?:level load (?P<load>\d+)|at exit): (?P<so>\d+) scene objects, (?P<eo>\d+) engine objects, "
    r"(?P<beh>\d+) behaviours, (?P<rt>\d+) routines, (?P<fx>\d+) pooled effects, (?P<snd>\d+) pooled sound "
    r"players, (?P<hub>\d+) hub handlers, (?P<peak>[\d.?]+) MB peak resident, (?P<rss>[\d.?]+) MB resident, (?P<heap>[\d.?]+) MB heap in use")
LEVEL_END = re.compile(r"Level (\d+) (won|lost)")
FLAT = ("so", "eo", "beh", "hub")
# MB that heap in use may grow after the first cycle, or resident memory where the allocator gives no figure
# (under the sanitizers, whose quarantine holds freed memory for a while).
SLACK_MB = {"heap": 1.0, "rss": 8.0}
# What one pooled effect or sound player is: a scene object with one behaviour, two engine objects.
PER_POOLED = {"so": 1, "beh": 1, "eo": 2}
NAMES = {"so": "scene objects", "eo": "engine objects", "beh": "behaviours", "rt": "routines",
         "fx": "pooled effects", "snd": "pooled sound players", "hub": "hub handlers"}


def write_script(path, seed, game_seconds, every_seconds):
    """Windows of taken steering: at a random moment in each stretch of `every_seconds`, the finger jumps to
    the middle, sweeps to the left or right edge in a third of a second, and lifts."""
    rng = random.Random(seed)
    lines = ["# The soak's steering: now and then the crowd is swept to one edge of the road and left there."]
    stretch = every_seconds * FPS
    for start in range(FPS * 5, int(game_seconds * FPS), stretch):
        frame = start + rng.randrange(stretch // 2)
        edge = rng.choice((0, SCREEN_WIDTH))
        steps = 20
        for i in range(steps + 1):
            x = SCREEN_WIDTH / 2 + (edge - SCREEN_WIDTH / 2) * i / steps
            lines.append('{"frame": %d, "pointer": "move", "x": %g, "y": %d}' % (frame + i, x, FINGER_Y))
        lines.append('{"frame": %d, "pointer": "up", "x": %g, "y": %d}' % (frame + steps + 1, edge, FINGER_Y))
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def run(args):
    """Plays until the wanted cycles are won; returns what was seen."""
    seen = {"readings": [], "exit": None, "wins": 0, "losses": 0, "warnings": 0, "errors": [], "tail": []}
    workdir = tempfile.TemporaryDirectory(prefix="throngway-soak-")
    script = os.path.join(workdir.name, "steering.jsonl")
    # Generous: a level plays in under a minute of game time, a lost one is played again.
    game_seconds = args.cycles * LEVELS_PER_CYCLE * 120
    write_script(script, args.seed, game_seconds, args.every)
    command = [args.game, "--headless", "--autoplay", "--stats", "--prefs", ":memory:", "--seed", str(args.seed),
               "--input", script, "--log", "-fight,-bossfight,-autoplay", "--seconds", str(game_seconds)]
    env = dict(os.environ, NO_COLOR="1")
    # A small quarantine: freed memory is reused soon enough that resident memory settles within a cycle.
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:quarantine_size_mb=16")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    started = time.monotonic()
    game = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
    cycle_just_won = False
    interrupted = False
    for line in game.stdout:
        line = line.rstrip("\n")
        seen["tail"] = (seen["tail"] + [line])[-30:]
        if line.startswith("[error]") or "ERROR: " in line or "runtime error" in line or "Sanitizer" in line:
            seen["errors"].append(line)
        if line.startswith("[warning]"):
            seen["warnings"] += 1
        end = LEVEL_END.search(line)
        if end and end.group(2) == "won":
            seen["wins"] += 1
            cycle_just_won = seen["wins"] % LEVELS_PER_CYCLE == 0
        elif end:
            seen["losses"] += 1
        stats = STATS.search(line)
        if not stats:
            continue
        counts = {k: v for k, v in stats.groupdict().items() if k != "load"}
        if stats.group("load") is None:
            seen["exit"] = counts
            print("at exit:  %s" % describe(counts), flush=True)
        elif cycle_just_won:
            cycle_just_won = False
            cycle = seen["wins"] // LEVELS_PER_CYCLE
            seen["readings"].append((cycle, counts))
            print("cycle %2d: %s (%d losses so far, %.0f s)" % (cycle, describe(counts), seen["losses"],
                                                               time.monotonic() - started), flush=True)
            if cycle >= args.cycles and not interrupted:
                game.send_signal(signal.SIGINT)  # ends as a quit does: summary, counts, leak check
                interrupted = True
    game.wait()
    workdir.cleanup()
    seen["code"] = game.returncode
    seen["seconds"] = time.monotonic() - started
    return seen


def check(seen, args):
    """The faults found, one line each."""
    faults = ["game: " + line for line in seen["errors"][:10]]
    if seen["code"] != 0:
        faults.append("the game exited with %d" % seen["code"])
    readings = seen["readings"]
    if len(readings) < args.cycles:
        faults.append("only %d of %d cycles were won" % (len(readings), args.cycles))
    if seen["losses"] == 0:
        faults.append("no level was lost: the steering windows mixed in no replay (try another --seed)")
    if seen["exit"] is None:
        faults.append("no counts at exit")
    if readings:
        first = readings[0][1]
        for cycle, counts in readings[1:]:
            # A pool that took more members for a larger burst of deaths explains that many more objects.
            pooled = int(counts["fx"]) + int(counts["snd"]) - int(first["fx"]) - int(first["snd"])
            for key in FLAT:
                expected = int(first[key]) + pooled * PER_POOLED.get(key, 0)
                if int(counts[key]) != expected:
                    faults.append("cycle %d: %s %s, cycle 1 had %s%s" % (
                        cycle, counts[key], NAMES[key], first[key],
                        " and the pools %+d members since" % pooled if pooled else ""))
            # Each effect and sound player out in the world waits in one routine until it goes back to its
            # pool, so how many run at a level load depends on the deaths just before it.
            bound = int(first["rt"]) + int(counts["fx"]) + int(counts["snd"])
            if int(counts["rt"]) > bound:
                faults.append("cycle %d: %s routines, more than cycle 1's %s and one per pooled effect and sound "
                              "player (%d)" % (cycle, counts["rt"], first["rt"], bound))
            for key in ("fx", "snd"):
                if int(counts[key]) > 2 * int(first[key]) + 16:
                    faults.append("cycle %d: %s %s, cycle 1 had %s" % (cycle, counts[key], NAMES[key], first[key]))
            # The allocator's own figure where there is one (resident memory also holds what it keeps back).
            memory = "heap" if counts["heap"] != "?" and first["heap"] != "?" else "rss"
            if counts[memory] != "?" and first[memory] != "?" and \
                    float(counts[memory]) > float(first[memory]) + SLACK_MB[memory]:
                faults.append("cycle %d: %s MB %s, cycle 1 had %s" % (
                    cycle, counts[memory], "heap in use" if memory == "heap" else "resident", first[memory]))
    return faults


def describe(counts):
    return ", ".join("%s %s" % (counts[k], NAMES[k]) for k in NAMES) + \
        ", %s MB peak, %s MB resident, %s MB heap in use" % (counts["peak"], counts["rss"], counts["heap"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default="build/throngway", help="the game binary (default: build/throngway)")
    parser.add_argument("--cycles", type=int, default=20, help="cycles of fifteen levels to win (default: 20)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the game and of the steering (default: 1)")
    parser.add_argument("--every", type=int, default=12,
                        help="game seconds between the steering windows (default: 12)")
    args = parser.parse_args()
    seen = run(args)
    print("%d levels won, %d lost, %d warnings logged, %.0f s" % (seen["wins"], seen["losses"], seen["warnings"],
                                                               seen["seconds"]))
    faults = check(seen, args)
    if faults:
        print("soak FAILED:\n  " + "\n  ".join(faults), file=sys.stderr)
        print("last lines of the game:\n  " + "\n  ".join(seen["tail"]), file=sys.stderr)
        return 1
    print("soak passed: counts flat after the first cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())

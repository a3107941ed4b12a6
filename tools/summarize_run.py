#!/usr/bin/env python3
"""Reads the log of a headless autoplay run and tells, level by level, what happened: the gates taken,
the men left after each crowd fight, the boss fight and whether the level was won or lost.

    build/throngway --headless --scene CoreScene_Demo --autoplay --prefs P --seconds 900 > run.log
    python3 tools/summarize_run.py run.log [--first N] [--prefs P]

The log does not name levels, so they are counted: a run starts on level --first (default 1), a
lost level (its interstitial advert) is played again, and a new first gate after a finished level
is the next one of the 15-level cycle.
"""

import re
import sqlite3
import sys

GATE = re.compile(r"Gate (\d+) Catalysed: Value = (-?\d+)")
TOTALS = re.compile(r"\[Fight Debug\] Total Players: (\d+), Total Enemies: (\d+)")
BOSS_HIT = re.compile(r"\[BossFight\] Boss hit player\. Damage: (\d+)\. Players remaining: (\d+)")
BOSS_HP = re.compile(r"\[BossFight\] Boss HP after damage: (-?\d+)")


class Attempt:
    def __init__(self, level):
        self.level = level
        self.events = []
        self.fight = None  # (players at start, enemies at start, last players, last enemies)
        self.boss = None   # [men at start, hp at first hit, men left]
        self.result = "running"
        self.last_gate = 0

    def close_fight(self):
        if self.fight:
            p0, e0, p, e = self.fight
            self.events.append("fight %d vs %d -> %d" % (p0, e0, p) if e == 0 else
                               "fight %d vs %d -> LOST (%d left of them)" % (p0, e0, e))
            self.fight = None


def summarize(lines, first):
    attempts = [Attempt(first)]
    cur = attempts[0]
    for line in lines:
        m = GATE.search(line)
        if m:
            n, value = int(m.group(1)), int(m.group(2))
            if n == 1 and cur.last_gate >= 1:
                # A new level begins: the previous attempt ended without a loss, so it was won.
                cur.close_fight()
                if cur.result == "running":
                    cur.result = "won"
                nxt = cur.level if cur.result == "lost" else cur.level % 15 + 1
                cur = Attempt(nxt)
                attempts.append(cur)
            cur.close_fight()
            cur.last_gate = n
            cur.events.append("%+d" % value)
            continue
        m = TOTALS.search(line)
        if m:
            p, e = int(m.group(1)), int(m.group(2))
            if cur.fight is None:
                cur.fight = [p, e, p, e]
            else:
                cur.fight[2], cur.fight[3] = p, e
                if e == 0 or p == 0:
                    cur.close_fight()
            continue
        if "[BossFight] Player Power" in line and cur.boss is None:
            cur.close_fight()
            cur.boss = [None, None, None]
            continue
        m = BOSS_HIT.search(line)
        if m and cur.boss is not None:
            if cur.boss[0] is None:
                cur.boss[0] = int(m.group(2)) + int(m.group(1))
            cur.boss[2] = int(m.group(2))
            continue
        m = BOSS_HP.search(line)
        if m and cur.boss is not None and cur.boss[1] is None:
            cur.boss[1] = int(m.group(1))
            continue
        if "Boss defeated" in line:
            cur.events.append("BOSS DEFEATED with %s men left" % (cur.boss[2] if cur.boss[2] is not None else "all"))
            cur.result = "won"
        elif "Players defeated" in line:
            cur.events.append("boss won")
        elif "Interstitial advert requested" in line and cur.result != "lost":
            cur.close_fight()
            cur.result = "lost"
        elif "Blood color from GameData" in line:
            cur.events.append("switch[%s]" % re.search(r"GameData\[(\d+)\]", line).group(1))
    cur.close_fight()
    return attempts


def main():
    args = sys.argv[1:]
    first = 1
    prefs = None
    if "--first" in args:
        first = int(args[args.index("--first") + 1])
    if "--prefs" in args:
        prefs = args[args.index("--prefs") + 1]
    with open(args[0], encoding="utf-8", errors="replace") as f:
        attempts = summarize(f, first)
    for a in attempts:
        print("L%02d %-7s %s" % (a.level, a.result, " ".join(a.events)))
    if prefs:
        db = sqlite3.connect(prefs)
        print(dict(db.execute("select key, value from entries")))


if __name__ == "__main__":
    main()

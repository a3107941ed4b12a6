"""The fifteen levels as tables, and a rough model of how many men a player keeps through them.

Each level is a road of pieces in the order they come (gates must be listed in road order):
    ("gate", z, left, right)           a gate; the leaves' signed numbers
    ("enemy", z, count, character[, x]) an enemy crowd; power = character + 1
    ("trap", z, kind[, x])             hammer, blade, spinner or spikes
    ("switch", z, colour)              green, purple or gold: the player's power becomes 2, 3 or 4
    ("boss", z, key)                   the boss that ends the level
    ("finish", z)                      the finish line
The player's crowd starts with one man of power 1 at z = 0.

The model (plan_level) follows the game's rules closely enough to lay a level out: gates add their
value (a careful player takes the larger leaf, a careless one the smaller); a crowd fight costs each
side men in proportion to the other side's power; traps take a share of the crowd; the boss fight is
stepped frame by frame. The real proof is the headless autoplay run.
"""

import math

CAPACITY = 300
# Men a trap takes from a crowd that runs through it (about the area it sweeps over the crowd), and
# at most this share of a small crowd.
TRAP_TAKES = {"hammer": 9, "blade": 13, "spinner": 11, "spikes": 10}
TRAP_SHARE = 0.5
SWITCH_POWER = {"green": 2, "purple": 3, "gold": 4}

LEVELS = [
    dict(title="First Steps", length=110, road=[
        ("gate", 15, 5, 10),
        ("gate", 35, 10, -5),
        ("enemy", 62, 6, 0),
        ("gate", 82, 10, 20),
        ("finish", 105),
    ]),
    dict(title="Watch the Hammer", length=135, road=[
        ("gate", 14, 10, 5),
        ("gate", 32, -5, 15),
        ("trap", 48, "hammer"),
        ("enemy", 66, 12, 0),
        ("gate", 86, 20, 10),
        ("gate", 104, 8, -10),
        ("finish", 128),
    ]),
    dict(title="Green Power", length=150, road=[
        ("gate", 14, 10, 15),
        ("gate", 32, 20, -10),
        ("switch", 46, "green"),
        ("trap", 58, "blade"),
        ("enemy", 76, 15, 1),
        ("gate", 96, 25, 15),
        ("enemy", 114, 20, 0),
        ("finish", 142),
    ]),
    dict(title="The Lesser Evil", length=170, road=[
        ("gate", 14, 15, 10),
        ("gate", 30, 20, 30),
        ("enemy", 50, 20, 0),
        ("gate", 68, -10, -20),
        ("trap", 82, "spinner"),
        ("gate", 98, 25, 40),
        ("switch", 110, "green"),
        ("enemy", 126, 30, 1),
        ("gate", 146, 15, -15),
        ("finish", 166),
    ]),
    dict(title="Ogre Bridge", length=180, road=[
        ("gate", 14, 15, 20),
        ("gate", 30, 30, 10),
        ("switch", 44, "green"),
        ("trap", 56, "hammer"),
        ("enemy", 72, 30, 0),
        ("gate", 90, 40, 20),
        ("gate", 106, -15, -5),
        ("enemy", 122, 25, 1),
        ("gate", 140, 30, 50),
        ("boss", 170, "ogre"),
    ]),
    dict(title="Blade Run", length=195, road=[
        ("gate", 14, 20, 10),
        ("gate", 30, -5, 25),
        ("trap", 44, "blade"),
        ("enemy", 60, 22, 0),
        ("switch", 74, "purple"),
        ("gate", 88, 30, 50),
        ("trap", 102, "spikes", -1.5),
        ("gate", 116, 30, -20),
        ("enemy", 134, 40, 1),
        ("enemy", 152, 20, 2),
        ("gate", 168, 30, 15),
        ("finish", 190),
    ]),
    dict(title="Spin Cycle", length=215, road=[
        ("gate", 14, 10, 25),
        ("gate", 30, 45, 15),
        ("trap", 44, "spinner"),
        ("gate", 58, -10, -25),
        ("switch", 68, "green"),
        ("enemy", 80, 18, 1),
        ("gate", 98, 40, 20),
        ("trap", 112, "hammer"),
        ("enemy", 128, 30, 1),
        ("gate", 146, -5, 35),
        ("trap", 160, "blade"),
        ("gate", 176, 30, 45),
        ("enemy", 192, 25, 2),
        ("finish", 212),
    ]),
    dict(title="Golem Pass", length=230, road=[
        ("gate", 14, 20, 30),
        ("gate", 30, 40, -10),
        ("switch", 44, "purple"),
        ("trap", 58, "spinner"),
        ("enemy", 74, 40, 0),
        ("gate", 92, 50, 30),
        ("trap", 106, "spikes", -1.5),
        ("gate", 120, -20, -10),
        ("enemy", 136, 50, 1),
        ("gate", 154, 40, 60),
        ("trap", 168, "hammer"),
        ("enemy", 184, 30, 2),
        ("gate", 200, 30, 50),
        ("boss", 228, "golem"),
    ]),
    dict(title="The Gauntlet", length=240, road=[
        ("gate", 14, 25, 15),
        ("gate", 30, 30, -15),
        ("trap", 44, "blade"),
        ("switch", 54, "green"),
        ("gate", 66, 20, 45),
        ("trap", 80, "hammer"),
        ("enemy", 96, 40, 1),
        ("switch", 110, "purple"),
        ("gate", 124, -25, -10),
        ("trap", 138, "spinner"),
        ("gate", 152, 70, 30),
        ("enemy", 168, 50, 2),
        ("trap", 184, "spikes", -1.5),
        ("gate", 198, 50, -30),
        ("enemy", 214, 50, 1),
        ("finish", 236),
    ]),
    dict(title="Dark Knight", length=250, road=[
        ("gate", 14, 30, 20),
        ("gate", 30, -10, 50),
        ("switch", 44, "green"),
        ("trap", 56, "spinner"),
        ("enemy", 72, 35, 1),
        ("gate", 90, 90, 40),
        ("trap", 104, "blade"),
        ("switch", 118, "purple"),
        ("gate", 132, -25, -10),
        ("enemy", 148, 50, 2),
        ("gate", 166, 50, 80),
        ("trap", 180, "hammer"),
        ("enemy", 196, 30, 2),
        ("gate", 212, 40, 70),
        ("boss", 242, "knight"),
    ]),
    dict(title="Crossfire", length=250, road=[
        ("gate", 14, 20, 35),
        ("gate", 30, 40, 20),
        ("trap", 44, "spikes", 1.5),
        ("gate", 58, -20, 30),
        ("switch", 70, "purple"),
        ("enemy", 84, 50, 1),
        ("trap", 100, "spinner"),
        ("gate", 114, 70, 40),
        ("trap", 128, "blade"),
        ("enemy", 144, 70, 2),
        ("gate", 162, -30, -10),
        ("trap", 176, "hammer"),
        ("gate", 190, 60, 90),
        ("enemy", 206, 70, 2),
        ("finish", 240),
    ]),
    dict(title="Golden Road", length=270, road=[
        ("gate", 14, 30, 20),
        ("gate", 30, 40, -20),
        ("switch", 44, "green"),
        ("trap", 56, "hammer"),
        ("enemy", 72, 40, 1),
        ("gate", 90, 50, 100),
        ("trap", 104, "spinner"),
        ("switch", 118, "gold"),
        ("gate", 132, -40, -15),
        ("gate", 146, 30, 60),
        ("enemy", 162, 80, 2),
        ("trap", 176, "spikes", -1.5),
        ("gate", 190, 70, 40),
        ("enemy", 206, 60, 2),
        ("gate", 222, 50, 90),
        ("enemy", 238, 90, 2),
        ("finish", 262),
    ]),
    dict(title="Chief of the Ogres", length=270, road=[
        ("gate", 14, 25, 40),
        ("gate", 30, 50, -20),
        ("switch", 44, "purple"),
        ("trap", 56, "blade"),
        ("enemy", 72, 50, 1),
        ("gate", 90, 60, 110),
        ("trap", 104, "spikes", -1.5),
        ("gate", 118, -40, -20),
        ("trap", 132, "spinner"),
        ("enemy", 148, 60, 2),
        ("gate", 166, 100, 60),
        ("trap", 180, "hammer"),
        ("switch", 190, "gold"),
        ("enemy", 202, 70, 2),
        ("gate", 218, 60, 120),
        ("boss", 252, "ogre_chief"),
    ]),
    dict(title="No Way Back", length=280, road=[
        ("gate", 14, 40, 25),
        ("gate", 30, -20, 50),
        ("trap", 44, "spinner"),
        ("switch", 58, "green"),
        ("gate", 72, 60, 30),
        ("enemy", 88, 70, 1),
        ("trap", 104, "hammer"),
        ("gate", 118, -50, -20),
        ("switch", 132, "gold"),
        ("trap", 146, "blade"),
        ("gate", 160, 100, 60),
        ("enemy", 176, 90, 2),
        ("trap", 192, "spikes", 1.5),
        ("gate", 206, 40, 100),
        ("enemy", 222, 90, 2),
        ("gate", 240, 80, -40),
        ("finish", 270),
    ]),
    dict(title="The Giant King", length=300, road=[
        ("gate", 14, 30, 45),
        ("gate", 30, 70, -20),
        ("switch", 44, "green"),
        ("trap", 56, "spinner"),
        ("enemy", 72, 50, 1),
        ("gate", 90, 70, 120),
        ("trap", 104, "hammer"),
        ("switch", 118, "purple"),
        ("gate", 132, -20, -60),
        ("enemy", 148, 80, 2),
        ("trap", 162, "blade"),
        ("gate", 176, 120, 70),
        ("switch", 190, "gold"),
        ("enemy", 206, 100, 2),
        ("trap", 220, "spikes", -1.5),
        ("gate", 234, 60, 150),
        ("boss", 276, "king"),
    ]),
]


def boss_fight(men, power, boss, dt=1.0 / 60.0):
    """Steps the boss fight: men strike every ManHitMoment x fight clip (0.3 s) once on their spots,
    the boss every hit delay of its own clip. Returns (won, men left, seconds)."""
    boss_delay = boss["fight_length"] * boss["hit_moment"]
    # Every boss blow re-forms the men, who strike only from their spots: the quicker the boss, the
    # less of the time they stand there (measured in autoplay runs).
    man_delay = 0.5 * 0.6 / min(1.0, 0.35 + 0.5 * boss_delay)
    hp = boss["hp"]
    t = 0.0
    # Men reach their spots in the formation after a moment; the boss's timer runs from the start.
    man_time, man_armed = -0.7, False
    boss_time, boss_armed = 0.0, False
    while True:
        t += dt
        man_time += dt
        if man_time >= 0:
            if man_armed and man_time >= man_delay:
                man_armed = False
                hp -= men * power
                if hp <= 0:
                    return True, men, t
            elif not man_armed and man_time >= 0.1:
                man_time, man_armed = 0.0, True
        boss_time += dt
        if boss_armed and boss_time >= boss_delay:
            boss_armed = False
            men -= boss["damage"]
            if men <= 0:
                return False, 0, t
        elif not boss_armed and boss_time >= 0.1:
            boss_time, boss_armed = 0.0, True


def run(spec, bosses, careful):
    men, power, notes = 1, 1, []
    for item in spec["road"]:
        kind = item[0]
        if kind == "gate":
            value = max(item[2], item[3]) if careful else min(item[2], item[3])
            men = min(CAPACITY, men + value)
            notes.append("%+d=%d" % (value, men))
        elif kind == "trap":
            men -= min(TRAP_TAKES[item[2]], int(round(men * TRAP_SHARE)))
            notes.append("%s=%d" % (item[2][:3], men))
        elif kind == "switch":
            power = SWITCH_POWER[item[2]]
            notes.append("P%d" % power)
        elif kind == "enemy":
            count, enemy_power = item[2], item[3] + 1
            if men * power <= count * enemy_power:
                notes.append("lost to %dx%d" % (count, enemy_power))
                return False, notes
            men -= int(math.ceil(count * enemy_power / power)) + 2
            if men <= 0:
                notes.append("lost to %dx%d" % (count, enemy_power))
                return False, notes
            notes.append("E%dx%d=%d" % (count, enemy_power, men))
        elif kind == "boss":
            won, men, seconds = boss_fight(men, power, bosses[item[2]])
            notes.append("boss %s %.1fs men %d" % ("won" if won else "LOST", seconds, men))
            return won, notes
        if men <= 0:
            notes.append("wiped out")
            return False, notes
    return True, notes


def plan_level(spec, bosses):
    good, good_notes = run(spec, bosses, True)
    bad, bad_notes = run(spec, bosses, False)
    return "\n    careful: %s %s\n    careless: %s %s" % (
        "WIN " if good else "LOSE", " ".join(good_notes), "WIN " if bad else "LOSE", " ".join(bad_notes))

#!/usr/bin/env python3
"""Writes the procedural part of the game's data into assets/: the men and the bosses (built of many
small parts) and their clips, the road pieces, the labels, the effects, the UI and the gameplay scene.

Everything else under assets/ is edited by hand, as the game reads it: the levels, the gates, traps
and their clips, the switch zones, the enemy crowd, the finish, the game data and the bosses' records
(their hit moments also time the strike in the bosses' fight clips written here).

    python3 tools/make_content.py            # writes into assets/
    python3 tools/make_content.py --check    # writes into a temporary folder and reports every file
                                             # of assets/ that differs from what it would write

Sounds come from tools/make_sounds.py.
"""

import filecmp
import json
import math
import os
import sys
import tempfile

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
ROOT = SOURCE  # where write() puts files: assets/, or a temporary folder for --check
CONTROLLER = "animation/unit_controller.json"
GAME_DATA = "game_data.json"


# ---------------------------------------------------------------- writing

def _clean(value):
    if isinstance(value, float):
        value = round(value, 4)
        if value == int(value):
            return int(value)
        return value
    if isinstance(value, dict):
        return {k: _clean(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [_clean(v) for v in value]
    return value


def _dump(value, indent):
    inline = json.dumps(value, separators=(", ", ": "), ensure_ascii=False)
    if len(inline) + indent <= 110 or not isinstance(value, (dict, list)) or not value:
        return inline
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + _dump(v, indent + 2) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    # Lists of short numbers' lists (clip keys) go several to a line.
    if all(isinstance(v, list) and all(not isinstance(x, (list, dict)) for x in v) for v in value):
        lines, line = [], ""
        for v in value:
            piece = json.dumps(v, separators=(", ", ": "))
            if line and len(pad) + len(line) + len(piece) + 2 > 110:
                lines.append(line)
                line = ""
            line = piece if not line else line + ", " + piece
        lines.append(line)
        return "[\n" + ",\n".join(pad + l for l in lines) + "\n" + " " * indent + "]"
    items = [pad + _dump(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


WRITTEN = []


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as out:
        out.write(_dump(_clean(data), 0) + "\n")
    WRITTEN.append(path)


# ---------------------------------------------------------------- building blocks

def _pose(n, pos, rot, scale):
    if pos is not None:
        n["position"] = list(pos)
    if rot is not None:
        n["rotation"] = list(rot)
    if scale is not None:
        n["scale"] = list(scale) if isinstance(scale, (list, tuple)) else [scale, scale, scale]
    return n


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    _pose(n, pos, rot, scale)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def nested(template, name=None, pos=None, rot=None, scale=None, overrides=None):
    n = {"template": template}
    if name is not None:
        n["name"] = name
    _pose(n, pos, rot, scale)
    if overrides:
        n["overrides"] = overrides
    return n


def mesh(shape, color, size, segments=None):
    c = {"type": "MeshRenderer", "_mesh": shape, "_color": color, "_size": list(size)}
    if segments is not None:
        c["_segments"] = segments
    return c


def part(name, shape, color, size, pos=(0, 0, 0), rot=None, children=None, segments=None):
    return node(name, pos=pos, rot=rot, comps=[mesh(shape, color, size, segments)], children=children)


def keys(fn, length, count):
    """Samples fn(t) -> [x, y, z] at count + 1 evenly spaced times over [0, length]."""
    return [[length * i / count] + list(fn(length * i / count)) for i in range(count + 1)]


def const(value, length):
    return [[0] + list(value), [length] + list(value)]


def clip(name, length, loop, tracks, events=None):
    c = {"name": name, "length": length, "loop": loop, "tracks": tracks}
    if events:
        c["events"] = events
    return c


def track(path, rotation=None, position=None):
    t = {"path": path}
    if rotation is not None:
        t["rotation"] = rotation
    if position is not None:
        t["position"] = position
    return t


TAU = 2.0 * math.pi


# ---------------------------------------------------------------- the unit controller

def write_controller():
    write(CONTROLLER, {
        "parameters": [{"name": "Play", "type": "trigger"}],
        "states": [{"name": "Action", "clip": "Action"}],
        "defaultState": "Action",
        "transitions": [{"from": "Any", "to": "Action", "conditions": [{"parameter": "Play", "mode": "if"}],
                         "canTransitionToSelf": False}],
    })


# ---------------------------------------------------------------- men

HIP_Y = 0.42
SKIN = "#F2C4A0"
EYE = "#1B1B24"
SHOE = "#2A2A33"

# Looks of the characters. Player characters grow a little bulkier and better armoured with their
# power; enemies are clearly other colours.
CHARACTERS = {
    "player_blue": dict(shirt="#2E7CF6", pants="#1C3F8C", hat="cap", trim="#2E7CF6", scale=1.0),
    "player_green": dict(shirt="#2BBF4F", pants="#1F6A33", hat="band", trim="#7CF29A", scale=1.05, bands=True),
    "player_purple": dict(shirt="#9A4DFF", pants="#4B2A85", hat="helmet", trim="#C9A6FF", scale=1.1,
                          pads=True),
    "player_gold": dict(shirt="#F5B800", pants="#8A6200", hat="crown", trim="#FFE27A", scale=1.15, pads=True,
                        cape="#C62828"),
    "enemy_red": dict(shirt="#E53935", pants="#7B1F1F", hat="bandana", trim="#9E1414", scale=1.0, brows=True),
    "enemy_orange": dict(shirt="#FF8F1F", pants="#8C4A0C", hat="horns", trim="#9E9E9E", scale=1.05, brows=True),
    "enemy_dark": dict(shirt="#3B3B4F", pants="#1F1F2A", hat="spikes", trim="#26262F", scale=1.1, skin="#A9A9BC",
                       eye="#FF2A2A", pads=True, brows=True),
}


def hat_parts(kind, color, trim):
    if kind == "cap":
        return [part("Cap", "cylinder", color, (0.215, 0.07, 0.215), (0, 0.065, 0)),
                part("Visor", "box", color, (0.15, 0.02, 0.09), (0, 0.04, 0.1))]
    if kind == "band":
        return [part("Band", "cylinder", color, (0.212, 0.045, 0.212), (0, 0.035, 0)),
                part("Knot", "sphere", trim, (0.05, 0.05, 0.05), (0, 0.035, -0.105))]
    if kind == "helmet":
        return [part("Helmet", "sphere", color, (0.23, 0.17, 0.23), (0, 0.045, -0.005)),
                part("Crest", "box", trim, (0.03, 0.07, 0.2), (0, 0.13, -0.01))]
    if kind == "crown":
        spikes = [part("Point%d" % i, "cone", trim, (0.04, 0.07, 0.04),
                       (0.075 * math.cos(i * TAU / 5), 0.175, 0.075 * math.sin(i * TAU / 5))) for i in range(5)]
        return [part("Crown", "cylinder", color, (0.17, 0.07, 0.17), (0, 0.115, 0))] + spikes
    if kind == "bandana":
        return [part("Bandana", "sphere", color, (0.215, 0.12, 0.215), (0, 0.05, -0.005)),
                part("Tail", "box", trim, (0.04, 0.1, 0.03), (0.03, 0.0, -0.11), rot=(20, 0, 15))]
    if kind == "horns":
        return [part("Helmet", "sphere", trim, (0.225, 0.15, 0.225), (0, 0.045, 0)),
                part("HornL", "cone", "#F3EBD8", (0.05, 0.13, 0.05), (-0.11, 0.1, 0), rot=(0, 0, 35)),
                part("HornR", "cone", "#F3EBD8", (0.05, 0.13, 0.05), (0.11, 0.1, 0), rot=(0, 0, -35))]
    if kind == "spikes":
        return [part("Helmet", "sphere", trim, (0.228, 0.17, 0.228), (0, 0.05, -0.005))] + [
            part("Spike%d" % i, "cone", "#55556A", (0.035, 0.08, 0.035), (x, 0.15, z))
            for i, (x, z) in enumerate([(0, 0.04), (0, -0.04), (0, -0.1)])]
    raise ValueError(kind)


def man_template(key, look):
    skin = look.get("skin", SKIN)
    eye = look.get("eye", EYE)
    shirt, pants, trim = look["shirt"], look["pants"], look["trim"]
    head = [part("Face", "sphere", skin, (0.2, 0.2, 0.2)),
            part("EyeL", "sphere", eye, (0.035, 0.035, 0.035), (-0.045, 0.02, 0.088)),
            part("EyeR", "sphere", eye, (0.035, 0.035, 0.035), (0.045, 0.02, 0.088))]
    if look.get("brows"):
        head += [part("BrowL", "box", "#1B1B24", (0.05, 0.012, 0.012), (-0.045, 0.05, 0.094), rot=(0, 0, -20)),
                 part("BrowR", "box", "#1B1B24", (0.05, 0.012, 0.012), (0.045, 0.05, 0.094), rot=(0, 0, 20))]
    head += hat_parts(look["hat"], shirt, trim)

    def arm(side):
        sx = -1 if side == "L" else 1
        children = [part("Sleeve", "capsule", shirt, (0.075, 0.29, 0.075), (0, -0.13, 0)),
                    part("Hand", "sphere", skin, (0.075, 0.075, 0.075), (0, -0.28, 0))]
        if look.get("pads"):
            children.append(part("Pad", "sphere", trim, (0.12, 0.09, 0.12), (0, 0.0, 0)))
        if look.get("bands"):
            children.append(part("Wristband", "cylinder", trim, (0.085, 0.04, 0.085), (0, -0.24, 0)))
        return node("Arm" + side, pos=(sx * 0.145, 0.31, 0), children=children)

    def leg(side):
        sx = -1 if side == "L" else 1
        return node("Leg" + side, pos=(sx * 0.065, 0, 0), children=[
            part("Leg", "capsule", pants, (0.1, 0.4, 0.1), (0, -0.2, 0)),
            part("Shoe", "box", SHOE, (0.1, 0.06, 0.16), (0, -0.39, 0.03))])

    hips = [part("Pelvis", "box", pants, (0.22, 0.1, 0.15)),
            part("Torso", "capsule", shirt, (0.22, 0.34, 0.16), (0, 0.17, 0)),
            part("Belt", "box", "#2B2B2B", (0.225, 0.03, 0.165), (0, 0.055, 0))]
    if look.get("cape"):
        hips.append(part("Cape", "box", look["cape"], (0.24, 0.4, 0.025), (0, 0.14, -0.095), rot=(-6, 0, 0)))
    hips += [node("Head", pos=(0, 0.4, 0), children=head), arm("L"), arm("R"), leg("L"), leg("R")]
    s = look["scale"]
    title = " ".join(w.capitalize() for w in key.split("_"))
    write("templates/men/%s.json" % key, node(
        "Man " + title, scale=(s, s, s),
        comps=[{"type": "Man"},
               {"type": "Animator", "_controller": CONTROLLER},
               {"type": "CapsuleCollider", "_isTrigger": False, "_center": [0, 0.45, 0], "_radius": 0.17,
                "_height": 0.9}],
        children=[node("Hips", pos=(0, HIP_Y, 0), children=hips)]))


def man_clips():
    # Idle: breathing, a slow look around, arms loose.
    L = 1.6
    write("clips/man_idle.json", clip("ManIdle", L, True, [
        track("Hips", rotation=const((0, 0, 0), L),
              position=keys(lambda t: (0, HIP_Y - 0.008 * (1 - math.cos(TAU * t / L)), 0), L, 8)),
        track("Hips/Head", rotation=keys(lambda t: (2 * math.sin(TAU * t / L), 10 * math.sin(TAU * t / L), 0), L, 8)),
        track("Hips/ArmL", rotation=keys(lambda t: (3 * math.sin(TAU * t / L), 0, -7 - 2 * math.sin(TAU * t / L)), L, 8)),
        track("Hips/ArmR", rotation=keys(lambda t: (-3 * math.sin(TAU * t / L), 0, 7 + 2 * math.sin(TAU * t / L)), L, 8)),
        track("Hips/LegL", rotation=const((0, 0, -2), L)),
        track("Hips/LegR", rotation=const((0, 0, 2), L)),
    ]))
    # Run: legs and arms swing in opposition, the body bobs twice a stride and leans in.
    L = 0.5
    lean = 8

    def leg_swing(t, sign):
        return (-lean + sign * 38 * math.sin(TAU * t / L), 0, 0)

    write("clips/man_run.json", clip("ManRun", L, True, [
        track("Hips", rotation=keys(lambda t: (lean, 6 * math.sin(TAU * t / L), 0), L, 8),
              position=keys(lambda t: (0, HIP_Y + 0.04 * abs(math.sin(TAU * t / L)), 0), L, 8)),
        track("Hips/Head", rotation=const((-lean, 0, 0), L)),
        track("Hips/LegL", rotation=keys(lambda t: leg_swing(t, 1), L, 8)),
        track("Hips/LegR", rotation=keys(lambda t: leg_swing(t, -1), L, 8)),
        track("Hips/ArmL", rotation=keys(lambda t: (-42 * math.sin(TAU * t / L), 0, -8), L, 8)),
        track("Hips/ArmR", rotation=keys(lambda t: (42 * math.sin(TAU * t / L), 0, 8), L, 8)),
    ]))
    # Fight: a boxer's stance, right and left punches with a twist of the body.
    L = 0.6
    guard_l, guard_r = (-55, 0, -12), (-55, 0, 12)
    write("clips/man_fight.json", clip("ManFight", L, True, [
        track("Hips", rotation=[[0, 4, 0, 0], [0.15, 8, -18, 0], [0.3, 4, 0, 0], [0.45, 8, 18, 0], [0.6, 4, 0, 0]],
              position=[[0, 0, HIP_Y - 0.03, 0], [0.15, 0, HIP_Y - 0.01, 0], [0.3, 0, HIP_Y - 0.03, 0],
                        [0.45, 0, HIP_Y - 0.01, 0], [0.6, 0, HIP_Y - 0.03, 0]]),
        track("Hips/Head", rotation=const((-4, 0, 0), L)),
        track("Hips/ArmR", rotation=[[0] + list(guard_r), [0.15, -100, 0, 4], [0.3] + list(guard_r),
                                     [0.45, -45, 0, 18], [0.6] + list(guard_r)]),
        track("Hips/ArmL", rotation=[[0] + list(guard_l), [0.15, -45, 0, -18], [0.3] + list(guard_l),
                                     [0.45, -100, 0, -4], [0.6] + list(guard_l)]),
        track("Hips/LegL", rotation=const((-22, 0, -6), L)),
        track("Hips/LegR", rotation=const((16, 0, 6), L)),
    ]))
    # Win: jumping for joy with both arms up.
    L = 0.8

    def hop(t):
        return max(0.0, math.sin(TAU * t / L * 1.0)) if t < L / 2 else 0.0

    write("clips/man_win.json", clip("ManWin", L, True, [
        track("Hips", rotation=const((0, 0, 0), L),
              position=keys(lambda t: (0, HIP_Y + 0.2 * math.sin(min(t, L * 0.6) / (L * 0.6) * math.pi), 0), L, 8)),
        track("Hips/Head", rotation=keys(lambda t: (-12 * math.sin(TAU * t / L) ** 2, 0, 0), L, 8)),
        track("Hips/ArmL", rotation=keys(lambda t: (-8, 0, -150 - 18 * math.sin(TAU * t / L)), L, 8)),
        track("Hips/ArmR", rotation=keys(lambda t: (-8, 0, 150 + 18 * math.sin(TAU * t / L)), L, 8)),
        track("Hips/LegL", rotation=keys(lambda t: (-28 * math.sin(min(t, L * 0.6) / (L * 0.6) * math.pi), 0, -4), L, 8)),
        track("Hips/LegR", rotation=keys(lambda t: (-18 * math.sin(min(t, L * 0.6) / (L * 0.6) * math.pi), 0, 4), L, 8)),
    ]))


# ---------------------------------------------------------------- bosses

BOSS_HIP_Y = 1.15

BOSSES = {
    # key: looks and clip style. Hit points, damage, fight distance and the hit moment are the
    # designers' numbers in assets/bosses/KEY.json; the fight clip reads its strike time from there.
    "ogre": dict(title="Ogre", skin="#7FA650", cloth="#6B4A2B", trim="#3E2A17", weapon="club", horns="#EDE3C8",
                 style="smash", fight_length=1.4),
    "golem": dict(title="Stone Golem", skin="#8D8F99", cloth="#5E6070", trim="#3C3E4A", weapon="fists", eyes="#3BE8FF",
                  style="slam", fight_length=1.8),
    "knight": dict(title="Dark Knight", skin="#3A3D4A", cloth="#23252E", trim="#B33A3A", weapon="sword",
                   eyes="#FF3030", style="slash", fight_length=1.3),
    "ogre_chief": dict(title="Ogre Chief", skin="#B5553A", cloth="#3F2A5C", trim="#F2C230", weapon="club",
                       horns="#FFF3D6", style="double", fight_length=1.3, crown=True),
    "king": dict(title="Giant King", skin="#E0B48C", cloth="#6A1B9A", trim="#FFC928", weapon="hammer", crown=True,
                 style="hammer", fight_length=2.0),
}


def boss_hit_moment(key):
    """The share of the fight clip at which the boss's blow lands, from its hand-edited record."""
    with open(os.path.join(SOURCE, "bosses", "%s.json" % key)) as record:
        return json.load(record)["_fightAnimHitMoment"]


def boss_template(key, b):
    skin, cloth, trim = b["skin"], b["cloth"], b["trim"]
    eyes = b.get("eyes", "#1B1B24")
    head = [part("Skull", "sphere", skin, (0.6, 0.58, 0.58)),
            part("Jaw", "box", skin, (0.5, 0.2, 0.4), (0, -0.2, 0.08)),
            part("EyeL", "sphere", eyes, (0.09, 0.09, 0.09), (-0.13, 0.06, 0.26)),
            part("EyeR", "sphere", eyes, (0.09, 0.09, 0.09), (0.13, 0.06, 0.26)),
            part("Brow", "box", "#1B1B24", (0.42, 0.05, 0.06), (0, 0.14, 0.27), rot=(10, 0, 0))]
    if "horns" in b:
        head += [part("HornL", "cone", b["horns"], (0.12, 0.32, 0.12), (-0.26, 0.24, 0), rot=(0, 0, 35)),
                 part("HornR", "cone", b["horns"], (0.12, 0.32, 0.12), (0.26, 0.24, 0), rot=(0, 0, -35)),
                 part("TuskL", "cone", b["horns"], (0.06, 0.14, 0.06), (-0.14, -0.14, 0.26)),
                 part("TuskR", "cone", b["horns"], (0.06, 0.14, 0.06), (0.14, -0.14, 0.26))]
    if b.get("crown"):
        head += [part("Crown", "cylinder", b["trim"], (0.42, 0.16, 0.42), (0, 0.33, 0))] + [
            part("Point%d" % i, "cone", b["trim"], (0.08, 0.16, 0.08),
                 (0.18 * math.cos(i * TAU / 6), 0.48, 0.18 * math.sin(i * TAU / 6))) for i in range(6)]
    if b["weapon"] == "sword":
        head += [part("Visor", "box", trim, (0.5, 0.08, 0.1), (0, 0.06, 0.27))]

    def arm(side):
        sx = -1 if side == "L" else 1
        children = [part("Upper", "capsule", skin, (0.32, 1.0, 0.32), (0, -0.45, 0)),
                    part("Fist", "sphere", skin, (0.38, 0.38, 0.38), (0, -0.95, 0)),
                    part("Shoulder", "sphere", trim, (0.42, 0.34, 0.42), (0, -0.02, 0))]
        if side == "R":
            children.append(weapon(b["weapon"], trim))
        if side == "L" and b["weapon"] == "fists":
            children.append(part("Boulder", "sphere", "#6E707A", (0.5, 0.45, 0.5), (0, -1.0, 0)))
        return node("Arm" + side, pos=(sx * 0.72, 0.95, 0), children=children)

    def leg(side):
        sx = -1 if side == "L" else 1
        return node("Leg" + side, pos=(sx * 0.3, -0.05, 0), children=[
            part("Thigh", "capsule", cloth, (0.4, 1.1, 0.4), (0, -0.5, 0)),
            part("Foot", "box", trim, (0.42, 0.18, 0.58), (0, -1.01, 0.08))])

    hips = [part("Pelvis", "box", cloth, (0.82, 0.36, 0.56)),
            part("Belly", "sphere", skin, (1.0, 0.95, 0.8), (0, 0.45, 0.06)),
            part("Chest", "box", cloth if b["weapon"] == "sword" else skin, (1.14, 0.55, 0.66), (0, 0.82, 0)),
            part("Belt", "box", trim, (0.9, 0.12, 0.62), (0, 0.12, 0.01)),
            node("Head", pos=(0, 1.3, 0.04), children=head), arm("L"), arm("R"), leg("L"), leg("R")]
    title = b["title"]
    return node(
        "Boss " + title,
        comps=[{"type": "Boss", "_bossData": "bosses/%s.json" % key,
                "_bossHpLabelPrefab": "templates/labels/boss_hp_label.json"},
               {"type": "Animator", "_controller": CONTROLLER}],
        children=[part("Shadow", "cylinder", "#00000055", (2.0, 0.02, 2.0), (0, 0.015, 0), segments=24),
                  node("Hips", pos=(0, BOSS_HIP_Y, 0), children=hips)])


def weapon(kind, trim):
    # Held in the right fist; with the arm hanging down the weapon points forward.
    if kind == "club":
        return node("Club", pos=(0, -0.95, 0), rot=(90, 0, 0), children=[
            part("Handle", "cylinder", "#7A4E2A", (0.13, 0.9, 0.13), (0, 0.45, 0)),
            part("Head", "capsule", "#8B5A2B", (0.36, 0.75, 0.36), (0, 1.05, 0))])
    if kind == "sword":
        return node("Sword", pos=(0, -0.95, 0), rot=(90, 0, 0), children=[
            part("Guard", "box", trim, (0.5, 0.08, 0.12), (0, 0.12, 0)),
            part("Blade", "box", "#D7DDE6", (0.16, 1.5, 0.05), (0, 0.9, 0)),
            part("Tip", "cone", "#D7DDE6", (0.16, 0.22, 0.05), (0, 1.75, 0))])
    if kind == "hammer":
        return node("Hammer", pos=(0, -0.95, 0), rot=(90, 0, 0), children=[
            part("Handle", "cylinder", "#6D4C41", (0.13, 1.3, 0.13), (0, 0.6, 0)),
            part("Head", "box", "#8E8E99", (0.75, 0.45, 0.45), (0, 1.3, 0)),
            part("Band", "box", trim, (0.77, 0.1, 0.47), (0, 1.3, 0))])
    if kind == "fists":
        return part("Boulder", "sphere", "#6E707A", (0.5, 0.45, 0.5), (0, -1.0, 0))
    raise ValueError(kind)


def boss_clips(key, b):
    """Idle, run, fight, win and death for one boss; the fight clip's strike comes at its hit moment."""
    H = BOSS_HIP_Y
    prefix = "clips/bosses/%s_" % key
    L = 2.2
    write(prefix + "idle.json", clip(b["title"] + " Idle", L, True, [
        track("Hips", rotation=keys(lambda t: (3 + 2 * math.sin(TAU * t / L), 0, 0), L, 8),
              position=keys(lambda t: (0, H - 0.03 * (1 - math.cos(TAU * t / L)), 0), L, 8)),
        track("Hips/Head", rotation=keys(lambda t: (4, 14 * math.sin(TAU * t / L), 0), L, 8)),
        track("Hips/ArmL", rotation=keys(lambda t: (-10 + 5 * math.sin(TAU * t / L), 0, -12), L, 8)),
        track("Hips/ArmR", rotation=keys(lambda t: (-25 - 5 * math.sin(TAU * t / L), 0, 12), L, 8)),
        track("Hips/LegL", rotation=const((0, 0, -4), L)),
        track("Hips/LegR", rotation=const((0, 0, 4), L)),
    ]))
    L = 0.9
    write(prefix + "run.json", clip(b["title"] + " Run", L, True, [
        track("Hips", rotation=keys(lambda t: (10, 8 * math.sin(TAU * t / L), 0), L, 8),
              position=keys(lambda t: (0, H + 0.08 * abs(math.sin(TAU * t / L)), 0), L, 8)),
        track("Hips/Head", rotation=const((-8, 0, 0), L)),
        track("Hips/LegL", rotation=keys(lambda t: (-10 + 32 * math.sin(TAU * t / L), 0, 0), L, 8)),
        track("Hips/LegR", rotation=keys(lambda t: (-10 - 32 * math.sin(TAU * t / L), 0, 0), L, 8)),
        track("Hips/ArmL", rotation=keys(lambda t: (-30 * math.sin(TAU * t / L), 0, -12), L, 8)),
        track("Hips/ArmR", rotation=keys(lambda t: (-30 + 30 * math.sin(TAU * t / L), 0, 12), L, 8)),
    ]))
    L = b["fight_length"]
    hit = L * boss_hit_moment(key)  # the blow lands here
    style = b["style"]
    if style in ("smash", "hammer"):
        both = style == "hammer"
        arm_r = [[0, -40, 0, 10], [hit * 0.7, -195, 0, 10], [hit, -55, 0, 8], [hit + 0.15 * L, -50, 0, 8],
                 [L, -40, 0, 10]]
        arm_l = ([[t, x, y, -z] for t, x, y, z in arm_r] if both else
                 [[0, -20, 0, -15], [hit * 0.7, -60, 0, -25], [hit, 10, 0, -15], [L, -20, 0, -15]])
        hips_rot = [[0, 4, 0, 0], [hit * 0.7, -12, 0, 0], [hit, 18, 0, 0], [hit + 0.15 * L, 14, 0, 0], [L, 4, 0, 0]]
    elif style == "slam":
        arm_r = [[0, -50, 0, 15], [hit * 0.7, -185, 0, 20], [hit, -70, 0, 10], [hit + 0.15 * L, -65, 0, 10],
                 [L, -50, 0, 15]]
        arm_l = [[t, x, y, -z] for t, x, y, z in arm_r]
        hips_rot = [[0, 6, 0, 0], [hit * 0.7, -10, 0, 0], [hit, 24, 0, 0], [hit + 0.15 * L, 20, 0, 0], [L, 6, 0, 0]]
    elif style == "slash":
        arm_r = [[0, -60, 0, 30], [hit * 0.7, -150, 0, 70], [hit, -80, 0, -40], [hit + 0.15 * L, -70, 0, -45],
                 [L, -60, 0, 30]]
        arm_l = [[0, -30, 0, -20], [hit * 0.7, -45, 0, -35], [hit, -20, 0, -10], [L, -30, 0, -20]]
        hips_rot = [[0, 6, -10, 0], [hit * 0.7, 0, -30, 0], [hit, 12, 28, 0], [hit + 0.15 * L, 10, 25, 0],
                    [L, 6, -10, 0]]
    elif style == "double":
        half = L / 2
        arm_r = [[0, -40, 0, 10], [half * 0.35, -190, 0, 10], [half * 0.5, -55, 0, 8], [half, -40, 0, 10],
                 [L, -40, 0, 10]]
        arm_l = [[0, -40, 0, -10], [half, -40, 0, -10], [half + half * 0.35, -190, 0, -10],
                 [half + half * 0.5, -55, 0, -8], [L, -40, 0, -10]]
        hips_rot = [[0, 4, 0, 0], [half * 0.35, -8, -12, 0], [half * 0.5, 16, 10, 0], [half, 4, 0, 0],
                    [half + half * 0.35, -8, 12, 0], [half + half * 0.5, 16, -10, 0], [L, 4, 0, 0]]
    else:
        raise ValueError(style)
    hips_pos = [[t, 0, H - (0.12 if abs(t - hit) < 1e-6 else 0.0), 0] for t, *_ in hips_rot]
    write(prefix + "fight.json", clip(b["title"] + " Fight", L, True, [
        track("Hips", rotation=hips_rot, position=hips_pos),
        track("Hips/Head", rotation=const((-6, 0, 0), L)),
        track("Hips/ArmR", rotation=arm_r),
        track("Hips/ArmL", rotation=arm_l),
        track("Hips/LegL", rotation=const((-20, 0, -8), L)),
        track("Hips/LegR", rotation=const((15, 0, 8), L)),
    ]))
    L = 1.2
    write(prefix + "win.json", clip(b["title"] + " Win", L, True, [
        track("Hips", rotation=const((-6, 0, 0), L),
              position=keys(lambda t: (0, H + 0.3 * max(0.0, math.sin(TAU * t / L)), 0), L, 8)),
        track("Hips/Head", rotation=keys(lambda t: (-20, 15 * math.sin(TAU * t / L), 0), L, 8)),
        track("Hips/ArmL", rotation=keys(lambda t: (-10, 0, -140 - 20 * math.sin(TAU * t / L)), L, 8)),
        track("Hips/ArmR", rotation=keys(lambda t: (-10, 0, 140 + 20 * math.sin(TAU * t / L)), L, 8)),
        track("Hips/LegL", rotation=const((0, 0, -6), L)),
        track("Hips/LegR", rotation=const((0, 0, 6), L)),
    ]))
    # Death: staggers, then falls on its back and lies still.
    L = 1.4
    write(prefix + "death.json", clip(b["title"] + " Death", L, False, [
        track("Hips", rotation=[[0, 10, 0, 0], [0.3, 20, 0, 8], [0.7, -30, 0, 4], [1.1, -84, 0, 0], [1.4, -86, 0, 0]],
              position=[[0, 0, H, 0], [0.3, 0, H - 0.1, 0], [0.7, 0, H - 0.4, 0], [1.1, 0, 0.36, 0],
                        [1.4, 0, 0.34, 0]]),
        track("Hips/Head", rotation=[[0, 10, 0, 0], [0.7, 20, 20, 0], [1.1, -10, 40, 0], [1.4, -10, 45, 0]]),
        track("Hips/ArmL", rotation=[[0, -30, 0, -20], [0.7, -60, 0, -70], [1.1, -20, 0, -95], [1.4, -15, 0, -95]]),
        track("Hips/ArmR", rotation=[[0, -30, 0, 20], [0.7, -60, 0, 70], [1.1, -20, 0, 95], [1.4, -15, 0, 95]]),
        track("Hips/LegL", rotation=[[0, 0, 0, -4], [0.7, -20, 0, -10], [1.4, 0, 0, -12]]),
        track("Hips/LegR", rotation=[[0, 0, 0, 4], [0.7, 10, 0, 10], [1.4, 0, 0, 12]]),
    ]))


def write_bosses():
    for key, b in BOSSES.items():
        boss_clips(key, b)
        write("templates/bosses/%s.json" % key, boss_template(key, b))


# ---------------------------------------------------------------- labels

def write_labels():
    write("templates/labels/men_count_label.json", node(
        "Men Count Label", comps=[{"type": "MenCountLabel"}],
        children=[node("Bubble", comps=[{"type": "SpriteRenderer", "_color": "#E53935", "_size": [0.9, 0.56],
                                         "_shape": "rounded"}]),
                  node("Count", pos=(0, 0, 0.02), comps=[{"type": "TextLabel3D", "_text": "0", "_color": "#FFFFFF",
                                                          "_fontSize": 0.4, "_alignment": "center"}])]))
    # The label root sits 2.5 m above the boss's feet; its number floats higher, over the head.
    write("templates/labels/boss_hp_label.json", node(
        "Boss Hp Label", comps=[{"type": "BossHpLabel"}],
        children=[node("Hp", pos=(0, 1.35, 0),
                       comps=[{"type": "TextLabel3D", "_text": "0", "_color": "#FFFFFF", "_fontSize": 0.55,
                               "_alignment": "center"}],
                       children=[node("Plate", pos=(0, 0, -0.03),
                                      comps=[{"type": "SpriteRenderer", "_color": "#FF0000", "_size": [1.5, 0.7],
                                              "_shape": "rounded"}])])]))


# ---------------------------------------------------------------- road pieces

ROAD_HALF = 3.0
TILE = 10.0


def write_road():
    for name, surface, rail in [("road_tile_a", "#8C97AE", "#E84A4A"), ("road_tile_b", "#7E89A1", "#F4F4F4")]:
        write("templates/road/%s.json" % name, node(
            "Road Tile", children=[
                part("Surface", "box", surface, (2 * ROAD_HALF, 0.3, TILE), (0, -0.15, TILE / 2)),
                part("RailL", "box", rail, (0.25, 0.3, TILE), (-ROAD_HALF - 0.125, 0.05, TILE / 2)),
                part("RailR", "box", rail, (0.25, 0.3, TILE), (ROAD_HALF + 0.125, 0.05, TILE / 2)),
                part("Dash", "box", "#F4F4F4", (0.14, 0.02, 4.0), (0, 0.01, TILE / 2))]))
    write("templates/road/start_line.json", node("Start Line", children=[
        part("Line", "box", "#FFFFFF", (2 * ROAD_HALF, 0.02, 0.4), (0, 0.012, 0)),
        part("Pad", "cylinder", "#2E7CF6AA", (2.2, 0.02, 2.2), (0, 0.015, 0), segments=32)]))
    write("templates/props/tree.json", node("Tree", children=[
        part("Trunk", "cylinder", "#7A5230", (0.35, 1.4, 0.35), (0, 0.7, 0)),
        part("Crown", "cone", "#3FA34D", (2.0, 2.6, 2.0), (0, 2.6, 0)),
        part("Top", "cone", "#5BC26A", (1.4, 1.8, 1.4), (0, 3.6, 0))]))
    write("templates/props/rock.json", node("Rock", children=[
        part("Stone", "sphere", "#9A9CA6", (1.6, 0.9, 1.2), (0, 0.3, 0)),
        part("Pebble", "sphere", "#B0B2BA", (0.7, 0.45, 0.6), (0.9, 0.15, 0.4))]))


# ---------------------------------------------------------------- effects, sound, UI

def write_effects():
    write("templates/fx/kill_effect.json", node(
        "Kill Effect",
        comps=[{"type": "ParticleEffect", "_startColor": "#E0262B", "_count": 16, "_lifetime": 0.9, "_speed": 3.2,
                "_size": 0.1, "_gravity": 12, "_spread": 65, "_playOnEnable": True, "_landOnSpawnPlane": True}],
        children=[node("Splat", comps=[
            {"type": "ParticleEffect", "_startColor": "#B71C1C", "_count": 5, "_lifetime": 1.3, "_speed": 0.8,
             "_size": 0.3, "_gravity": 6, "_spread": 85, "_playOnEnable": True, "_landOnSpawnPlane": True}])]))
    write("templates/fx/sound_effect.json", node(
        "Sound Effect", comps=[{"type": "AudioSource", "_loop": False, "_volume": 0.8, "_playOnAwake": False}]))


def write_ui():
    write("templates/ui/gameplay_ui.json", node(
        "Gameplay UI", comps=[{"type": "Canvas", "_sortOrder": 10}, {"type": "UIMessageController"}]))
    write("templates/ui/message_panel.json", node(
        "Message Panel",
        comps=[{"type": "UIRect", "_size": [470, 520]},
               {"type": "UIImage", "_color": "#FFFFFF", "_shape": "rounded"},
               {"type": "UIMessage", "_message": {"object": "Text"}, "_buttonMessage": {"object": "MessageButton/Caption"},
                "_button": {"object": "MessageButton"}}],
        children=[node("Inner", comps=[{"type": "UIRect", "_size": [-12, -12], "_stretch": True},
                                       {"type": "UIImage", "_color": "#1E2247", "_shape": "rounded"}]),
                  node("Text", pos=(0, 80, 0), comps=[{"type": "UIRect", "_size": [420, 260]},
                                                     {"type": "UIText", "_text": "", "_fontSize": 42,
                                                      "_color": "#FFFFFF", "_alignment": "center"}]),
                  node("MessageButton", pos=(0, -160, 0),
                       comps=[{"type": "UIRect", "_size": [300, 104]},
                              {"type": "UIImage", "_color": "#2ECC71", "_shape": "rounded"},
                              {"type": "UIButton", "_interactable": True}],
                       children=[node("Caption", comps=[{"type": "UIRect", "_size": [0, 0], "_stretch": True},
                                                        {"type": "UIText", "_text": "OK", "_fontSize": 46,
                                                         "_color": "#FFFFFF", "_alignment": "center"}])])]))


def gem_counter():
    # Top right of a 540 x 960 portrait screen.
    return node("Gem Counter Canvas", comps=[{"type": "Canvas", "_sortOrder": 5}], children=[
        node("Gem Counter", pos=(150, 430, 0),
             comps=[{"type": "UIRect", "_size": [200, 72]},
                    {"type": "UIImage", "_color": "#1E224799", "_shape": "rounded", "_blocksPointer": False},
                    {"type": "GemCounter"}],
             children=[node("Gem", pos=(-62, 0, 0), rot=(0, 0, 45),
                            comps=[{"type": "UIRect", "_size": [36, 36]},
                                   {"type": "UIImage", "_color": "#F400FF", "_blocksPointer": False}]),
                       node("Amount", pos=(22, 0, 0), comps=[{"type": "UIRect", "_size": [130, 60]},
                                                            {"type": "UIText", "_text": "0", "_fontSize": 40,
                                                             "_color": "#FFFFFF", "_alignment": "right"}])])])


# ---------------------------------------------------------------- game data and scene

CAMERA_GAME = [0, 7.5, -8.5]
CAMERA_PITCH = 40


def write_scene():
    write("scenes/CoreScene_Demo.json", {"objects": [
        node("Sun", rot=(50, -30, 0), comps=[{"type": "Light", "_color": "#FFF4E0", "_intensity": 1.1}]),
        node("Main Camera", pos=CAMERA_GAME, rot=(CAMERA_PITCH, 0, 0),
             comps=[{"type": "Camera", "_isMain": True, "_fieldOfView": 60, "_near": 0.3, "_far": 500,
                     "_clearColor": "#8ED6FF"}]),
        node("Ground", children=[part("Grass", "box", "#7BC86C", (160, 0.2, 700), (0, -0.12, 300)),
                                 part("Far", "box", "#5FAE55", (400, 0.2, 1200), (0, -0.3, 400))]),
        node("GameCore", comps=[{"type": "GameCore", "_gameData": GAME_DATA}]),
        gem_counter(),
    ]})


def write_all():
    write_controller()
    for key, look in CHARACTERS.items():
        man_template(key, look)
    man_clips()
    write_bosses()
    write_labels()
    write_road()
    write_effects()
    write_ui()
    write_scene()


def check():
    """Writes everything into a temporary folder and names each file of assets/ that differs."""
    global ROOT
    with tempfile.TemporaryDirectory(prefix="throngway-content-") as out:
        ROOT = out
        write_all()
        stale = [path for path in WRITTEN
                 if not os.path.exists(os.path.join(SOURCE, path))
                 or not filecmp.cmp(os.path.join(out, path), os.path.join(SOURCE, path), shallow=False)]
    for path in stale:
        print("assets/%s differs from what tools/make_content.py writes" % path)
    if stale:
        print("run python3 tools/make_content.py and commit the result, or edit the script to match")
        return 1
    print("all %d generated files match tools/make_content.py" % len(WRITTEN))
    return 0


def main():
    if "--check" in sys.argv[1:]:
        return check()
    write_all()
    print("wrote %d files" % len(WRITTEN))
    return 0


if __name__ == "__main__":
    sys.exit(main())

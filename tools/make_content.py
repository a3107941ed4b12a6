#!/usr/bin/env python3
"""Writes the game's data into assets/: the men, the bosses, their clips, the road pieces, gates, traps,
switch zones, the finish, the labels, the effects, the UI, the game data records, the gameplay scene
and the fifteen levels.

The men and bosses are built of many small parts and the levels of many placed pieces, so they are
described here once, as tables, and written out as readable JSON (2-space indent, short arrays kept on
one line). Edit the tables below and run it again:

    python3 tools/make_content.py            # writes into assets/
    python3 tools/make_content.py --plan     # also prints what a careful and a careless player keep

Sounds come from tools/make_sounds.py.
"""

import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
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
    # key: looks, clip style, and the numbers of its BossData.
    "ogre": dict(title="Ogre", skin="#7FA650", cloth="#6B4A2B", trim="#3E2A17", weapon="club", horns="#EDE3C8",
                 style="smash", fight_length=1.4, hit_moment=0.5, hp=3500, damage=2, distance=2.2),
    "golem": dict(title="Stone Golem", skin="#8D8F99", cloth="#5E6070", trim="#3C3E4A", weapon="fists", eyes="#3BE8FF",
                  style="slam", fight_length=1.8, hit_moment=0.55, hp=5200, damage=5, distance=2.4),
    "knight": dict(title="Dark Knight", skin="#3A3D4A", cloth="#23252E", trim="#B33A3A", weapon="sword",
                   eyes="#FF3030", style="slash", fight_length=1.3, hit_moment=0.5, hp=5000, damage=4, distance=2.3),
    "ogre_chief": dict(title="Ogre Chief", skin="#B5553A", cloth="#3F2A5C", trim="#F2C230", weapon="club",
                       horns="#FFF3D6", style="double", fight_length=1.3, hit_moment=0.5, hp=10000, damage=4,
                       distance=2.2, crown=True),
    "king": dict(title="Giant King", skin="#E0B48C", cloth="#6A1B9A", trim="#FFC928", weapon="hammer", crown=True,
                 style="hammer", fight_length=2.0, hit_moment=0.55, hp=13000, damage=9, distance=2.6),
}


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
    hit = L * b["hit_moment"]  # the blow lands here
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
    write("bosses/%s.json" % key, {
        "_bossAnimationIdle": prefix + "idle.json",
        "_bossAnimationRun": prefix + "run.json",
        "_bossAnimationFight": prefix + "fight.json",
        "_bossAnimationDeath": prefix + "death.json",
        "_bossAnimationWin": prefix + "win.json",
        "_fightAnimHitMoment": b["hit_moment"],
        "_fightDistance": b["distance"],
        "_damage": b["damage"],
        "_hp": b["hp"],
    })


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
DRAWN_ROAD_HALF = 4.6
TILE = 10.0


def write_road():
    # The drawn road is wider than the leash's clamp (2.8 m each side): a crowd steered to either side
    # spreads about as far again, and must still stand on the road.
    half = DRAWN_ROAD_HALF
    for name, surface, rail in [("road_tile_a", "#8C97AE", "#E84A4A"), ("road_tile_b", "#7E89A1", "#F4F4F4")]:
        write("templates/road/%s.json" % name, node(
            "Road Tile", children=[
                part("Surface", "box", surface, (2 * half, 0.3, TILE), (0, -0.15, TILE / 2)),
                part("RailL", "box", rail, (0.25, 0.3, TILE), (-half - 0.125, 0.05, TILE / 2)),
                part("RailR", "box", rail, (0.25, 0.3, TILE), (half + 0.125, 0.05, TILE / 2)),
                part("Dash", "box", "#F4F4F4", (0.14, 0.02, 4.0), (0, 0.01, TILE / 2))]))
    write("templates/road/start_line.json", node("Start Line", children=[
        part("Line", "box", "#FFFFFF", (2 * half, 0.02, 0.4), (0, 0.012, 0)),
        part("Pad", "cylinder", "#2E7CF6AA", (2.2, 0.02, 2.2), (0, 0.015, 0), segments=32)]))
    write("templates/props/tree.json", node("Tree", children=[
        part("Trunk", "cylinder", "#7A5230", (0.35, 1.4, 0.35), (0, 0.7, 0)),
        part("Crown", "cone", "#3FA34D", (2.0, 2.6, 2.0), (0, 2.6, 0)),
        part("Top", "cone", "#5BC26A", (1.4, 1.8, 1.4), (0, 3.6, 0))]))
    write("templates/props/rock.json", node("Rock", children=[
        part("Stone", "sphere", "#9A9CA6", (1.6, 0.9, 1.2), (0, 0.3, 0)),
        part("Pebble", "sphere", "#B0B2BA", (0.7, 0.45, 0.6), (0.9, 0.15, 0.4))]))


# ---------------------------------------------------------------- gates, finish, switch zones

def write_gate():
    def leaf(name, x):
        return node(name, pos=(x, 0, 0), children=[
            node("Panel", pos=(0, 1.25, 0), comps=[{"type": "SpriteRenderer", "_color": "#27B6FF", "_size": [2.7, 2.3],
                                                     "_shape": "rounded"}]),
            node("Label", pos=(0, 1.35, -0.04), comps=[{"type": "TextLabel3D", "_text": "+0", "_color": "#FFFFFF",
                                                        "_fontSize": 1.0, "_alignment": "center"}])])
    post = lambda name, x: part(name, "cylinder", "#F4F4F4", (0.22, 2.7, 0.22), (x, 1.35, 0))
    write("templates/gate.json", node(
        "Gate", comps=[{"type": "Gates", "_startValues": [10, 5]}],
        children=[leaf("LeftLeaf", -1.45), leaf("RightLeaf", 1.45),
                  post("PostL", -2.95), post("PostM", 0), post("PostR", 2.95),
                  part("TopBar", "box", "#F4F4F4", (6.1, 0.18, 0.22), (0, 2.7, 0))]))


def write_finish():
    half = DRAWN_ROAD_HALF
    squares = []
    n = 12
    w = 2 * half / n
    for row in range(2):
        for col in range(n):
            color = "#111111" if (row + col) % 2 == 0 else "#FFFFFF"
            squares.append(part("Square%d_%d" % (row, col), "box", color, (w, 0.02, 0.5),
                                (-half + w * (col + 0.5), 0.012, 0.25 + 0.5 * row)))
    write("templates/finish.json", node(
        "Finish", comps=[{"type": "Finish"}],
        children=[node("Checkers", children=squares),
                  part("PostL", "cylinder", "#FFC928", (0.35, 4.2, 0.35), (-half - 0.3, 2.1, 0.5)),
                  part("PostR", "cylinder", "#FFC928", (0.35, 4.2, 0.35), (half + 0.3, 2.1, 0.5)),
                  part("BalloonL", "sphere", "#FF4FA3", (0.7, 0.85, 0.7), (-half - 0.3, 4.6, 0.5)),
                  part("BalloonR", "sphere", "#27B6FF", (0.7, 0.85, 0.7), (half + 0.3, 4.6, 0.5)),
                  part("Banner", "box", "#E84A4A", (2 * half + 0.9, 0.9, 0.15), (0, 3.7, 0.5)),
                  node("Text", pos=(0, 3.7, 0.38), comps=[{"type": "TextLabel3D", "_text": "FINISH", "_color": "#FFFFFF",
                                                           "_fontSize": 0.7, "_alignment": "center"}])]))


SWITCHES = {
    # template key: character index (power = index + 1) and colour
    "green": (1, "#2BBF4F"),
    "purple": (2, "#9A4DFF"),
    "gold": (3, "#F5B800"),
}


def write_switches():
    for key, (index, color) in SWITCHES.items():
        write("templates/switch_%s.json" % key, node(
            "Switch Zone " + key.capitalize(),
            comps=[{"type": "BoxCollider", "_isTrigger": True, "_center": [0, 1, 0], "_size": [2 * ROAD_HALF + 1, 2, 1.4]},
                   {"type": "CharacterSwitchZone", "characterIndex": index, "gameData": GAME_DATA}],
            children=[part("Pad", "box", color + "B0", (2 * ROAD_HALF, 0.04, 1.6), (0, 0.02, 0)),
                      part("PostL", "cylinder", color, (0.25, 2.6, 0.25), (-ROAD_HALF + 0.1, 1.3, 0)),
                      part("PostR", "cylinder", color, (0.25, 2.6, 0.25), (ROAD_HALF - 0.1, 1.3, 0)),
                      part("Bar", "box", color, (2 * ROAD_HALF, 0.5, 0.16), (0, 2.6, 0)),
                      node("Text", pos=(0, 2.6, -0.1), comps=[
                          {"type": "TextLabel3D", "_text": "POWER x%d" % (index + 1), "_color": "#FFFFFF",
                           "_fontSize": 0.42, "_alignment": "center"}]),
                      part("Orb", "sphere", color, (0.5, 0.5, 0.5), (0, 3.2, 0))]))


def write_enemy_crowd():
    write("templates/enemy_crowd.json", node(
        "Enemy Crowd",
        comps=[{"type": "Crowd", "_startCount": 10, "spacingMultiplier": 1.0, "_enemyCharacterIndex": 0,
                "_isPlayerCrowd": False}],
        children=[part("Arena", "cylinder", "#E5393560", (1.0, 0.02, 1.0), (0, 0.014, 0), segments=32),
                  nested("templates/labels/men_count_label.json", pos=(0, 1.8, 0))]))


# ---------------------------------------------------------------- death obstacles

def write_obstacles():
    # Hammer: a pendulum across the road; its head kills only near the bottom of its arc, where it
    # comes down to the men's height.
    pivot_y, arm = 4.4, 3.85
    L = 2.4
    # The head passes the bottom at a quarter and three quarters of the swing: it kills only then.
    write("clips/obstacles/hammer_swing.json", clip("HammerSwing", L, True, [
        track("Pivot", rotation=keys(lambda t: (0, 0, 58 * math.cos(TAU * t / L)), L, 24))],
        events=[{"time": 0.52, "operation": "StartKillProcess"}, {"time": 0.68, "operation": "EndKillProcess"},
                {"time": 1.72, "operation": "StartKillProcess"}, {"time": 1.88, "operation": "EndKillProcess"}]))
    write("templates/obstacles/hammer.json", node(
        "Hammer",
        comps=[{"type": "Animator", "_controller": CONTROLLER},
               {"type": "DeathObstacle", "_zoneSize": [1.4, 2.0, 0.9], "_deathPoint": {"object": "Pivot/Head/DeathPoint"},
                "_clip": "clips/obstacles/hammer_swing.json"}],
        children=[part("PostL", "box", "#5D4037", (0.35, 4.7, 0.35), (-3.5, 2.35, 0)),
                  part("PostR", "box", "#5D4037", (0.35, 4.7, 0.35), (3.5, 2.35, 0)),
                  part("Beam", "box", "#6D4C41", (7.4, 0.35, 0.45), (0, 4.6, 0)),
                  node("Pivot", pos=(0, pivot_y, 0), children=[
                      part("Rod", "cylinder", "#9E9E9E", (0.14, arm, 0.14), (0, -arm / 2, 0)),
                      node("Head", pos=(0, -arm, 0), children=[
                          part("Block", "cylinder", "#D32F2F", (0.9, 1.5, 0.9), rot=(0, 0, 90)),
                          part("CapL", "cylinder", "#424242", (0.95, 0.12, 0.95), (-0.72, 0, 0), rot=(0, 0, 90)),
                          part("CapR", "cylinder", "#424242", (0.95, 0.12, 0.95), (0.72, 0, 0), rot=(0, 0, 90)),
                          node("DeathPoint")])])]))

    # Blade: a spinning saw that slides from one side of the road to the other along a rail.
    L = 3.0
    spin = [[L * i / 12, 0, 0, -120 * i] for i in range(13)]
    write("clips/obstacles/blade_slide.json", clip("BladeSlide", L, True, [
        track("Slider", position=keys(lambda t: (-2.5 * math.cos(TAU * t / L), 0.55, 0), L, 16)),
        track("Slider/Spinner", rotation=spin)]))
    write("templates/obstacles/blade.json", node(
        "Blade",
        comps=[{"type": "Animator", "_controller": CONTROLLER},
               {"type": "DeathObstacle", "_zoneSize": [0.9, 1.6, 0.4], "_deathPoint": {"object": "Slider/DeathPoint"},
                "_clip": "clips/obstacles/blade_slide.json"}],
        children=[part("Rail", "box", "#37474F", (6.6, 0.12, 0.3), (0, 0.06, 0)),
                  part("StopL", "box", "#FFC928", (0.3, 0.5, 0.4), (-3.3, 0.25, 0)),
                  part("StopR", "box", "#FFC928", (0.3, 0.5, 0.4), (3.3, 0.25, 0)),
                  node("Slider", pos=(0, 0.55, 0), children=[
                      node("Spinner", children=[
                          part("Disc", "cylinder", "#CFD8DC", (1.1, 0.06, 1.1), rot=(90, 0, 0), segments=24),
                          part("Tooth0", "box", "#90A4AE", (0.16, 0.16, 0.05), (0, 0.58, 0), rot=(0, 0, 45)),
                          part("Tooth1", "box", "#90A4AE", (0.16, 0.16, 0.05), (0.58, 0, 0), rot=(0, 0, 45)),
                          part("Tooth2", "box", "#90A4AE", (0.16, 0.16, 0.05), (0, -0.58, 0), rot=(0, 0, 45)),
                          part("Tooth3", "box", "#90A4AE", (0.16, 0.16, 0.05), (-0.58, 0, 0), rot=(0, 0, 45)),
                          part("Hub", "cylinder", "#D32F2F", (0.3, 0.12, 0.3), rot=(90, 0, 0))]),
                      node("DeathPoint")])]))

    # Spinning bar: a long bar turning about a post in the middle of the road; each half of it has
    # its own kill zone.
    L = 6.0
    write("clips/obstacles/bar_spin.json", clip("BarSpin", L, True, [
        track("Rotor", rotation=[[0, 0, 0, 0], [L / 3, 0, 120, 0], [2 * L / 3, 0, 240, 0], [L, 0, 360, 0]])]))
    obstacle = lambda point: {"type": "DeathObstacle", "_zoneSize": [0.9, 1.6, 0.9],
                              "_deathPoint": {"object": "Rotor/" + point}, "_clip": "clips/obstacles/bar_spin.json"}
    write("templates/obstacles/spinner.json", node(
        "Spinning Bar",
        comps=[{"type": "Animator", "_controller": CONTROLLER}, obstacle("EndA"), obstacle("EndB")],
        children=[part("Base", "cylinder", "#37474F", (0.9, 0.3, 0.9), (0, 0.15, 0)),
                  node("Rotor", pos=(0, 0.5, 0), children=[
                      part("Hub", "cylinder", "#FFC928", (0.45, 0.55, 0.45)),
                      part("BarA", "box", "#D32F2F", (2.7, 0.2, 0.2), (1.45, 0, 0)),
                      part("BarB", "box", "#F4F4F4", (2.7, 0.2, 0.2), (-1.45, 0, 0)),
                      part("TipA", "sphere", "#424242", (0.3, 0.3, 0.3), (2.8, 0, 0)),
                      part("TipB", "sphere", "#424242", (0.3, 0.3, 0.3), (-2.8, 0, 0)),
                      node("EndA", pos=(1.9, 0, 0)), node("EndB", pos=(-1.9, 0, 0))])]))

    # Spikes: a plate across half the road whose spikes shoot up and sink back; the clip switches
    # the kill process on and off with them.
    L = 2.0
    write("clips/obstacles/spikes_rise.json", clip("SpikesRise", L, True, [
        track("Spikes", position=[[0, 0, -1.2, 0], [0.7, 0, -1.2, 0], [0.78, 0, 0, 0], [0.98, 0, 0, 0],
                                  [1.18, 0, -1.2, 0], [2.0, 0, -1.2, 0]])],
        events=[{"time": 0.77, "operation": "StartKillProcess"}, {"time": 0.97, "operation": "EndKillProcess"}]))
    cones = []
    for ix in range(6):
        for iz in range(3):
            cones.append(part("Spike%d_%d" % (ix, iz), "cone", "#B0BEC5", (0.26, 0.7, 0.26),
                              (-1.2 + 0.48 * ix, 0.35, -0.5 + 0.5 * iz)))
    write("templates/obstacles/spikes.json", node(
        "Spikes",
        comps=[{"type": "Animator", "_controller": CONTROLLER},
               {"type": "DeathObstacle", "_zoneSize": [2.4, 1.4, 1.2], "_deathPoint": {"object": "Spikes/DeathPoint"},
                "_clip": "clips/obstacles/spikes_rise.json"}],
        children=[part("Plate", "box", "#455A64", (2.8, 0.04, 1.6), (0, 0.02, 0)),
                  part("Warning", "box", "#FFC928", (2.9, 0.03, 0.12), (0, 0.02, -0.86)),
                  node("Spikes", pos=(0, -1.2, 0), children=cones + [node("DeathPoint", pos=(0, 0.35, 0))])]))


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

PLAYER_KEYS = ["player_blue", "player_green", "player_purple", "player_gold"]
ENEMY_KEYS = ["enemy_red", "enemy_orange", "enemy_dark"]
BLOOD = ["#E0262B", "#39D353", "#A24BFF", "#FFC21A"]
CAMERA_GAME = [0, 7.5, -8.5]
CAMERA_PITCH = 40


def write_game_data(level_paths):
    men = lambda keys_: ["templates/men/%s.json" % k for k in keys_]
    write(GAME_DATA, {
        "_bossData": "bosses/ogre.json",
        "Pause": "PauseButton",
        "EnemyPowerByIndex": [1, 2, 3, 4, 5, 6, 7, 8],
        "_bloodColors": BLOOD,
        "_manAnimation_Idle": "clips/man_idle.json",
        "_characterPrefabs": men(PLAYER_KEYS),
        "_manAnimation_Run": "clips/man_run.json",
        "_manAnimation_Fight": "clips/man_fight.json",
        "_manAnimation_Win": "clips/man_win.json",
        "_enemyCharacterPrefabs": men(ENEMY_KEYS),
        "_playerManPrefab": men(PLAYER_KEYS)[0],
        "_enemyManPrefab": men(ENEMY_KEYS)[0],
        "_menCountLabelPrefab": "templates/labels/men_count_label.json",
        "_playerCrowdSpeed": 6.5,
        "_manSpeed": 7.5,
        "_manRotSpeed": 2.0,
        "_killReward": 1,
        "_levelPrefabs": level_paths,
        "_cameraGameOffset": CAMERA_GAME,
        "_cameraFightOffset": [0, 10, -10],
        "_cameraSpeed": 4.0,
        "_positiveColor": "#27B6FFC8",
        "_negativeColor": "#FF3B3BC8",
        "_fightDeathDist": 0.2,
        "_metCrowdDist": 3.5,
        "_manFightSpeedModifier": 0.4,
        "_manHitMoment": 0.5,
        "_killEffectPrefab": "templates/fx/kill_effect.json",
        "_soundEffectPrefab": "templates/fx/sound_effect.json",
        "_killFxColorRandomizer": 0.25,
        "_fxLifeDuration": 1.4,
        "_uiPrefab": "templates/ui/gameplay_ui.json",
        "_oneButtonMessage": "templates/ui/message_panel.json",
        "_showMessageDuration": 0.4,
        "_levelStartSFX": "sounds/level_start.wav",
        "_finishSFX": "sounds/finish.wav",
        "_manDeathSFX": "sounds/man_death.wav",
        "_fightStartSFX": "sounds/fight_start.wav",
        "_gatesSFX": "sounds/gate.wav",
        "_buttonSFX": "sounds/button.wav",
    })


def write_scene():
    write("scenes/CoreScene_Demo.json", {"objects": [
        node("Sun", rot=(50, -30, 0), comps=[{"type": "Light", "_color": "#FFF4E0", "_intensity": 1.1}]),
        node("Main Camera", pos=CAMERA_GAME, rot=(CAMERA_PITCH, 0, 0),
             comps=[{"type": "Camera", "_isMain": True, "_fieldOfView": 60, "_near": 0.3, "_far": 500,
                     "_clearColor": "#8ED6FF"}]),
        node("Ground", children=[part("Grass", "box", "#7BC86C", (160, 0.2, 700), (0, -0.12, 300)),
                                 part("Far", "box", "#5FAE55", (400, 0.2, 1200), (0, -0.3, 400))]),
        {"template": "templates/audio_holder.json"},  # the music; made by make_menus.py
        node("GameCore", comps=[{"type": "GameCore", "_gameData": GAME_DATA}]),
        {"template": "templates/ui/pause_ui.json"},  # the pause button and panel; made by make_menus.py
        gem_counter(),
    ]})


# ---------------------------------------------------------------- levels

from level_plan import LEVELS, plan_level  # noqa: E402  (the level tables live beside this tool)


def enemy_arena_scale(count):
    # The crowd stands on its formation slots: about 0.6 m per ring, with 6 more men in each ring.
    rings, total = 0, 1
    while total < count:
        rings += 1
        total += 6 * rings
    d = 2 * (0.6 * rings + 0.5)
    return [d, 1, d]


def level_template(index, spec):
    length = spec["length"]
    scenery = []
    tiles = int(math.ceil((length + 30) / TILE)) + 1
    for i in range(tiles):
        z = -10 + i * TILE
        scenery.append(nested("templates/road/road_tile_%s.json" % ("a" if i % 2 == 0 else "b"), pos=(0, 0, z)))
    scenery.append(nested("templates/road/start_line.json", pos=(0, 0, 0)))
    for i, z in enumerate(range(0, int(length) + 20, 14)):
        side = -1 if i % 2 == 0 else 1
        prop = "tree" if i % 3 != 2 else "rock"
        scenery.append(nested("templates/props/%s.json" % prop, pos=(side * (9.5 + (i * 7) % 5), 0, z + 3)))
        scenery.append(nested("templates/props/tree.json", pos=(-side * (11 + (i * 5) % 4), 0, z + 9)))
    children = [node("Scenery", children=scenery)]
    gate_no = crowd_no = obstacle_no = switch_no = 0
    for item in spec["road"]:
        kind, z = item[0], item[1]
        if kind == "gate":
            gate_no += 1
            children.append(nested("templates/gate.json", name="Gate %d" % gate_no, pos=(0, 0, z),
                                   overrides=[{"type": "Gates", "_startValues": [item[2], item[3]]}]))
        elif kind == "enemy":
            crowd_no += 1
            count, character = item[2], item[3]
            x = item[4] if len(item) > 4 else 0
            children.append(nested("templates/enemy_crowd.json", name="Enemy Crowd %d" % crowd_no, pos=(x, 0, z),
                                   overrides=[{"type": "Crowd", "_startCount": count, "_enemyCharacterIndex": character},
                                              {"path": "Arena", "scale": enemy_arena_scale(count)}]))
        elif kind == "trap":
            obstacle_no += 1
            trap = item[2]
            x = item[3] if len(item) > 3 else 0
            children.append(nested("templates/obstacles/%s.json" % trap, name="%s %d" % (trap.capitalize(), obstacle_no),
                                   pos=(x, 0, z)))
        elif kind == "switch":
            switch_no += 1
            children.append(nested("templates/switch_%s.json" % item[2], name="Switch Zone %d" % switch_no,
                                   pos=(0, 0, z)))
        elif kind == "boss":
            key = item[2]
            children.append(nested("templates/bosses/%s.json" % key, name="Boss", pos=(0, 0, z), rot=(0, 180, 0)))
            children.append(part("Arena", "cylinder", "#5E35B1", (8, 0.03, 8), (0, 0.016, z - 1), segments=40))
        elif kind == "finish":
            children.append(nested("templates/finish.json", name="Finish", pos=(0, 0, z)))
        else:
            raise ValueError(kind)
    return node("Level %02d %s" % (index + 1, spec["title"]), comps=[{"type": "Level"}], children=children)


def main():
    write_controller()
    for key, look in CHARACTERS.items():
        man_template(key, look)
    man_clips()
    write_bosses()
    write_labels()
    write_road()
    write_gate()
    write_finish()
    write_switches()
    write_enemy_crowd()
    write_obstacles()
    write_effects()
    write_ui()
    paths = []
    for i, spec in enumerate(LEVELS):
        path = "levels/level_%02d.json" % (i + 1)
        write(path, level_template(i, spec))
        paths.append(path)
    write_game_data(paths)
    write_scene()
    print("wrote %d files" % len(WRITTEN))
    if "--plan" in sys.argv:
        for i, spec in enumerate(LEVELS):
            print("L%02d %-22s %s" % (i + 1, spec["title"], plan_level(spec, BOSSES)))


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    main()

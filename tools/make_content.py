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


def nested(template, name=None, pos=None, rot=None, scale=None, overrides=None, comps=None):
    n = {"template": template}
    if name is not None:
        n["name"] = name
    _pose(n, pos, rot, scale)
    if comps:
        n["components"] = comps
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
    "enemy_red": dict(shirt="#E53935", pants="#7B1F1F", hat="bandana", trim="#9E1414", scale=1.0),
    "enemy_orange": dict(shirt="#FF8F1F", pants="#8C4A0C", hat="horns", trim="#9E9E9E", scale=1.05),
    "enemy_dark": dict(shirt="#3B3B4F", pants="#1F1F2A", hat="spikes", trim="#26262F", scale=1.1, skin="#A9A9BC",
                       pads=True),
}


def hat_parts(kind, color, trim):
    # Every hat's front edge stays above the brows (about 5 cm over the head's centre), so that the
    # face decal reads whole: helmets sit high, as domes over the crown.
    if kind == "cap":
        return [part("Cap", "cylinder", color, (0.215, 0.07, 0.215), (0, 0.085, 0)),
                part("Visor", "box", color, (0.15, 0.02, 0.09), (0, 0.058, 0.1))]
    if kind == "band":
        return [part("Band", "cylinder", color, (0.196, 0.035, 0.196), (0, 0.068, 0)),
                part("Knot", "sphere", trim, (0.05, 0.05, 0.05), (0, 0.068, -0.098))]
    if kind == "helmet":
        return [part("Helmet", "sphere", color, (0.22, 0.15, 0.22), (0, 0.092, -0.005)),
                part("Crest", "box", trim, (0.03, 0.07, 0.2), (0, 0.175, -0.01))]
    if kind == "crown":
        spikes = [part("Point%d" % i, "cone", trim, (0.04, 0.07, 0.04),
                       (0.075 * math.cos(i * TAU / 5), 0.175, 0.075 * math.sin(i * TAU / 5))) for i in range(5)]
        return [part("Crown", "cylinder", color, (0.17, 0.07, 0.17), (0, 0.115, 0))] + spikes
    if kind == "bandana":
        return [part("Bandana", "sphere", color, (0.215, 0.12, 0.215), (0, 0.082, -0.005)),
                part("Tail", "box", trim, (0.04, 0.1, 0.03), (0.03, 0.032, -0.11), rot=(20, 0, 15))]
    if kind == "horns":
        return [part("Helmet", "sphere", trim, (0.225, 0.15, 0.225), (0, 0.098, 0)),
                part("HornL", "cone", "#F3EBD8", (0.05, 0.13, 0.05), (-0.11, 0.153, 0), rot=(0, 0, 35)),
                part("HornR", "cone", "#F3EBD8", (0.05, 0.13, 0.05), (0.11, 0.153, 0), rot=(0, 0, -35))]
    if kind == "spikes":
        return [part("Helmet", "sphere", trim, (0.228, 0.17, 0.228), (0, 0.1, -0.005))] + [
            part("Spike%d" % i, "cone", "#55556A", (0.035, 0.08, 0.035), (x, 0.2, z))
            for i, (x, z) in enumerate([(0, 0.04), (0, -0.04), (0, -0.1)])]
    raise ValueError(kind)


# The expressions each side's men can wear, the first one worn from the start. Face meshes are named
# Face_<Set>_<Expression>: the renderer draws them as a decal on the front of the head, with blend
# shape 0 a blink and 1 the mouth open.
PLAYER_FACES = ["Usual", "Happy", "Angry", "Surprised", "Sad"]
ENEMY_FACES = ["Evil", "Angry", "Surprised", "Sad", "Happy"]


def face_set(key):
    return key.split("_")[-1].capitalize()


def face_meshes(key):
    faces = ENEMY_FACES if key.startswith("enemy") else PLAYER_FACES
    return ["Face_%s_%s" % (face_set(key), f) for f in faces]


def head_comps(key):
    # The head is a bone that the clips turn, so the face rides on it: the picker sits on the head,
    # whose direct children include the face decal it looks for.
    return [{"type": "FacePicker", "_faceMeshes": face_meshes(key)}, {"type": "FaceMood"}]


def face_decal(key):
    return node("FaceDecal", comps=[{"type": "DeformableMeshRenderer", "_sharedMesh": face_meshes(key)[0],
                                     "_color": "#FFFFFF", "_blendShapeCount": 2}])


def man_template(key, look):
    skin = look.get("skin", SKIN)
    shirt, pants, trim = look["shirt"], look["pants"], look["trim"]
    # The skull is not named Face…: the picker takes the first child so named as its face.
    # The skull is a "head": a sphere smooth enough that the face decal lies on it, not off it.
    head = [part("Skull", "head", skin, (0.2, 0.2, 0.2)), face_decal(key)]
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
    hips += [node("Head", pos=(0, 0.4, 0), comps=head_comps(key), children=head), arm("L"), arm("R"), leg("L"),
             leg("R")]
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
        # Wide enough for three digits, the largest crowd; the number is outlined where it is drawn.
        children=[node("Bubble", comps=[{"type": "SpriteRenderer", "_color": "#E53935", "_size": [1.1, 0.62],
                                         "_shape": "rounded"}]),
                  node("Count", pos=(0, 0, 0.02), comps=[{"type": "TextLabel3D", "_text": "0", "_color": "#FFFFFF",
                                                          "_fontSize": 0.44, "_alignment": "center"}])]))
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


def ui_rect(size, anchor=None, stretch=False):
    rect = {"type": "UIRect", "_size": list(size)}
    if stretch:
        rect["_stretch"] = True
    if anchor is not None:
        rect["_anchor"] = list(anchor)
    return rect


def ui_image(color, shape="rect", radius=None, blocks=True):
    image = {"type": "UIImage", "_color": color, "_shape": shape}
    if radius is not None:
        image["_cornerRadius"] = radius
    if not blocks:
        image["_blocksPointer"] = False
    return image


def ui_text(text, size, color="#FFFFFF", align="center", auto_fit=False, max_lines=None, outline=None,
            shadow=None, effect=None):
    label = {"type": "UIText", "_text": text, "_fontSize": size, "_color": color, "_alignment": align}
    if auto_fit:
        label["_autoFit"] = True
    if max_lines is not None:
        label["_maxLines"] = max_lines
    if outline is not None:
        label["_outline"] = outline
    if shadow is not None:
        label["_shadow"] = list(shadow)
    if effect is not None:
        label["_effectColor"] = effect
    return label


# The message card fills the middle third of a 540 x 960 screen: its text in two lines at most above
# one big pill-shaped button. The colour tags of the messages are yellow and magenta, so the card is
# a deep blue that both read on.
CARD = (480, 330)
BUTTON = (300, 100)


def write_ui():
    write("templates/ui/gameplay_ui.json", node(
        "Gameplay UI", comps=[{"type": "Canvas", "_sortOrder": 10}, {"type": "UIMessageController"}]))
    write("templates/ui/message_panel.json", node(
        "Message Panel",
        comps=[ui_rect(CARD), ui_image("#5B6CFF", "rounded", 44),
               {"type": "UIMessage", "_message": {"object": "Text"}, "_buttonMessage": {"object": "MessageButton/Caption"},
                "_button": {"object": "MessageButton"}}],
        children=[node("Inner", comps=[ui_rect((-14, -14), stretch=True), ui_image("#1C2150", "rounded", 37)]),
                  node("Text", pos=(0, 62, 0), comps=[ui_rect((440, 150)),
                                                     ui_text("", 44, auto_fit=True, max_lines=2, shadow=(0, -3),
                                                             effect="#0A0C2480")]),
                  node("ButtonLip", pos=(0, -101, 0), comps=[ui_rect(BUTTON), ui_image("#17964F", "rounded", 50,
                                                                                        blocks=False)]),
                  node("MessageButton", pos=(0, -95, 0),
                       comps=[ui_rect(BUTTON), ui_image("#2ECC71", "rounded", 50), {"type": "UIButton", "_interactable": True}],
                       children=[node("Caption", comps=[ui_rect((-24, -8), stretch=True),
                                                        ui_text("OK", 46, auto_fit=True, shadow=(0, -3),
                                                                effect="#0B5A2C99")])])]))


def gem_counter():
    # A pill in the top-right corner, clear of the notch: its top edge 52 px below the screen's.
    return node("Gem Counter Canvas", comps=[{"type": "Canvas", "_sortOrder": 5}], children=[
        node("Gem Counter", pos=(-116, -84, 0),
             comps=[ui_rect((196, 64), anchor=(1, 1)), ui_image("#1E224799", "rounded", 32, blocks=False),
                    {"type": "GemCounter"}],
             children=[node("Gem", pos=(-66, 0, 0), rot=(0, 0, 45),
                            comps=[ui_rect((34, 34)), ui_image("#F400FF", "rounded", 6, blocks=False)],
                            children=[node("Shine", pos=(-5, 5, 0), comps=[ui_rect((12, 12)),
                                                                           ui_image("#FFB8FF", "rounded", 3,
                                                                                    blocks=False)])]),
                       node("Amount", pos=(22, 0, 0), comps=[ui_rect((124, 56)),
                                                            ui_text("0", 40, align="right", auto_fit=True,
                                                                    outline=3, effect="#0A0C24CC")])])])


# ---------------------------------------------------------------- the free-roam plaza

FREEROAM_CONTROLLER = "animation/freeroam_controller.json"
BARRIER_CONTROLLER = "animation/barrier_controller.json"
SPARRING_CONTROLLER = "animation/sparring_controller.json"
SPARRING_MAN = "templates/men/enemy_red_sparring.json"
HERO_SCALE = 1.7


def write_freeroam_animation():
    # A jump: knees tucked, arms thrown up, a slight lean back.
    L = 0.4
    write("clips/man_jump.json", clip("ManJump", L, True, [
        track("Hips", rotation=const((-6, 0, 0), L), position=const((0, HIP_Y, 0), L)),
        track("Hips/Head", rotation=const((-10, 0, 0), L)),
        track("Hips/LegL", rotation=keys(lambda t: (-50 - 6 * math.sin(TAU * t / L), 0, -4), L, 4)),
        track("Hips/LegR", rotation=keys(lambda t: (-20 + 6 * math.sin(TAU * t / L), 0, 4), L, 4)),
        track("Hips/ArmL", rotation=keys(lambda t: (-150, 0, -20 - 8 * math.sin(TAU * t / L)), L, 4)),
        track("Hips/ArmR", rotation=keys(lambda t: (-150, 0, 20 + 8 * math.sin(TAU * t / L)), L, 4)),
    ]))
    # Walk and run share the run clip, the walk at a slower pace; the mover's smoothed axes and its
    # walk-to-run blend pick the state.
    still = [{"parameter": "Vert", "mode": "less", "threshold": 0.1},
             {"parameter": "Vert", "mode": "greater", "threshold": -0.1},
             {"parameter": "Hor", "mode": "less", "threshold": 0.1},
             {"parameter": "Hor", "mode": "greater", "threshold": -0.1}]
    moving = [[{"parameter": p, "mode": m, "threshold": t}] for p in ("Vert", "Hor")
              for m, t in (("greater", 0.1), ("less", -0.1))]
    landed = {"parameter": "IsJump", "mode": "ifNot"}
    transitions = [{"from": "Any", "to": "Jump", "conditions": [{"parameter": "IsJump", "mode": "if"}],
                    "canTransitionToSelf": False},
                   {"from": "Jump", "to": "Idle", "conditions": [landed]}]
    transitions += [{"from": "Idle", "to": "Walk", "conditions": c} for c in moving]
    transitions += [{"from": "Walk", "to": "Run", "conditions": [{"parameter": "State", "mode": "greater",
                                                                  "threshold": 0.5}]},
                    {"from": "Run", "to": "Walk", "conditions": [{"parameter": "State", "mode": "less",
                                                                  "threshold": 0.5}]},
                    {"from": "Walk", "to": "Idle", "conditions": still},
                    {"from": "Run", "to": "Idle", "conditions": still}]
    write(FREEROAM_CONTROLLER, {
        "parameters": [{"name": "Hor", "type": "float"}, {"name": "Vert", "type": "float"},
                       {"name": "State", "type": "float"}, {"name": "IsJump", "type": "bool"}],
        "states": [{"name": "Idle", "clip": "clips/man_idle.json"},
                   {"name": "Walk", "clip": "clips/man_run.json", "speed": 0.55},
                   {"name": "Run", "clip": "clips/man_run.json"},
                   {"name": "Jump", "clip": "clips/man_jump.json"}],
        "defaultState": "Idle",
        "transitions": transitions,
    })
    # The sparring ring's men: the unit's one overridable state, and the ring's bools on top of it. The
    # first man spars while "Fight" is set and cheers once someone has left the ring ("Walk").
    write(SPARRING_CONTROLLER, {
        "parameters": [{"name": "Play", "type": "trigger"}, {"name": "Fight", "type": "bool"},
                       {"name": "Walk", "type": "bool"}],
        "states": [{"name": "Action", "clip": "Action"}, {"name": "Spar", "clip": "clips/man_fight.json"},
                   {"name": "Cheer", "clip": "clips/man_win.json"}],
        "defaultState": "Action",
        "transitions": [{"from": "Any", "to": "Action", "conditions": [{"parameter": "Play", "mode": "if"}],
                         "canTransitionToSelf": False},
                        {"from": "Action", "to": "Spar", "conditions": [{"parameter": "Fight", "mode": "if"}]},
                        {"from": "Cheer", "to": "Spar", "conditions": [{"parameter": "Fight", "mode": "if"}]},
                        {"from": "Spar", "to": "Cheer", "conditions": [{"parameter": "Fight", "mode": "ifNot"},
                                                                      {"parameter": "Walk", "mode": "if"}]}],
    })
    write(SPARRING_MAN, nested("templates/men/enemy_red.json", name="Man Enemy Red Sparring",
                               overrides=[{"type": "Animator", "_controller": SPARRING_CONTROLLER}]))
    # The plaza's barrier: held down by the animator lock until the pressure plate forces "Open".
    write("clips/barrier_closed.json", clip("BarrierClosed", 1.0, True, [
        track("Arm", rotation=const((0, 0, 0), 1.0))]))
    write("clips/barrier_open.json", clip("BarrierOpen", 1.2, False, [
        track("Arm", rotation=keys(lambda t: (0, 0, 80 * (3 * (t / 1.2) ** 2 - 2 * (t / 1.2) ** 3)), 1.2, 6))]))
    write(BARRIER_CONTROLLER, {
        "parameters": [{"name": "Open", "type": "trigger"}, {"name": "Reset", "type": "trigger"}],
        "states": [{"name": "Closed", "clip": "clips/barrier_closed.json"},
                   {"name": "Open", "clip": "clips/barrier_open.json"}],
        "defaultState": "Closed",
        "transitions": [{"from": "Any", "to": "Open", "conditions": [{"parameter": "Open", "mode": "if"}],
                         "canTransitionToSelf": False},
                        {"from": "Any", "to": "Closed", "conditions": [{"parameter": "Reset", "mode": "if"}],
                         "canTransitionToSelf": False}],
    })


def solid(name, color, size, pos, rot=None, shape="box"):
    """A static block that the character stands on or bumps into."""
    return node(name, pos=pos, rot=rot, comps=[mesh(shape, color, size),
                                             {"type": "BoxCollider", "_size": list(size)}])


def spinning_gem(name, pos, speed=90):
    return nested(GEM_PROP, name=name, pos=pos,
                  overrides=None if speed == 90 else [{"type": "RotationScript", "rotationSpeed": speed}])


GEM_PROP = "templates/props/spinning_gem.json"


def write_gem_prop():
    # A gem that turns about its own up axis: for the plaza, and for the road or the reward message.
    write(GEM_PROP, node("Spinning Gem", comps=[
        mesh("gem", "#F400FF", (0.35, 0.5, 0.35)),
        {"type": "RotationScript", "rotationAxis": 1, "rotationSpeed": 90}]))


def freeroam_hero(pos):
    # The hero's body is the blue man; the mover finds the animator on it. Capsule and speeds suit a
    # man scaled up to about 1.5 m.
    return node("Hero", pos=pos, comps=[
        {"type": "CharacterController", "_center": [0, 0.78, 0], "_radius": 0.32, "_height": 1.56,
         "_stepOffset": 0.35, "_skinWidth": 0.03},
        {"type": "MovePlayerInput"},
        {"type": "CharacterMover", "m_WalkSpeed": 1.8, "m_RunSpeed": 5.0, "m_RotateSpeed": 360, "m_Space": 1,
         "m_JumpHeight": 3.6, "m_LookWeight": [1, 0.3, 0.7, 1]}],
        children=[nested("templates/men/player_blue.json", name="Body", scale=HERO_SCALE,
                         overrides=[{"type": "Animator", "_controller": FREEROAM_CONTROLLER}])])


# The onlookers on the steps: (man, face, animation), left and right of each step from the bottom,
# all facing the plaza. Animation 0 idles, 3 cheers.
ONLOOKERS = [("player_gold", "Usual", 0), ("enemy_red", "Angry", 0),
              ("enemy_orange", "Surprised", 0), ("player_purple", "Sad", 0),
              ("player_green", "Happy", 3), ("enemy_dark", "Evil", 0)]


def onlookers():
    men = []
    for i, (man, face, animation) in enumerate(ONLOOKERS):
        step, side = i // 2, -1 if i % 2 == 0 else 1
        x = side * (1.3 if step == 1 else 0.85)  # staggered, so that each row sees past the one below
        men.append(nested("templates/men/%s.json" % man, name="Onlooker %d" % (i + 1),
                          pos=(x, 0.25 * (step + 1), 6.5 + step), rot=(0, 180, 0), scale=HERO_SCALE,
                          comps=[{"type": "Onlooker", "_gameData": GAME_DATA, "_animation": animation,
                                  "_face": face}]))
    # One more in the plaza, a little aside from the hero's way, greeting him.
    men.append(nested("templates/men/player_blue.json", name="Greeter", pos=(-0.7, 0, -2.0), rot=(0, 180, 0),
                      scale=HERO_SCALE, comps=[{"type": "Onlooker", "_gameData": GAME_DATA, "_face": "Happy"}]))
    return node("Onlookers", children=men)


def write_freeroam_scene():
    stone, light_stone, wood = "#C9D3DD", "#E3E9EF", "#B07A45"
    objects = [
        node("Sun", rot=(50, -30, 0), comps=[{"type": "Light", "_color": "#FFF4E0", "_intensity": 1.1}]),
        # The camera comes before the hero, so that the hero's input reader finds it as the main camera.
        node("Main Camera", pos=(0, 3, -12), comps=[
            {"type": "Camera", "_isMain": True, "_fieldOfView": 60, "_near": 0.1, "_far": 300,
             "_clearColor": "#8ED6FF"},
            {"type": "ThirdPersonCamera", "m_SensitivityX": 0.1, "m_SensitivityY": 0.1, "m_Zoom": 0.6,
             "m_MinAngle": 0, "m_MaxAngle": 50, "m_Offset": 1.5, "m_CameraSpeed": 90}]),
        node("Grass", children=[part("Far", "box", "#5FAE55", (200, 0.2, 200), (0, -0.3, 0))]),
        solid("Plaza", light_stone, (40, 0.2, 40), (0, -0.1, 0)),
        node("Walls", children=[
            solid("North Wall", stone, (40, 2, 0.6), (0, 1, 20)),
            solid("South Wall", stone, (40, 2, 0.6), (0, 1, -20)),
            solid("East Wall", stone, (0.6, 2, 40), (20, 1, 0)),
            solid("West Wall", stone, (0.6, 2, 40), (-20, 1, 0)),
            solid("Low Wall", stone, (6, 0.9, 0.4), (-8, 0.45, 8))]),
        # Four steps of 0.25 m up to a terrace a metre high: each is within the character's step offset.
        node("Steps", children=[solid("Step %d" % (i + 1), stone if i % 2 == 0 else light_stone,
                                      (4, 0.25 * (i + 1), 1), (0, 0.125 * (i + 1), 6.5 + i)) for i in range(4)]
             + [solid("Terrace", stone, (4, 1.0, 4), (0, 0.5, 12))]),
        # Men watching from the sides of the steps, each wearing his own expression; the middle stays
        # free for the climb.
        onlookers(),
        # A ledge too high to step on: it takes a jump.
        solid("Ledge", "#9FB4C7", (3, 0.7, 4), (9.5, 0.35, -2.5)),
        # A ramp of 20 degrees up to a high platform.
        node("Ramp", children=[solid("Slope", "#A7C4A0", (3, 0.3, 6), (-9, 0.9, 2), rot=(-20, 0, 0)),
                               solid("Platform", "#A7C4A0", (3, 2.07, 3), (-9, 1.035, 6.2))]),
        node("Props", children=[
            solid("Crate 1", wood, (1, 1, 1), (4, 0.5, 3)),
            solid("Crate 2", wood, (1, 1, 1), (4.6, 0.5, 4.2), rot=(0, 25, 0)),
            solid("Crate 3", wood, (0.8, 0.8, 0.8), (4.3, 1.4, 3.5), rot=(0, 10, 0)),
            solid("Bench", wood, (2.2, 0.45, 0.6), (-4, 0.225, -6)),
            nested("templates/props/tree.json", name="Tree 1", pos=(-15, 0, 15)),
            nested("templates/props/tree.json", name="Tree 2", pos=(15, 0, 15)),
            nested("templates/props/tree.json", name="Tree 3", pos=(15, 0, -15)),
            nested("templates/props/rock.json", name="Rock", pos=(-15, 0, -14))]),
        # A pulsing blob on a plinth: blend shape 0 inflates it.
        node("Blob Plinth", pos=(6, 0, -10), children=[
            solid("Plinth", stone, (1.4, 0.6, 1.4), (0, 0.3, 0)),
            node("Prop_Blob", pos=(0, 1.1, 0), comps=[
                {"type": "DeformableMeshRenderer", "_sharedMesh": "Prop_Blob", "_color": "#7CE0C3",
                 "_blendShapeCount": 1},
                {"type": "BlendShapeAnimator", "blendShapeIndex": 0, "maxBlendShapeValue": 100,
                 "animationSpeed": 0.8}])]),
        node("Gems", children=[spinning_gem("Gem %d" % (i + 1), (-1.5 + i, 1.6, 12)) for i in range(4)]
             + [spinning_gem("Gem Ledge", (9.5, 1.4, -2.5), 120), spinning_gem("Gem Platform", (-9, 2.7, 6.2), 120)]),
        # A sparring ring: a trigger zone around three standing men. Their crowd is inside from the start,
        # so its first man spars; anyone leaving the ring makes him cheer.
        node("Sparring Ring", pos=(-8, 0, -10), comps=[
            {"type": "BoxCollider", "_isTrigger": True, "_size": [5, 2, 5], "_center": [0, 1, 0]},
            {"type": "TriggerZone", "boolParameterName": "Fight", "walkBool": "Walk"}], children=[
            part("Mat", "cylinder", "#E5393560", (5, 0.02, 5), (0, 0.012, 0), segments=32),
            node("Sparring Crowd", comps=[  # facing the plaza
                {"type": "Crowd", "_startCount": 3, "spacingMultiplier": 1, "_enemyCharacterIndex": 0,
                 "_isPlayerCrowd": False},
                {"type": "StandingCrowd", "_gameData": GAME_DATA, "_manPrefab": SPARRING_MAN}])]),
        # The animator lock holds the barrier down until the hero steps on the plate in front of it.
        node("Animator Lock", comps=[{"type": "AnimatorAutoDisabler", "initialDelay": 2}]),
        node("Barrier", pos=(0, 0, -14), comps=[{"type": "Animator", "_controller": BARRIER_CONTROLLER}], children=[
            part("Post", "box", "#555A66", (0.3, 1.2, 0.3), (-2, 0.6, 0)),
            node("Arm", pos=(-2, 1.1, 0), children=[part("Bar", "box", "#E53935", (4, 0.15, 0.15), (2, 0, 0))])]),
        node("Pressure Plate", pos=(0, 0, -11.5), comps=[
            mesh("box", "#F5B800", (1.6, 0.05, 1.6)),
            {"type": "BoxCollider", "_isTrigger": True, "_size": [1.6, 1, 1.6], "_center": [0, 0.5, 0]},
            {"type": "AnimatorLockRelease", "triggerNames": ["Open"]}]),
        freeroam_hero((0, 0, -6)),
    ]
    write("scenes/FreeRoam.json", {"objects": objects})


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
        {"template": "templates/audio_holder.json"},  # the music; made by make_menus.py
        node("GameCore", comps=[{"type": "GameCore", "_gameData": GAME_DATA}]),
        {"template": "templates/ui/pause_ui.json"},  # the pause button and panel; made by make_menus.py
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
    write_freeroam_animation()
    write_gem_prop()
    write_freeroam_scene()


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

#!/usr/bin/env python3
"""Generates the splash, the main menu, the level button, the pause panel and the audio holder into
assets/: one place for the menus' palette and layout (540 x 960, positions from the screen's centre,
y up), so a restyle is one run.

    python3 tools/make_menus.py [ASSETS_DIR]
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
A = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "assets")

NAVY = "#1E2247"; WHITE = "#FFFFFF"; SKY = "#5BC0F8"; RIM = "#1E22474D"
GREEN = "#2ECC71"; ORANGE = "#FF9F1C"; BLUE = "#3A86FF"; RED = "#FF4D6D"; PURPLE = "#A24BFF"
GOLD = "#FFC21A"; GREY = "#9FA8BD"; CURTAIN = "#0A0F2AB3"

def rect(w, h, stretch=False):
    c = {"type": "UIRect", "_size": [w, h]}
    if stretch: c["_stretch"] = True
    return c
def image(color, shape="rounded", blocks=None):
    c = {"type": "UIImage", "_color": color, "_shape": shape}
    if blocks is not None: c["_blocksPointer"] = blocks
    return c
def text(t, size, color=WHITE, align=None):
    c = {"type": "UIText", "_text": t, "_fontSize": size, "_color": color}
    if align: c["_alignment"] = align
    return c
def obj(name, pos=None, components=(), children=(), active=None):
    o = {"name": name}
    if active is not None: o["active"] = active
    if pos is not None: o["position"] = [pos[0], pos[1], 0]
    if components: o["components"] = list(components)
    if children: o["children"] = list(children)
    return o
def bind(op, arg=None, target=""):
    b = {"target": {"object": target}, "operation": op}
    if arg is not None: b["argument"] = arg
    return b

def button(name, pos, w, h, color, caption, font, ops, shape="rounded", interactable=True, caption_color=WHITE):
    """A pressable with a darker rim at its bottom edge, a face and a caption."""
    return obj(name, pos, [rect(w, h), image(RIM, shape),
                           {"type": "UIButton", "_interactable": interactable, "_onClick": ops}],
               [obj("Face", (0, 4), [rect(0, -8, True), image(color, shape)]),
                obj("Caption", (0, 4), [rect(0, -8, True), text(caption, font, caption_color, "center")])])

def man(name, x, y, color):
    return obj(name, (x, y), [rect(30, 64)], [
        obj("Body", (0, -10), [rect(30, 40), image(color, "rounded", False)]),
        obj("Head", (0, 22), [rect(26, 26), image("#FFD9B3", "circle", False)])])

def crowd(name, y, count, width=640, speed=90, colors=(BLUE, BLUE, BLUE, "#1B6EF3")):
    men = [man("Man %d" % (i + 1), -width / 2 + (i + 0.5) * width / count, 0, colors[i % len(colors)])
           for i in range(count)]
    return obj(name, (0, y), [rect(width, 70), {"type": "MarchingCrowd", "_speed": speed, "_width": width}], men)

def clouds():
    return obj("Clouds", None, [], [
        obj("Cloud 1", (-190, 360), [rect(220, 220), image("#FFFFFF2E", "circle", False)]),
        obj("Cloud 2", (210, 250), [rect(300, 300), image("#FFFFFF24", "circle", False)]),
        obj("Cloud 3", (-230, -260), [rect(260, 260), image("#FFFFFF1F", "circle", False)]),
        obj("Cloud 4", (230, -420), [rect(340, 340), image("#FFFFFF1A", "circle", False)])])

def road(y):
    return obj("Road", (0, y), [rect(540, 44), image("#DDE6F2", "rect", False)], [
        obj("Rail", (0, -26), [rect(540, 8), image("#E94B4B", "rect", False)])])

def title(y, size=64):
    return obj("Title", (0, y), [rect(520, 100)], [
        obj("Shadow", (3, -5), [rect(0, 0, True), text("THRONGWAY", size, NAVY, "center")]),
        obj("Text", None, [rect(0, 0, True), text("THRONGWAY", size, WHITE, "center")])])

# ------------------------------------------------------------ splash
splash = {"objects": [
    {"template": "templates/audio_holder.json"},
    obj("Splash", None, [{"type": "Canvas", "_sortOrder": 0}, image(SKY, "rect", False), {"type": "Splash_start"}], [
        clouds(),
        obj("Ground", (0, -330), [rect(540, 300), image("#7BC86C", "rect", False)]),
        road(-170),
        title(120, 66),
        obj("Tagline", (0, 40), [rect(520, 50), text("Run, grow and win!", 32, NAVY, "center")]),
        crowd("Crowd", -130, 10, speed=140, colors=(BLUE, GREEN, PURPLE, GOLD)),
    ])]}

# ------------------------------------------------------------ main menu
def level_button(i):
    x = (-150, 0, 150)[i % 3]
    y = 262 - 132 * (i // 3)
    return {"template": "templates/ui/level_button.json", "name": "Level %d" % (i + 1), "position": [x, y, 0],
            "overrides": [{"type": "UIButton", "_onClick": [bind("LvlSelection", i)]},
                          {"path": "Number", "type": "UIText", "_text": str(i + 1)}]}

main_panel = obj("Main Panel", None, [rect(0, 0, True)], [
    title(300),
    obj("Tagline", (0, 228), [rect(520, 50), text("Run, grow and win!", 30, NAVY, "center")]),
    road(100),
    crowd("Crowd", 136, 9, colors=(BLUE, GREEN, PURPLE, GOLD)),
    button("PlayButton", (0, -10), 320, 112, GREEN, "PLAY", 58, [bind("StartBtn")]),
    button("SoundOffButton", (0, -140), 260, 80, BLUE, "SOUND: ON", 32, [bind("Sound_Off")]),
    button("SoundOnButton", (0, -140), 260, 80, GREY, "SOUND: OFF", 32, [bind("Sound_On")]),
    button("InfoButton", (-170, -250), 150, 80, PURPLE, "INFO", 32, [bind("info_btn")]),
    button("RateButton", (0, -250), 150, 80, GOLD, "RATE", 32, [bind("Rate_pnl"), bind("Rateus")], caption_color=NAVY),
    button("ExitButton", (170, -250), 150, 80, RED, "EXIT", 32, [bind("Exit_Pnl")]),
    button("PrivacyButton", (0, -350), 300, 60, "#FFFFFF59", "Privacy policy", 26, [bind("Privacypolicy")],
           caption_color=NAVY),
])
# The sound-off button shows while the sound is on; the menu sets the pair from the store when it opens.
main_panel["children"][6]["active"] = False

level_panel = obj("Level Panel", None, [rect(0, 0, True)], [
    obj("Title", (0, 370), [rect(520, 70), text("SELECT LEVEL", 50, WHITE, "center")]),
    obj("Grid", None, [], [level_button(i) for i in range(15)]),
    button("LevelBackButton", (0, -390), 240, 80, PURPLE, "BACK", 34, [bind("Lvl_back")]),
], active=False)

exit_panel = obj("Exit Panel", None, [rect(0, 0, True), image(CURTAIN, "rect")], [
    obj("Card", (0, 0), [rect(460, 400), image(WHITE)], [
        obj("Title", (0, 110), [rect(420, 60), text("Leaving already?", 40, NAVY, "center")]),
        obj("Text", (0, 45), [rect(420, 50), text("Your progress is saved.", 28, "#5A6282", "center")]),
        button("ExitYesButton", (-105, -100), 180, 90, RED, "YES", 38, [bind("Exit_Yes")]),
        button("ExitNoButton", (105, -100), 180, 90, GREEN, "NO", 38, [bind("Exit_No")]),
        button("ExitCrossButton", (196, 166), 76, 76, RED, "X", 36, [bind("Set_pnl_Cross")], shape="circle"),
    ]),
], active=False)

info_panel = obj("Info Panel", None, [rect(0, 0, True)], [
    obj("Title", (0, 370), [rect(520, 70), text("HOW TO PLAY", 50, WHITE, "center")]),
    obj("Card", (0, 120), [rect(480, 380), image(WHITE)], [
        obj("Text", (0, 0), [rect(440, 350), text(
            "Drag left and right\nto steer your crowd.\n<#27B6FF>Blue gates</color> add men,\n"
            "<#FF3B3B>red gates</color> take them.\nDodge the traps, beat\nthe enemy crowds and\n"
            "the boss, and win <#F400FF>gems</color>!", 31, NAVY, "center")]),
    ]),
    button("ShareButton", (-120, -160), 230, 80, PURPLE, "SHARE", 32, [bind("Share")]),
    button("MoreGamesButton", (120, -160), 230, 80, BLUE, "MORE GAMES", 27, [bind("Moregames")]),
    button("InfoBackButton", (0, -270), 240, 80, PURPLE, "BACK", 34, [bind("Info_back")]),
], active=False)
# The way into the free-roam scene; it hides itself in a build without that scene.
free_roam = button("FreeRoamButton", (0, -380), 300, 80, GREEN, "FREE ROAM", 32,
                   [bind("Open", target="Info Panel/FreeRoamButton")])
free_roam["components"].append({"type": "SceneButton", "_scene": "FreeRoam"})
info_panel["children"].append(free_roam)

load_panel = obj("Load Panel", None, [rect(0, 0, True), image(SKY, "rect")], [
    clouds(),
    obj("Text", (0, 80), [rect(520, 80), text("LOADING...", 56, WHITE, "center")]),
    road(-70),
    crowd("Crowd", -30, 8, speed=220, colors=(BLUE, GREEN, PURPLE, GOLD)),
], active=False)

menu_ui = obj("Main Menu UI", None, [
    {"type": "Canvas", "_sortOrder": 0}, image(SKY, "rect", False),
    {"type": "Main_start",
     "Main_Pnl": {"object": "Main Panel"}, "Lvl_Pnl": {"object": "Level Panel"}, "Ext_Pnl": {"object": "Exit Panel"},
     "Info_pnl": {"object": "Info Panel"}, "Load_pnl": {"object": "Load Panel"},
     "SoundOn": {"object": "Main Panel/SoundOnButton"}, "SoundOff": {"object": "Main Panel/SoundOffButton"},
     "LvlsARY": [{"object": "Level Panel/Grid/Level %d" % (i + 1)} for i in range(15)],
     "_privacyPolicyLink": "https://throngway.example/privacy",
     "_rateUsLink": "https://throngway.example/rate"}],
    [clouds(), main_panel, level_panel, info_panel, exit_panel, load_panel])

main_menu = {"objects": [{"template": "templates/audio_holder.json"}, {"template": "templates/ui/main_menu.json"}]}

level_btn = obj("Level Button", None, [rect(112, 112), image(RIM),
                                       {"type": "UIButton", "_interactable": False},
                                       {"type": "LevelButtonFace", "_face": {"object": "Face"},
                                        "_number": {"object": "Number"}, "_lock": {"object": "Lock"},
                                        "_unlockedColor": ORANGE, "_lockedColor": GREY}],
                [obj("Face", (0, 4), [rect(0, -8, True), image(GREY)]),
                 obj("Number", (0, 8), [rect(0, 0, True), text("1", 52, WHITE, "center")]),
                 obj("Lock", (36, -34), [rect(34, 40)], [
                     obj("Shackle", (0, 8), [rect(26, 26), image(NAVY, "circle", False)]),
                     obj("Hole", (0, 8), [rect(14, 14), image(GREY, "circle", False)]),
                     obj("Body", (0, -6), [rect(34, 24), image(NAVY, "rounded", False)])])])

# ------------------------------------------------------------ pause
pause_panel = obj("Pause Panel", None, [rect(0, 0, True), image(CURTAIN, "rect")], [
    obj("Card", (0, 0), [rect(440, 600), image(WHITE)], [
        obj("Title", (0, 220), [rect(400, 80), text("PAUSED", 56, NAVY, "center")]),
        button("ContinueButton", (0, 100), 300, 100, GREEN, "CONTINUE", 44, [bind("Continue")]),
        obj("Music Label", (0, 10), [rect(400, 40), text("MUSIC", 26, "#5A6282", "center")]),
        obj("Music Buttons", (0, -70), [rect(400, 100), {"type": "MusicButtons"}], [
            button("PrevMusicButton", (-110, 0), 88, 88, BLUE, "<", 40, [bind("PrevMusic", target="Pause Panel/Card/Music Buttons")], shape="circle"),
            button("MusicPauseButton", (0, 0), 88, 88, BLUE, "||", 36, [bind("MusicPause", target="Pause Panel/Card/Music Buttons")], shape="circle"),
            button("NextMusicButton", (110, 0), 88, 88, BLUE, ">", 40, [bind("NextMusic", target="Pause Panel/Card/Music Buttons")], shape="circle"),
        ]),
        button("HomeButton", (0, -205), 300, 90, RED, "QUIT", 40, [bind("Home")]),
    ]),
], active=False)

pause_btn = obj("PauseButton", (-205, 385), [rect(84, 84), image("#1E224799", "circle"),
                                               {"type": "UIButton", "_interactable": True}], [
    obj("Bar L", (-10, 0), [rect(12, 36), image(WHITE, "rounded", False)]),
    obj("Bar R", (10, 0), [rect(12, 36), image(WHITE, "rounded", False)])])

pause_ui = obj("Pause UI", None, [{"type": "Canvas", "_sortOrder": 20},
                                  {"type": "GameManager", "Pause_Panel": {"object": "Pause Panel"},
                                   "gameData": "game_data.json"}],
               [pause_btn, pause_panel])

holder = obj("Audio Holder", None, [{"type": "DonotDestroy", "Audio": {"object": "Audio"}}, {"type": "SoundSwitch"}], [
    obj("Audio", None, [{"type": "AudioSource", "_loop": True, "_volume": 0.45, "_playOnAwake": True},
                        {"type": "BGMusic", "audclips": ["sounds/music_road.wav", "sounds/music_rush.wav",
                                                         "sounds/music_boss.wav"],
                         "audsource": {"object": "Audio"}}])])

# ------------------------------------------------------------ writing
def compact(v, indent=0):
    one = json.dumps(v, ensure_ascii=False)
    if len(one) + indent <= 116:
        return one
    pad = " " * (indent + 2)
    if isinstance(v, dict):
        items = [pad + json.dumps(k) + ": " + compact(x, indent + 2) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + compact(x, indent + 2) for x in v) + "\n" + " " * indent + "]"
    return one

def write(path, v):
    with open(os.path.join(A, path), "w") as f:
        f.write(compact(v) + "\n")

write("scenes/Splash.json", splash)
write("scenes/Main_Menu.json", main_menu)
write("templates/ui/main_menu.json", menu_ui)
write("templates/ui/level_button.json", level_btn)
write("templates/ui/pause_ui.json", pause_ui)
write("templates/audio_holder.json", holder)

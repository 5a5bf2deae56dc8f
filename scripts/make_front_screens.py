#!/usr/bin/env python3
"""Writes the front-end screens that come before play:

    content/scenes/selection.json            the mode panel and one level panel per mode
    content/scenes/tractor_store.json        the tractor store with its turntable
    content/scenes/shared/settings_panel.json the settings panel the main menu opens

The level panels get one button per level of the gameplay scene's level groups, so run
this again whenever make_levels.py changes how many levels a mode has. The store shows
the tractors of make_avatars.py.

    python3 scripts/make_front_screens.py
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_avatars  # noqa: E402  (the tractors' looks)
import out_root  # noqa: E402

ROOT = out_root.ROOT
SCENES = os.path.join(ROOT, "content", "scenes")

# ---------------------------------------------------------------- colours

BG = "#2f5a2a"
BAND = "#28502a"
PANEL = "#1b2e1a"
PANEL_EDGE = "#3d6b34"
CREAM = "#f2e6b0"
WHITE = "#ffffff"
GOLD = "#f2c318"
GREEN_BTN = "#3a7d2c"
BLUE_BTN = "#2f6fb0"
RED_BTN = "#a8322a"
GREY_BTN = "#55624f"
SHADE = [0, 0, 0, 0.62]
LOCKED_TILE = "#34432f"
OVERLAY = "#101a10"
PROMO = "#9a5317"
MORE_GAMES_URL = "https://furrow.example.org/games?from=modes"
# The height of the controls along the bottom of the selection screens: clear of the
# simple banner that stays up at the bottom centre from the main menu on.
BOTTOM_ROW = 104

MODES = [
    # title, line under it, card colour (deep enough for the cream line to read on it)
    ("WHEAT FARM", "Plough, sow and cut the wheat", "#84601e"),
    ("SUNFLOWER FARM", "Grow sunflowers for market", "#7a620f"),
    ("MAIZE FARM", "Maize, seeds and deliveries", "#536e20"),
    ("OPEN FARM", "Roam the farm freely", "#386d7d"),
]
UNLOCK_KEYS = ["TotalLevelsUnlockedMode1", "TotalLevelsUnlockedMode2", "TotalLevelsUnlockedMode3",
               "TotalLevelsUnlockedMode4"]

# Store stats on the bars' 0..100 scale, in the order of make_avatars.TRACTORS.
STATS = [dict(speed=55, brakes=60, sensitivity=70),
         dict(speed=70, brakes=75, sensitivity=65),
         dict(speed=90, brakes=70, sensitivity=85),
         dict(speed=60, brakes=95, sensitivity=75)]


# ---------------------------------------------------------------- helpers

def rect(amin, amax=None, size=(0, 0), offset=(0, 0), pivot=(0.5, 0.5)):
    amax = amax or amin
    return {"type": "UiRect", "fields": {"anchorMin": list(amin), "anchorMax": list(amax), "size": list(size),
                                         "offset": list(offset), "pivot": list(pivot)}}


def fill():
    return rect((0, 0), (1, 1))


def screen():
    """The whole screen, under a notch too: for backdrops and shading, never for controls."""
    r = fill()
    r["fields"]["fillsScreen"] = True
    return r


def image(color, sprite=None, catches=None):
    f = {"color": color}
    if sprite:
        f["sprite"] = sprite
    if catches is not None:
        f["catchesTouches"] = catches
    return {"type": "Image", "fields": f}


def text(value, size=28, color=WHITE):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": color}}


def node(name, components=None, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def call(target, op, arg=None):
    c = {"target": target, "call": op}
    if arg is not None:
        c["arg"] = arg
    return c


def label(value, size=30, color=WHITE, name="Label"):
    return node(name, [fill(), text(value, size, color)])


def button(name, r, color, caption, calls, size=30, children=None, active=None, caption_color=WHITE):
    return node(name, [r, image(color), {"type": "Button", "fields": {"onClick": calls}}],
                [label(caption, size, caption_color)] + (children or []), active)


def back_action(calls):
    return {"type": "BackAction", "fields": {"onBack": calls}}


def frame(name, color, width=6, active=None):
    """A border of four strips around the parent."""
    w = width
    return node(name, [fill()], [
        node("Top", [rect((0, 1), (1, 1), (0, w), (0, 0), (0.5, 1)), image(color, catches=False)]),
        node("Bottom", [rect((0, 0), (1, 0), (0, w), (0, 0), (0.5, 0)), image(color, catches=False)]),
        node("Left", [rect((0, 0), (0, 1), (w, 0), (0, 0), (0, 0.5)), image(color, catches=False)]),
        node("Right", [rect((1, 0), (1, 1), (w, 0), (0, 0), (1, 0.5)), image(color, catches=False)]),
    ], active)


def analytics(start=None, destroy=None):
    """The scene's analytics listener; screens name its operations in their own hooks."""
    fields = {}
    if start:
        fields["start"] = [call("Analytics", "AnalyticsListener." + start)]
    if destroy:
        fields["onDestroy"] = [call("Analytics", "AnalyticsListener." + destroy)]
    comps = [{"type": "OnEvent", "fields": fields}] if fields else []
    return node("Analytics", comps + [{"type": "AnalyticsListener", "fields": {}}])


def on_show(opened, closed):
    """Tells the analytics listener when this object is shown and hidden."""
    return {"type": "OnEvent", "fields": {"onEnable": [call("Analytics", "AnalyticsListener." + opened)],
                                          "onDisable": [call("Analytics", "AnalyticsListener." + closed)]}}


def canvas_root(name, children, sort=0):
    fields = {"sortOrder": sort} if sort else {}
    return node(name, [{"type": "Canvas", "fields": fields}, fill()], children)


def backdrop():
    """The field: a green ground with darker furrows across it."""
    bands = [node(f"Furrow {i}", [rect((0, y), (1, y), (0, 26)), image(BAND, catches=False)])
             for i, y in enumerate((0.12, 0.3, 0.48, 0.66, 0.84))]
    return node("Background", [screen(), image(BG)], bands)


def coin_bar(prefix, handler, cls):
    """The balance at the top right, with a button that opens the free-coins offer."""
    return node("CoinBar", [rect((1, 1), (1, 1), (250, 64), (-24, -22), (1, 1)), image(PANEL)], [
        node("CoinIcon", [rect((0, 0.5), (0, 0.5), (44, 44), (34, 0)), image(GOLD, "coin", catches=False)]),
        node("CoinsText", [rect((0, 0), (1, 1), (-120, 0), (-4, 0)), text("0", 34, CREAM)]),
        button("FreeCoinsButton", rect((1, 0.5), (1, 0.5), (52, 52), (-32, 0)), GREEN_BTN, "+",
               [call(handler, f"{cls}.HandleFreeCoinsPanel", True)], 40),
    ])


def back_button(calls):
    return button("BackButton", rect((0, 1), (0, 1), (150, 64), (24, -22), (0, 1)), GREY_BTN, "◀ BACK", calls, 28)


# A screen's title sits below the top banner (50 units high) that may show on every screen
# from the main menu on.
TITLE_OFFSET = -92


def title(value, y=1, offset=TITLE_OFFSET, size=52):
    return node("Title", [rect((0.5, y), (0.5, y), (900, 70), (0, offset)), text(value, size, CREAM)])


def loading_panel(name, with_title=True):
    kids = []
    if with_title:
        kids.append(node("Title", [rect((0.5, 0.62), (0.5, 0.62), (900, 110)), text("furrow", 80, "#9fd37a")]))
    kids += [
        node("LoadingSlider", [rect((0.5, 0.36), (0.5, 0.36), (760, 26)), image("#2b2b2b"),
                               {"type": "Slider", "fields": {"minValue": 0, "maxValue": 100, "value": 0,
                                                             "interactable": False}}]),
        node("LoadingText", [rect((0.5, 0.27), (0.5, 0.27), (760, 50)), text("LOADING....0%", 32)]),
    ]
    # Back does nothing while a scene loads.
    return node(name, [screen(), image(OVERLAY), back_action([])], kids, active=False)


def advert_hooks():
    """The hooks that a panel around which adverts hang carries; they leave the adverts alone."""
    return [{"type": "ShowInterstiitialAtPanel"}, {"type": "ShowHideMreact"}]


def promotion_card(path, url, r):
    """A small card that opens the address in its binding in the browser."""
    return node(path.rsplit("/", 1)[1], [r, image(PROMO),
                                         {"type": "Button", "fields": {"onClick": [
                                             call(path, "CrossPromotions.Call_CrossPromotion", url)]}},
                                         {"type": "CrossPromotions"}], [
        node("Title", [rect((0.5, 1), (0.5, 1), (220, 34), (0, -22)), text("MORE GAMES", 26, WHITE)]),
        node("Label", [rect((0.5, 0), (0.5, 0), (220, 24), (0, 16)), text("more farms to play", 17, CREAM)]),
    ])


def free_coins_panel(handler, cls, reward):
    close = [call(handler, f"{cls}.HandleFreeCoinsPanel", False)]
    return node("FreeCoinsPanel", [screen(), image(SHADE), back_action(close)] + advert_hooks(), [
        node("Dialog", [rect((0.5, 0.5), (0.5, 0.5), (620, 360)), image(PANEL)], [
            frame("Edge", PANEL_EDGE, 4),
            node("Title", [rect((0.5, 1), (0.5, 1), (560, 70), (0, -60)), text("FREE COINS", 46, GOLD)]),
            node("Message", [rect((0.5, 0.5), (0.5, 0.5), (560, 60), (0, 20)),
                             text(f"Watch a video and get {reward} coins", 28, CREAM)]),
            button("WatchButton", rect((0.5, 0), (0.5, 0), (300, 74), (0, 120)), GREEN_BTN, "▶ WATCH",
                   [call(handler, f"{cls}.ShowCoinsRewardVideo")], 32),
            button("CloseButton", rect((1, 1), (1, 1), (56, 56), (-16, -16), (1, 1)), RED_BTN, "X", close, 30),
        ]),
    ], active=False)


def level_count(mode):
    path = os.path.join(SCENES, "gameplay", f"levels_mode{mode}.json")
    if not os.path.exists(path):
        return 0
    with open(path, encoding="utf-8") as f:
        return len(json.load(f)["objects"])


# ---------------------------------------------------------------- selection scene

CARD_W, CARD_H = 270, 330
LEVEL_W, LEVEL_H, LEVEL_GAP = 190, 160, 24
VISIBLE_COLUMNS = 4


def mode_card(i, handler):
    n = i + 1
    name, line, color = MODES[i]
    x = (i - 1.5) * (CARD_W + 36)
    return node(f"Mode{n}Button", [rect((0.5, 0.5), (0.5, 0.5), (CARD_W, CARD_H), (x, -10)), image(color),
                                   {"type": "Button", "fields": {"onClick": [
                                       call(handler, "ModeSelection_Handler.SelectMode", n)]}}], [
        node("Field", [rect((0.5, 1), (0.5, 1), (CARD_W - 40, 150), (0, -100)), image("#00000033", catches=False)],
             [node(f"Row {k}", [rect((0.5, 0.5), (0.5, 0.5), (CARD_W - 70, 14), (0, 45 - 30 * k)),
                                image("#00000040", catches=False)]) for k in range(4)]),
        node("Number", [rect((0.5, 1), (0.5, 1), (CARD_W, 90), (0, -100)), text(str(n), 84, WHITE)]),
        node("Name", [rect((0.5, 0), (0.5, 0), (CARD_W - 10, 50), (0, 118)), text(name, 30, WHITE)]),
        node("Line", [rect((0.5, 0), (0.5, 0), (CARD_W - 20, 40), (0, 70)), text(line, 19, CREAM)]),
        frame("Flair", GOLD, 8, active=False),
        node("Lock", [fill(), image(SHADE, catches=False)], [
            node("Shackle", [rect((0.5, 0.5), (0.5, 0.5), (56, 50), (0, 102)), image("#d7d7d7", "disc",
                                                                                  catches=False)]),
            node("Hole", [rect((0.5, 0.5), (0.5, 0.5), (32, 30), (0, 100)), image("#3a3a3a", "disc",
                                                                               catches=False)]),
            node("Body", [rect((0.5, 0.5), (0.5, 0.5), (84, 64), (0, 60)), image("#d7d7d7", catches=False)]),
            node("Text", [rect((0.5, 0), (0.5, 0), (CARD_W - 40, 40), (0, 26)), image(RED_BTN, catches=False)],
                 [label("LOCKED", 24, WHITE)]),
        ], active=False),
    ])


def level_button(mode, index, panel_path, columns):
    if columns > VISIBLE_COLUMNS:
        # A scrolling grid reads page by page: two rows of VISIBLE_COLUMNS, then the next page.
        page, at = divmod(index, 2 * VISIBLE_COLUMNS)
        row, col = at // VISIBLE_COLUMNS, page * VISIBLE_COLUMNS + at % VISIBLE_COLUMNS
    else:
        row, col = index // columns, index % columns
    x = col * (LEVEL_W + LEVEL_GAP)
    y = -row * (LEVEL_H + LEVEL_GAP)
    return node(f"Level {index + 1}", [
        rect((0, 1), (0, 1), (LEVEL_W, LEVEL_H), (x, y), (0, 1)), image("#4f8a3c"), text(str(index + 1), 64),
        {"type": "Button", "fields": {"onClick": [call(panel_path, "LevelSelection.selectLevel", index)]}}], [
        # By position: lock, highlight, (spacer), first-locked mark. The lock is opaque: a
        # locked level shows its lock and no number.
        node("Lock", [fill(), image(LOCKED_TILE, catches=False)], [
            node("Shackle", [rect((0.5, 0.5), (0.5, 0.5), (40, 38), (0, 22)), image("#d7d7d7", "disc",
                                                                                 catches=False)]),
            node("Hole", [rect((0.5, 0.5), (0.5, 0.5), (22, 20), (0, 21)), image("#3a3a3a", "disc",
                                                                              catches=False)]),
            node("Body", [rect((0.5, 0.5), (0.5, 0.5), (60, 46), (0, -6)), image("#d7d7d7", catches=False)]),
        ], active=False),
        frame("Highlight", GOLD, 7, active=False),
        node("Spacer", [rect((0.5, 0), (0.5, 0), (LEVEL_W, 34), (0, 22))]),
        node("NextMark", [rect((0.5, 1), (0.5, 1), (110, 32), (0, -4), (0.5, 1)), image(GOLD, catches=False)],
             [label("NEXT", 22, "#2a2a2a")], active=False),
    ])


def level_panel(mode, count):
    n = mode + 1
    path = f"Canvas/Mode{n}Levels"
    columns = max(1, math.ceil(count / 2))
    scrolls = columns > VISIBLE_COLUMNS
    view_w = min(columns, VISIBLE_COLUMNS) * (LEVEL_W + LEVEL_GAP) - LEVEL_GAP
    # A scrolling grid is whole pages wide.
    used = math.ceil(count / (2 * VISIBLE_COLUMNS)) * VISIBLE_COLUMNS if scrolls else columns
    content_w = used * (LEVEL_W + LEVEL_GAP) - LEVEL_GAP
    grid_h = 2 * LEVEL_H + LEVEL_GAP
    buttons = [level_button(n, i, path, columns) for i in range(count)]
    view_components = [rect((0.5, 0.5), (0.5, 0.5), (view_w, grid_h), (0, -14)),
                       {"type": "ScrollView", "fields": {"content": f"{path}/Grid/Content"}}]
    if scrolls:
        view_components.append({"type": "ScrollRectScript", "fields": {}})
    kids = [
        back_button([call(path, "LevelSelection.BackBtn")]),
        title(MODES[mode][0]),
        node("Subtitle", [rect((0.5, 1), (0.5, 1), (900, 40), (0, TITLE_OFFSET - 54)),
                          text("Choose a level", 26, CREAM)]),
        node("Grid", view_components, [
            node("Content", [rect((0, 1), (0, 1), (content_w, grid_h), (0, 0), (0, 1))], buttons)]),
    ]
    if scrolls:
        def arrow(name, glyph, side, hold, let_go):
            return node(name, [rect((side, 0.5), (side, 0.5), (64, 120), ((-1 if side == 0 else 1) * 52, -14)),
                               image(GREY_BTN), {"type": "HoldButton", "fields": {
                                   "onPress": [call(f"{path}/Grid", f"ScrollRectScript.{hold}")],
                                   "onRelease": [call(f"{path}/Grid", f"ScrollRectScript.{let_go}")]}}],
                        [label(glyph, 40)])
        kids.append(node("Arrows", [rect((0.5, 0.5), (0.5, 0.5), (view_w, grid_h), (0, -14))], [
            arrow("ScrollLeft", "◀", 0, "RightUp", "RightDown"),
            arrow("ScrollRight", "▶", 1, "LeftUp", "LeftDown")]))
    kids.append(button("UnlockByVideo", rect((0.5, 0), (0.5, 0), (420, 70), (0, BOTTOM_ROW)), BLUE_BTN,
                       "▶ UNLOCK NEXT LEVEL", [call(path, "LevelSelection.WatchVideoToUnlockLevel")], 28))
    kids.append(loading_panel("LoadingPanel"))
    return node(f"Mode{n}Levels", [fill(), on_show("LevelSelectionOpen", "LevelSelectionClose"),
                                   {"type": "LevelSelection", "fields": {
        "levelSelection": path,
        "ModeSelectionPanel": "Canvas/ModeSelectionPanel",
        "levelsParent": f"{path}/Grid/Content",
        "UnlockedLevelsPref": UNLOCK_KEYS[mode],
        "isLoading": True,
        "LoadingSlider": f"{path}/LoadingPanel/LoadingSlider",
        "loading_Text": f"{path}/LoadingPanel/LoadingText",
        "loadingPanel": f"{path}/LoadingPanel",
        "unlockLevelWatchVideoBtn": f"{path}/UnlockByVideo"}},
        back_action([call(path, "LevelSelection.BackBtn")])], kids, active=False)


def selection_scene():
    handler = "ModeSelection"
    counts = [level_count(1), level_count(2), level_count(3), level_count(4)]
    mode_panel = node("ModeSelectionPanel", [fill(), on_show("ModeSelectionOpen", "ModeSelectionClose"),
                                             back_action([call(handler, "ModeSelection_Handler.BackBtn")])], [
        back_button([call(handler, "ModeSelection_Handler.BackBtn")]),
        title("CHOOSE A MODE"),
        node("Cards", [fill()], [mode_card(i, handler) for i in range(4)]),
        node("SelectModeHint", [rect((0.5, 0), (0.5, 0), (700, 60), (0, BOTTOM_ROW)), image(PANEL, catches=False)],
             [label("TAP A MODE TO SEE ITS LEVELS", 26, CREAM)]),
        button("UnlockModeByVideo", rect((0.5, 0), (0.5, 0), (460, 70), (0, BOTTOM_ROW)), BLUE_BTN,
               "▶ WATCH A VIDEO TO UNLOCK", [call(handler, "ModeSelection_Handler.WatchVideoToUnlockMode")], 28,
               active=False),
        promotion_card("Canvas/ModeSelectionPanel/MoreGamesCard", MORE_GAMES_URL,
                       rect((1, 0), (1, 0), (236, 70), (-24, BOTTOM_ROW), (1, 0.5))),
    ])
    dummy = node("DummyLoadingPanel", [screen(), image(OVERLAY), back_action([])], [
        node("Title", [rect((0.5, 0.62), (0.5, 0.62), (900, 110)), text("furrow", 80, "#9fd37a")]),
        node("LoadingSlider", [rect((0.5, 0.36), (0.5, 0.36), (760, 26)), image("#2b2b2b"),
                               {"type": "Slider", "fields": {"minValue": 0, "maxValue": 100, "value": 0,
                                                             "interactable": False}}]),
        node("LoadingText", [rect((0.5, 0.27), (0.5, 0.27), (760, 50)), text("LOADING....0%", 32)]),
    ], active=False)
    canvas = canvas_root("Canvas", [
        backdrop(),
        mode_panel,
    ] + [level_panel(m, counts[m]) for m in range(4)] + [
        coin_bar("Canvas", handler, "ModeSelection_Handler"),
        free_coins_panel(handler, "ModeSelection_Handler", 200),
        dummy,
    ])
    handler_obj = node(handler, [{"type": "ModeSelection_Handler", "fields": {
        "totalModesUnlockedAtStart": 3,
        "AllModesLevelSelections": [f"Canvas/Mode{n}Levels" for n in range(1, 5)],
        "AllModesFlairs": [f"Canvas/ModeSelectionPanel/Cards/Mode{n}Button/Flair" for n in range(1, 5)],
        "AllModesLocks": [f"Canvas/ModeSelectionPanel/Cards/Mode{n}Button/Lock" for n in range(1, 5)],
        "ModeSelectionPanel": "Canvas/ModeSelectionPanel",
        "freeCoinsPanel": "Canvas/FreeCoinsPanel",
        "unlockCurrentModeWatchVideoBtn": "Canvas/ModeSelectionPanel/UnlockModeByVideo",
        "selectModeBtn": "Canvas/ModeSelectionPanel/SelectModeHint",
        "UserCoinsText": "Canvas/CoinBar/CoinsText",
        "dummy_Loading_Slider": "Canvas/DummyLoadingPanel/LoadingSlider",
        "dummy_Loading_Text": "Canvas/DummyLoadingPanel/LoadingText",
        "dummyLoadingPanel": "Canvas/DummyLoadingPanel"}}])
    # The listener goes last: a scene's objects are destroyed in order, and the level
    # panel on show when the store loads still reports its closing to it.
    return {"objects": [{"include": "scenes/shared/save_warning.json"},
                        {"include": "scenes/shared/services.json"},
                        handler_obj, canvas, analytics()]}


# ---------------------------------------------------------------- tractor store

STAND = [-2.6, 0, 0]


def display_model(t, index):
    """A tractor's look without its physics, turning on the stand."""
    built = make_avatars.tractor(t, index)
    # Turning on the stand is no drive: the wheels kick up no dust here.
    keep = [c for c in built["children"] if c["name"] not in ("FarmerDriving", "CenterOfMass", "DustLeft", "DustRight")]
    return {"name": f"Model {t['name'].split()[-1]}", "active": index == 0,
            "components": [{"type": "Tween", "fields": {
                "id": "1", "kind": "Rotate", "from": [0, 150, 0], "to": [0, 510, 0], "duration": 12,
                "loops": -1, "ease": "Linear"}}],
            "children": keep}


def store_world():
    mesh = make_avatars.mesh
    obj = make_avatars.obj
    ground = obj("Ground", [0, -0.05, 0], components=[{"type": "Mesh", "fields": {
        "shape": "Box", "size": [120, 0.1, 120], "color": "#5d8f3e"}}])
    rows = [obj(f"Field Row {k}", [0, 0.02, 14 + k * 2.2], components=[{"type": "Mesh", "fields": {
        "shape": "Box", "size": [60, 0.12, 0.9], "color": "#7a5a32", "castsShadow": False}}]) for k in range(7)]
    stand = obj("Stand", STAND, children=[
        mesh("Base", "Cylinder", [7.4, 0.3, 7.4], "#5a5a5a", [0, 0.15, 0]),
        mesh("Top", "Cylinder", [7.0, 0.12, 7.0], "#8c8c8c", [0, 0.34, 0]),
        mesh("Ring", "Cylinder", [7.6, 0.08, 7.6], GOLD, [0, 0.06, 0]),
    ])
    models = obj("Turntable", [STAND[0], 0.4, STAND[2]],
                 children=[display_model(t, i) for i, t in enumerate(make_avatars.TRACTORS)])
    barn = obj("Barn", [-4, 0, 18], children=[
        mesh("Walls", "Box", [10, 6, 6], "#9b2d20", [0, 3, 0]),
        mesh("Roof", "Box", [10.6, 0.4, 4.2], "#3a3a3a", [0, 6.8, -1.3], [35, 0, 0]),
        mesh("Roof Back", "Box", [10.6, 0.4, 4.2], "#3a3a3a", [0, 6.8, 1.3], [-35, 0, 0]),
        mesh("Door", "Box", [3.6, 4.2, 0.1], "#f0e6d0", [0, 2.1, -3.02]),
    ])
    trees = [obj(f"Tree {k}", [x, 0, z], children=[
        mesh("Trunk", "Cylinder", [0.5, 2.4, 0.5], "#6b4a2b", [0, 1.2, 0]),
        mesh("Crown", "Sphere", [3.2, 3.2, 3.2], "#2f6b2a", [0, 3.6, 0])])
        for k, (x, z) in enumerate(((-16, 16), (9, 20), (14, 12), (-20, 6), (20, 26)))]
    camera = obj("MainCamera", [0, 3.1, -10.5], [11, 0, 0], components=[
        {"type": "Camera", "fields": {"fieldOfView": 50, "nearClip": 0.3, "farClip": 200}}])
    sun = obj("Sun", [0, 10, 0], [50, -35, 0], components=[
        {"type": "DirectionalLight", "fields": {"color": "#fff4e0", "intensity": 0.95, "ambient": 0.45}}])
    return [ground, obj("Field", children=rows), stand, models, barn, obj("Trees", children=trees), camera, sun]


def stat_row(name, caption, y):
    return node(name, [rect((0, 1), (1, 1), (-40, 60), (0, y), (0.5, 1))], [
        node("Caption", [rect((0, 0.5), (0, 0.5), (140, 40), (14, 0), (0, 0.5)), text(caption, 22, CREAM)]),
        node("Bar", [rect((0, 0.5), (0, 0.5), (170, 20), (160, 0), (0, 0.5)), image("#2b2b2b"),
                     {"type": "Slider", "fields": {"minValue": 0, "maxValue": 100, "value": 0,
                                                   "interactable": False}}]),
        node("Percentage", [rect((1, 0.5), (1, 0.5), (100, 40), (-14, 0), (1, 0.5)), text("0 %", 24)]),
    ])


# The side panel of details and buttons along the store's right edge: its width and its
# gap to the screen's edge.
STORE_SIDE_WIDTH = 470
STORE_SIDE_GAP = 20


def store_title():
    """The title centred over the turntable, clear of the side panel on any screen width."""
    left_of_panel = -(STORE_SIDE_WIDTH + STORE_SIDE_GAP) / 2
    return node("Title", [rect((0.5, 1), (0.5, 1), (520, 70), (left_of_panel, TITLE_OFFSET)),
                          text("TRACTOR STORE", 52, CREAM)])


def store_scene():
    handler = "Store"
    h = "SelectionStoreHandler"
    side = "Canvas/StorePanel/Side"
    side_panel = node("Side", [rect((1, 0), (1, 1), (STORE_SIDE_WIDTH, -124), (-STORE_SIDE_GAP, -40), (1, 0.5)), image([0.1, 0.18, 0.1, 0.95])], [
        frame("Edge", PANEL_EDGE, 3),
        node("Heading", [rect((0.5, 1), (0.5, 1), (420, 50), (0, -40)), text("TRACTOR DETAILS", 30, GOLD)]),
        stat_row("Speed", "SPEED", -80),
        stat_row("Brakes", "BRAKES", -145),
        stat_row("Sensitivity", "HANDLING", -210),
        node("PriceTag", [rect((0.5, 1), (0.5, 1), (300, 64), (0, -320)), image(PANEL)], [
            node("CoinIcon", [rect((0, 0.5), (0, 0.5), (40, 40), (36, 0)), image(GOLD, "coin", catches=False)]),
            node("Cost", [rect((0, 0), (1, 1), (-70, 0), (24, 0)), text("0", 34, GOLD)]),
        ], active=False),
        button("BuyButton", rect((0.5, 0), (0.5, 0), (400, 72), (0, 196)), GREEN_BTN, "BUY",
               [call(handler, f"{h}.buyProduct")], 34, active=False),
        button("SelectButton", rect((0.5, 0), (0.5, 0), (400, 84), (0, 196)), GREEN_BTN, "SELECT",
               [call(handler, f"{h}.selectedPlayer")], 38, active=False),
        button("UnlockByVideo", rect((0.5, 0), (0.5, 0), (400, 60), (0, 116)), BLUE_BTN, "▶ VIDEO: UNLOCK THIS TRACTOR",
               [call(handler, f"{h}.WatchVideoToUnlockCurrentPlayer")], 24, active=False),
        button("UnlockNextByVideo", rect((0.5, 0), (0.5, 0), (400, 52), (0, 50)), "#2a5580",
               "▶ VIDEO: UNLOCK THE NEXT TRACTOR", [call(handler, f"{h}.WatchVideoToUnlockNextPlayer")], 20),
    ])
    lock = node("LockMark", [rect((0, 1), (0, 1), (190, 56), (40, -110), (0, 1)), image(SHADE, catches=False)], [
        node("Body", [rect((0, 0.5), (0, 0.5), (30, 24), (30, -4)), image("#d7d7d7", catches=False)]),
        node("Shackle", [rect((0, 0.5), (0, 0.5), (22, 20), (30, 10)), image("#d7d7d7", "disc", catches=False)]),
        node("Text", [rect((0, 0), (1, 1), (-50, 0), (25, 0)), text("LOCKED", 28)]),
    ], active=False)
    arrows = [
        button("LeftArrow", rect((0, 0.5), (0, 0.5), (80, 110), (70, -20)), GREY_BTN, "◀",
               [call(handler, f"{h}.leftRightState", False)], 48),
        button("RightArrow", rect((1, 0.5), (1, 0.5), (80, 110), (-540, -20)), GREY_BTN, "▶",
               [call(handler, f"{h}.leftRightState", True)], 48),
    ]
    # The shade lets touches through: the arrows beside the notice still turn the turntable.
    not_enough = node("NotEnoughCoins", [screen(), image(SHADE, catches=False),
                                         back_action([call(handler, f"{h}.CloseNotEnoughPanel")])], [
        # Over the buy column, clear of the arrows.
        node("Dialog", [rect((1, 0.5), (1, 0.5), (470, 300), (-255, 0)), image(PANEL)], [
            frame("Edge", RED_BTN, 4),
            node("Title", [rect((0.5, 1), (0.5, 1), (440, 70), (0, -60)), text("NOT ENOUGH COINS", 38, GOLD)]),
            node("Message", [rect((0.5, 0.5), (0.5, 0.5), (430, 80), (0, -5)),
                             text("Finish levels or watch a video for more coins", 24, CREAM)]),
            button("OkButton", rect((0.5, 0), (0.5, 0), (220, 66), (0, 60)), GREEN_BTN, "OK",
                   [call(handler, f"{h}.CloseNotEnoughPanel")], 30),
        ]),
    ], active=False)
    canvas = canvas_root("Canvas", [
        # The header's shade runs on under a notch; the controls on it keep to the safe area.
        node("Backdrop", [screen()], [
            node("TopShade", [rect((0, 1), (1, 1), (0, 108), (0, 0), (0.5, 1)), image([0.06, 0.12, 0.06, 0.7],
                                                                                    catches=False)])]),
        node("StorePanel", [fill(), back_action([call(handler, f"{h}.BackBtn")])], [
            back_button([call(handler, f"{h}.BackBtn")]),
            store_title(),
            lock,
        ] + arrows + [side_panel]),
        coin_bar("Canvas", handler, h),
        free_coins_panel(handler, h, 200),
        not_enough,
        loading_panel("LoadingPanel"),
    ])
    tractors = node("Tractors", children=[
        node(t["name"], [{"type": "TractorDetails", "fields": {
            "model": f"Turntable/Model {t['name'].split()[-1]}", **STATS[i]}}])
        for i, t in enumerate(make_avatars.TRACTORS)])
    handler_obj = node(handler, [{"type": h, "fields": {
        "AllTractors": [f"Tractors/{t['name']}" for t in make_avatars.TRACTORS],
        "currentSelected": 0,
        "speedSlider": f"{side}/Speed/Bar",
        "speedPercentage": f"{side}/Speed/Percentage",
        "brakesSlider": f"{side}/Brakes/Bar",
        "brakesPercentage": f"{side}/Brakes/Percentage",
        "sensitivitySlider": f"{side}/Sensitivity/Bar",
        "sensitivityPercentage": f"{side}/Sensitivity/Percentage",
        "watchAdToUnlockCurrentPlayerBtn": f"{side}/UnlockByVideo",
        "watchAdToUnlockNextPlayerBtn": f"{side}/UnlockNextByVideo",
        "selectPlayer": f"{side}/SelectButton",
        "buyPlayer": f"{side}/BuyButton",
        "priceTag": f"{side}/PriceTag",
        "lockImage": "Canvas/StorePanel/LockMark",
        "notEnoughCoins": "Canvas/NotEnoughCoins",
        "freeCoinsPanel": "Canvas/FreeCoinsPanel",
        "costOfPlayerText": f"{side}/PriceTag/Cost",
        "UserCoinsText": "Canvas/CoinBar/CoinsText",
        "isLoading": True,
        "LoadingSlider": "Canvas/LoadingPanel/LoadingSlider",
        "loading_Text": "Canvas/LoadingPanel/LoadingText",
        "loadingPanel": "Canvas/LoadingPanel"}}])
    return {"objects": [{"include": "scenes/shared/save_warning.json"},
                        {"include": "scenes/shared/services.json"},
                        analytics("PlayerSelectionOpen", "PlayerSelectionClose"),
                        handler_obj, tractors] + store_world() + [canvas]}


# ---------------------------------------------------------------- settings panel

QUALITY = ["LOW", "MEDIUM", "HIGH", "ULTRA"]


def settings_panel():
    root = "SettingsMenu"
    panel = f"{root}/SettingsPanel"
    dialog = f"{panel}/Dialog"
    m = "SettingManager"

    def volume(name, caption, y, op):
        return node(name, [rect((0.5, 1), (0.5, 1), (640, 70), (0, y))], [
            node("Caption", [rect((0, 0.5), (0, 0.5), (170, 50), (0, 0), (0, 0.5)), text(caption, 28, CREAM)]),
            node("Slider", [rect((0, 0.5), (1, 0.5), (-200, 26), (90, 0)), image("#2b2b2b"),
                            {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 1,
                                                          "onValueChanged": [call(root, f"{m}.{op}")]}}]),
        ])

    width = 148
    quality = [button(f"Quality{q.title()}", rect((0, 0.5), (0, 0.5), (width - 8, 64), (i * width + width / 2, 0)),
                      GREY_BTN, q, [call(root, f"{m}.SetQuality", i)], 24,
                      children=[frame("Chosen", GOLD, 5, active=False)]) for i, q in enumerate(QUALITY)]
    close = [call(root, f"{m}.Close_Setings")]
    body = node("Dialog", [rect((0.5, 0.5), (0.5, 0.5), (760, 520)), image(PANEL)], [
        frame("Edge", PANEL_EDGE, 4),
        node("Title", [rect((0.5, 1), (0.5, 1), (600, 70), (0, -56)), text("SETTINGS", 50, GOLD)]),
        volume("Sound", "SOUND", -140, "HandleSound"),
        volume("Music", "MUSIC", -220, "HandleMusic"),
        node("QualityCaption", [rect((0.5, 1), (0.5, 1), (640, 40), (0, -292)), text("GRAPHICS", 26, CREAM)]),
        node("Quality", [rect((0.5, 1), (0.5, 1), (width * len(QUALITY), 70), (0, -350))], quality),
        button("SaveButton", rect((0.5, 0), (0.5, 0), (260, 72), (0, 62)), GREEN_BTN, "SAVE",
               [call(root, f"{m}.Save_Settings")], 32),
        button("CloseButton", rect((1, 1), (1, 1), (56, 56), (-16, -16), (1, 1)), RED_BTN, "X", close, 30),
    ])
    menu = node(root, [{"type": "Canvas", "fields": {"sortOrder": 20}}, fill(), {"type": m, "fields": {
        "soundSlider": f"{dialog}/Sound/Slider",
        "musicSlider": f"{dialog}/Music/Slider",
        "settingPanel": panel,
        "qualityMarks": [f"{dialog}/Quality/Quality{q.title()}/Chosen" for q in QUALITY]}}], [
        node("SettingsPanel", [screen(), image(SHADE), back_action(close)], [body], active=False)])
    return {"objects": [menu]}


def write(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write(os.path.join(SCENES, "selection.json"), selection_scene())
    write(os.path.join(SCENES, "tractor_store.json"), store_scene())
    write(os.path.join(SCENES, "shared", "settings_panel.json"), settings_panel())

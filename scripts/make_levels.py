#!/usr/bin/env python3
"""Writes the crop levels of modes 1-3, the level interface and the farm's
navigation markers:
  content/scenes/gameplay/level_parts.json (the templates the levels are made of)
  content/scenes/gameplay/levels_mode1.json .. levels_mode3.json
  content/scenes/gameplay/level_ui.json
  content/scenes/gameplay/navigation.json
Change this script, not the JSON."""

import json
import os

import fork_lifter_model

ROOT = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "gameplay")

# Where things are on the farm (world metres; the road runs along z at x = 0).
TOOL_ZONE = [(-25, 0, 1), (-15, 0, 1), (-35, 0, 1)]
END_SPOTS = {
    "ploughed field": (-28, 0, 27),
    "wheat field": (26, 0, 32),
    "farmhouse": (12, 0, 4),
    "barn": (30, 0, 6),
    "pond": (30, 0, -12),
    "silo": (46, 0, 16),
}
FARMER_STARTS = [((2, 0.05, -24), (2, 0.1, -12)), ((-8, 0.05, -22), (-8, 0.1, -10)), ((12, 0.05, -20), (12, 0.1, -8))]
TRACTOR_STARTS = [(0, 0.1, -30, 0), (-2, 0.1, -40, 0), (6, 0.1, -18, 0)]
LOADING_SPOT = (-10, 0.1, 14)  # where the tractor waits for the fork lifter

TEMPLATES = {
    "ToolZone": {
        "name": "ToolZone", "active": False,
        "components": [
            {"type": "BoxTrigger", "fields": {"size": [7, 3, 7], "center": [0, 1.5, 0]}},
            {"type": "ToolPickAndDrop", "fields": {"toolHandlingPosition": "./HandlingSpot"}}],
        "children": [
            {"name": "Marker", "position": [0, 0.05, 0], "components": [
                {"type": "Mesh", "fields": {"shape": "Cylinder", "size": [7, 0.02, 7],
                                            "color": [0.2, 0.75, 1.0, 0.35], "castsShadow": False}}]},
            {"name": "HandlingSpot", "position": [0, 0.1, 0], "rotation": [0, 180, 0]}]},
    "LevelEndZone": {
        "name": "LevelEndZone", "active": False,
        "components": [
            {"type": "BoxTrigger", "fields": {"size": [8, 3, 8], "center": [0, 1.5, 0]}},
            {"type": "LevelEndTrigger", "fields": {"particles": "./Confetti"}}],
        "children": [
            {"name": "Marker", "position": [0, 0.05, 0], "components": [
                {"type": "Mesh", "fields": {"shape": "Cylinder", "size": [8, 0.02, 8],
                                            "color": [0.3, 0.95, 0.3, 0.4], "castsShadow": False}}]},
            {"name": "Flag", "position": [3.6, 1.6, 3.6], "components": [
                {"type": "Mesh", "fields": {"shape": "Cylinder", "size": [0.1, 3.2, 0.1], "color": "#eeeeee"}}],
             "children": [{"name": "Cloth", "position": [0.45, 1.2, 0], "components": [
                 {"type": "Mesh", "fields": {"shape": "Box", "size": [0.9, 0.6, 0.04], "color": "#e53935"}}]}]},
            {"name": "Confetti", "active": False, "position": [0, 2.5, 0], "children": [
                {"name": f"Bit {i}", "position": [((i * 37) % 7) - 3, (i % 3) * 0.6, ((i * 53) % 7) - 3],
                 "components": [{"type": "Mesh", "fields": {
                     "shape": "Box", "size": [0.25, 0.25, 0.05], "castsShadow": False,
                     "color": ["#e53935", "#fdd835", "#1e88e5", "#43a047"][i % 4]}}]} for i in range(12)]}]},
    "RideSpot": {"name": "RideSpot", "active": False},
    "ArrowPath": {
        "name": "ArrowPath", "active": False,
        "components": [{"type": "mapPathCreator", "fields": {
            "minimapLineRenderer": "./MinimapLine", "onRoadLineRenderer": "./OnRoadLine",
            "StartTransform": "MiniMapPlayerIndicator", "tpStartPos": "Farmer",
            "onRoadYPosition": 0.12, "width": 3, "onRoadLineWidth": 1.1}}],
        "children": [
            {"name": "MinimapLine", "components": [{"type": "Polyline", "fields": {"color": "#ffd54f"}}]},
            {"name": "OnRoadLine", "components": [{"type": "Polyline", "fields": {
                "arrowSpacing": 3.5, "maxArrows": 30, "color": "#ffc107"}}]}]},
}


def pose(name, p, yaw=0):
    return {"name": name, "position": list(p), "rotation": [0, yaw, 0]}


def tool_zone(name, where, tool, attach, end_level=False, late=False):
    z = {"name": name, "template": "ToolZone", "position": list(where),
         "components": [{"type": "ToolPickAndDrop", "fields": {
             "toolType": tool, "attachTool": attach, "endLevel": end_level, "isLateGameOver": late}}]}
    return z


def end_zone(name, spot, late=False):
    return {"name": name, "template": "LevelEndZone", "position": list(END_SPOTS[spot]),
            "components": [{"type": "LevelEndTrigger", "fields": {"isLateGameOver": late}}]}


def level(index, spec, path):
    """spec: start ('farmer', n) or ('tractor', n, tool, load), tasks [(kind, ...)], dialogues, timed."""
    name = f"Level {index + 1}"
    me = f"{path}/{name}"
    children = []
    start = spec["start"]
    fields = {"dialogues": spec["dialogues"], "isTimeOn": spec["time"] > 0,
              "timeAlotedPerLevel": spec["time"] or 300}
    if start[0] == "farmer":
        farmer, tractor = FARMER_STARTS[start[1]]
        children += [pose("FarmerStart", farmer), pose("TractorStart", tractor)]
        fields.update({"controlType": "TP_Control", "tpPos": f"{me}/Spawns/FarmerStart",
                       "truckPos": f"{me}/Spawns/TractorStart"})
    else:
        x, y, z, yaw = TRACTOR_STARTS[start[1]]
        children += [pose("FarmerStart", (x - 3, 0.05, z)), pose("TractorStart", (x, y, z), yaw)]
        fields.update({"controlType": "Tractor_Control", "tpPos": f"{me}/Spawns/FarmerStart",
                       "truckPos": f"{me}/Spawns/TractorStart", "toolType": start[2],
                       "loadItemType": start[3], "loadCrop": start[3] != "none"})
    children.append(pose("LoadingSpot", LOADING_SPOT))
    fields["tractorSpawnPosToLoad"] = f"{me}/Spawns/LoadingSpot"
    fields["lifterPos"] = f"{me}/Spawns/LoadingSpot"

    tasks, arrows = [], []
    for k, t in enumerate(spec["tasks"]):
        tname = f"Task {k}"
        if t[0] == "ride":
            tasks.append({"name": tname, "template": "RideSpot", "position": list(FARMER_STARTS[start[1]][1])})
            end = f"{me}/Spawns/TractorStart"
        elif t[0] in CROP_TASKS:
            task, end = crop_task(tname, me, t)
            tasks.append(task)
        elif t[0] == "attach" or t[0] == "release":
            tasks.append(tool_zone(tname, TOOL_ZONE[t[2]], t[1], t[0] == "attach"))
            end = f"{me}/Tasks/{tname}"
        else:
            tasks.append(end_zone(tname, t[1], late=len(t) > 2 and t[2]))
            end = f"{me}/Tasks/{tname}"
        if end:
            arrows.append({"name": f"Arrow {k}", "template": "ArrowPath",
                           "components": [{"type": "mapPathCreator", "fields": {"EndTransform": end}}]})
    fields["levelTaskTriggers"] = [f"{me}/Tasks/Task {k}" for k in range(len(tasks))]
    fields["levelTaskArrowPaths"] = [crop_arrow_path(me, k, t) or f"{me}/ArrowPaths/Arrow {k}"
                                     for k, t in enumerate(spec["tasks"])]
    fields["triggers_Map_DesPoint"] = [
        f"{me}/Spawns/TractorStart" if t[0] == "ride" else crop_destination(me, k, t) or f"{me}/Tasks/Task {k}"
        for k, t in enumerate(spec["tasks"])]
    return {"name": name, "active": False,
            "components": [{"type": "LevelMeta", "fields": fields}],
            "children": [{"name": "Spawns", "children": children},
                         {"name": "Tasks", "children": tasks},
                         {"name": "ArrowPaths", "children": arrows}]}


RIDE_TEXT = "Walk the farmer over to the tractor with the joystick, then press RIDE to climb in."
LEVELS = {
    1: [
        {"start": ("farmer", 0), "time": 120,
         "tasks": [("ride",), ("attach", "Hull", 0), ("end", "ploughed field")],
         "dialogues": [RIDE_TEXT,
                       "Hitch the plough at the tool yard's blue circle, then drive it to the green circle in the ploughed field.",
                       "", "Now take the plough to the ploughed field and park in the green circle."]},
        {"start": ("farmer", 1), "time": 150,
         "tasks": [("ride",), ("attach", "Seeder", 0), ("end", "ploughed field", True)],
         "dialogues": [RIDE_TEXT + " The clock is running!",
                       "Hitch the seeder at the tool yard's blue circle, then sow the ploughed field: drive to its green circle before time runs out.",
                       "", "Sow the ploughed field: drive to the green circle before time runs out."]},
        {"start": ("tractor", 0, "Trolly", "WheatCrop"), "time": 180,
         "tasks": [("release", "Trolly", 1), ("attach", "cutter", 2), ("end", "wheat field")],
         "dialogues": ["The wheat is delivered. Drive the empty trolley to the blue circle in the tool yard and unhitch it.",
                       "Cutter on. Take it to the wheat field and park in the green circle.",
                       "",
                       "Trolley off. Now drive to the next blue circle and hitch the cutter."]},
    ],
    2: [
        {"start": ("farmer", 0), "time": 0,
         "tasks": [("ride",), ("attach", "SprayMachine", 0), ("end", "wheat field")],
         "dialogues": [RIDE_TEXT,
                       "Hitch the sprayer at the tool yard's blue circle, then spray the wheat: drive to the green circle at the wheat field.",
                       "", "Spray the wheat: drive to the green circle at the wheat field."]},
        {"start": ("tractor", 1, "None", "none"), "time": 120,
         "tasks": [("attach", "waterTank", 0), ("end", "farmhouse")],
         "dialogues": ["The garden is dry! Drive to the tool yard and hitch the water tank in the blue circle.",
                       "Bring the water to the farmhouse: park in the green circle before time runs out.",
                       "", ""]},
        {"start": ("farmer", 2), "time": 0,
         "tasks": [("ride",), ("attach", "cart", 0), ("end", "barn")],
         "dialogues": [RIDE_TEXT,
                       "Hitch the cart at the tool yard's blue circle, then take it to the green circle at the barn.",
                       "", "Take the cart to the barn and park in the green circle."]},
        {"start": ("farmer", 0), "time": 0,
         "tasks": [("ride",), ("attach", "cutter", 0), ("end", "wheat field", True)],
         "dialogues": [RIDE_TEXT,
                       "Harvest time! Hitch the cutter at the tool yard's blue circle, then drive it to the green circle at the wheat field.",
                       "", "Drive the cutter to the wheat field and park in the green circle."]},
        {"start": ("tractor", 2, "Seeder", "none"), "time": 200,
         "tasks": [("release", "Seeder", 1), ("attach", "Trolly", 2), ("end", "silo")],
         "dialogues": ["Sowing is done. Drive to the blue circle in the tool yard to unhitch the seeder.",
                       "Trolley on. Take it to the silo and park in the green circle before time runs out.",
                       "",
                       "Seeder off. Drive to the next blue circle and hitch the trolley."]},
    ],
    3: [
        {"start": ("farmer", 1), "time": 0,
         "tasks": [("ride",), ("attach", "Trolly", 0), ("end", "barn")],
         "dialogues": [RIDE_TEXT,
                       "Hitch the trolley at the tool yard's blue circle, then take it to the green circle at the barn.",
                       "", "Take the trolley to the barn and park in the green circle."]},
        {"start": ("tractor", 0, "None", "none"), "time": 150,
         "tasks": [("attach", "DamagedVehicle", 0), ("end", "farmhouse", True)],
         "dialogues": ["A car broke down in the tool yard. Drive to the blue circle and hook it up.",
                       "Tow the car to the farmhouse and park in the green circle before time runs out.",
                       "", ""]},
        {"start": ("farmer", 2), "time": 0,
         "tasks": [("ride",), ("attach", "waterTank", 0), ("end", "pond")],
         "dialogues": [RIDE_TEXT,
                       "Hitch the water tank at the tool yard's blue circle, then fill it at the pond: park in the green circle by the water.",
                       "", "Fill the tank at the pond: park in the green circle by the water."]},
    ],
}


# ---------------------------------------------------------------- crop loading
# A crop level parks the tractor at the loading spot ("load": a ride zone), then
# hands the player the fork lifter ("fork"): it takes the crop from its pile to the
# delivery zone beside the trailer, and the tractor drives the crop on.

# Around the loading spot, in metres; the tractor faces +z there with its trailer behind.
LIFTER_START = (4.6, 0.1, 0.5)
PILE_AT = (6.5, 0, 8)
DELIVERY_AT = (3.3, 0, -5)
CROP_TASKS = ("load", "fork")
FORK_CROPS = {1: "WheatCrop", 2: "SunflowerCrop", 3: "MaizeCrop"}


def ring(name, diameter, color):
    return {"name": name, "position": [0, 0.05, 0], "components": [
        {"type": "Mesh", "fields": {"shape": "Cylinder", "size": [diameter, 0.02, diameter],
                                    "color": color, "castsShadow": False}}]}


def crop_templates():
    pile_zone = {"name": "PickUpZone", "tag": "LoadCrop", "components": [
        {"type": "BoxTrigger", "fields": {"size": [2.6, 3.5, 2.6], "center": [0, 1.75, 0]}},
        {"type": "LoadCropTrigger", "fields": {"cropToLoad": "../CropPile"}}],
        # The route leads to the pile and goes with it: once the crop is on the fork, the
        # delivery ring by the trailer is the way on.
        "children": [ring("Marker", 3.4, [1.0, 0.85, 0.2, 0.35]),
                     {"name": "Arrow", "template": "ArrowPath",
                      "components": [{"type": "mapPathCreator", "fields": {"EndTransform": ".."}}]}]}
    templates = {
        "LoadingZone": {"name": "LoadingZone", "active": False, "components": [
            {"type": "BoxTrigger", "fields": {"size": [6, 3, 7], "center": [0, 1.5, 0]}},
            {"type": "RideTractorTrigger"}],
            "children": [ring("Marker", 7, [1.0, 0.85, 0.2, 0.35])]},
        "ForkLifter": fork_lifter_model.fork_lifter(),
        "DeliveryZone": {"name": "DeliveryZone", "tag": "UnloadCrop", "components": [
            {"type": "BoxTrigger", "fields": {"size": [2.4, 5, 4.2], "center": [0, 2.5, 0]}},
            {"type": "LoadCropTrigger"}],
            "children": [ring("Marker", 3.6, [0.2, 0.75, 1.0, 0.35])]},
    }
    for crop in FORK_CROPS.values():
        templates[f"CropLoading{crop}"] = {
            "name": "CropLoading", "active": False,
            "children": [{"name": "ForkLifter", "template": "ForkLifter", "position": list(LIFTER_START)},
                         dict(fork_lifter_model.crop_pile(crop), position=list(PILE_AT)),
                         dict(pile_zone, position=list(PILE_AT)),
                         {"name": "DeliveryZone", "template": "DeliveryZone", "position": list(DELIVERY_AT)}]}
    return templates


def crop_task(tname, me, t):
    """The task object of a crop-loading step and where its arrow path ends."""
    x, _, z = LOADING_SPOT
    if t[0] == "load":
        return {"name": tname, "template": "LoadingZone", "position": [x, 0, z]}, f"{me}/Tasks/{tname}"
    return {"name": tname, "template": f"CropLoading{t[1]}", "position": [x, 0, z]}, None


def crop_arrow_path(me, k, t):
    return f"{me}/Tasks/Task {k}/PickUpZone/Arrow" if t[0] == "fork" else None


def crop_destination(me, k, t):
    return f"{me}/Tasks/Task {k}/PickUpZone" if t[0] == "fork" else None


LOAD_TEXT = "Drive to the yellow circle at the loading spot and park there for the fork lifter."
CROP_LEVELS = {
    1: {"start": ("farmer", 0), "time": 0,
        "tasks": [("ride",), ("attach", "Trolly", 0), ("load",), ("fork", "WheatCrop"), ("end", "silo")],
        "dialogues": [RIDE_TEXT,
                      "Hitch the trolley at the tool yard's blue circle. " + LOAD_TEXT,
                      "Take the fork lifter to the wheat bales, then bring them to the blue circle by the trolley. "
                      "Page Up and Page Down move the fork.",
                      "The wheat is on the trolley. Take it to the silo and park in the green circle."]},
    2: {"start": ("tractor", 1, "Trolly", "none"), "time": 0,
        "tasks": [("load",), ("fork", "SunflowerCrop"), ("end", "barn")],
        "dialogues": [LOAD_TEXT, "",
                      "Take the fork lifter to the sunflower heap, then bring it to the blue circle by the trolley.",
                      "Sunflowers loaded. Take them to the barn and park in the green circle."]},
    3: {"start": ("farmer", 2), "time": 240,
        "tasks": [("ride",), ("attach", "cart", 0), ("load",), ("fork", "MaizeCrop"), ("end", "farmhouse")],
        "dialogues": [RIDE_TEXT + " The clock is running!",
                      "Hitch the cart at the tool yard's blue circle. " + LOAD_TEXT,
                      "Take the fork lifter to the maize heap, then bring it to the blue circle by the cart.",
                      "The maize is in the cart. Take it to the farmhouse before time runs out."]},
}


def add_crop_levels():
    TEMPLATES.update(crop_templates())
    for mode, spec in CROP_LEVELS.items():
        LEVELS[mode].append(spec)


def ui_rect(anchor, size, offset, pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "UiRect", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
                                         "size": list(size), "offset": list(offset), "pivot": list(pivot)}}


def label(text, size=30):
    return {"name": "Label", "components": [ui_rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                                            {"type": "Text", "fields": {"text": text, "fontSize": size,
                                                                        "color": "#ffffff"}}]}


def button(name, text, anchor, offset, colour, calls, keys, active=False, size=(120, 110)):
    return {"name": name, "active": active,
            "components": [ui_rect(anchor, size, offset), {"type": "Image", "fields": {"color": colour}},
                           {"type": "Button", "fields": {"onClick": calls}},
                           {"type": "ControlKeys", "fields": {"keys": keys}}],
            "children": [label(text, 26)]}


def gm(op):
    return {"target": "GameManager", "call": f"GamePlayManager.{op}"}


def level_ui():
    panel = {"name": "InstructionPanel", "active": False,
             "components": [ui_rect((0.5, 1), (580, 290), (0, -295)),
                            {"type": "Image", "fields": {"color": [0.08, 0.1, 0.14, 0.88]}}],
             "children": [
                 {"name": "Title", "components": [ui_rect((0.5, 1), (540, 40), (0, -30)),
                                                  {"type": "Text", "fields": {"text": "WHAT TO DO",
                                                                              "fontSize": 24, "color": "#ffd54f"}}]},
                 {"name": "Text", "components": [ui_rect((0.5, 1), (540, 120), (0, -118)),
                                                 {"type": "Text", "fields": {"text": "", "fontSize": 26,
                                                                             "color": "#ffffff"}}]},
                 button("CloseButton", "OK", (0.5, 0), (0, 58), "#2e7d32", [gm("DisableObjectivePanel")],
                        ["Return"], active=True, size=(160, 96))]}
    # Right of the screen, under the minimap: RIDE / ATTACH / RELEASE share a spot, GET OUT sits beside it.
    buttons = {"name": "VehicleButtons", "children": [
        button("RideButton", "RIDE", (1, 0), (-80, 365), "#1565c0",
               [gm("RideTractor"), {"target": "Canvas/VehicleButtons/DismountButton",
                                    "call": "Object.setActive", "arg": True}], ["E"]),
        button("AttachButton", "ATTACH", (1, 0), (-80, 365), "#00838f", [gm("PlayAttachAnim")], ["F"]),
        button("ReleaseButton", "RELEASE", (1, 0), (-80, 365), "#6a1b9a", [gm("PlayDettachAnim")], ["F"]),
        button("DismountButton", "GET OUT", (1, 0), (-220, 370), "#455a64", [gm("DismountTractor")], ["E"],
               size=(120, 100)),
    ]}
    shop = {"name": "ShopPanel", "active": False,
            "components": [ui_rect((0.5, 0.5), (520, 300), (0, 0)),
                           {"type": "Image", "fields": {"color": [0.1, 0.12, 0.16, 0.95]}}],
            "children": [
                {"name": "Title", "components": [ui_rect((0.5, 1), (480, 50), (0, -40)),
                                                 {"type": "Text", "fields": {"text": "SEED SHOP", "fontSize": 32,
                                                                             "color": "#ffd54f"}}]},
                button("BuyButton", "BUY SEED", (0.5, 0), (0, 80), "#2e7d32", [gm("BuySeedBtnClicked")],
                       ["Return"], active=True, size=(220, 100))]}
    not_enough = {"name": "NotEnoughCoinsPanel", "active": False,
                  "components": [ui_rect((0.5, 0.5), (480, 160), (0, 0)),
                                 {"type": "Image", "fields": {"color": [0.35, 0.08, 0.08, 0.95]}}],
                  "children": [{"name": "Text", "components": [ui_rect((0.5, 0.5), (440, 60), (0, 20)),
                                                               {"type": "Text", "fields": {
                                                                   "text": "Not enough coins", "fontSize": 30,
                                                                   "color": "#ffffff"}}]},
                               button("CloseButton", "OK", (0.5, 0), (0, 55), "#8a5a00",
                                      [gm("DisableNotEnoughPanel")], ["Escape"], active=True, size=(140, 96))]}
    manager = {"name": "InstructionManager",
               "components": [ui_rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                              {"type": "InstructionManager_CropMode", "fields": {
                                  "instructionBarTxt": "Canvas/TopBar/InstructionText",
                                  "instructionPanelTxt": "Canvas/InstructionManager/InstructionPanel/Text",
                                  "instrctionPanel": "Canvas/InstructionManager/InstructionPanel"}}],
               "children": [panel]}
    return {"objects": [buttons, shop, not_enough, manager]}


def navigation():
    obstacles = [("House", (20, 0, 15), (9, 6, 8)), ("Barn", (35, 0, 21), (10, 7, 12)),
                 ("Silo", (42, 0, 27), (5, 12, 5)), ("Shed", (-25, 0, 15), (10, 4, 6)),
                 ("Pond", (40, 0, -12), (14, 1, 10))]
    return {"objects": [{"name": "Navigation", "children": [
        {"name": "Walkable Ground", "components": [{"type": "NavSurface", "fields": {
            "shape": "Plane", "size": [240, 0, 240], "center": [0, 0, 10]}}]}] + [
        {"name": f"{n} Obstacle", "position": list(p), "components": [{"type": "NavObstacle", "fields": {
            "size": list(s), "center": [0, s[1] / 2, 0]}}]} for n, p, s in obstacles]}]}


def write(name, data):
    with open(os.path.join(ROOT, name), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    add_crop_levels()
    for mode, specs in LEVELS.items():
        path = f"Levels/Mode{mode}Levels"
        write(f"levels_mode{mode}.json", {"objects": [level(i, s, path) for i, s in enumerate(specs)]})
    write("level_parts.json", {"templates": TEMPLATES, "objects": []})
    write("level_ui.json", level_ui())
    write("navigation.json", navigation())


if __name__ == "__main__":
    main()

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



# ---- Loading bay, market stall and seed shop ----

SHOP_BUILDING = (-18, 0, -22)    # the seed shop; its door faces +x
SHOP_DOOR = (-10.5, 0.1, -22)     # the shop zone in front of the door
LOADING_BAY = (18, 0, -32)       # the pallet of goods
BAY_ZONE = (12, 0.1, -32)        # where the tractor waits to be loaded
MARKET = (24, 0, -2)             # the market stall's parking spot


def mesh(name, shape, size, colour, position=(0, 0, 0), rotation=None, shadow=True, children=None):
    o = {"name": name, "position": list(position),
         "components": [{"type": "Mesh", "fields": {"shape": shape, "size": list(size), "color": colour,
                                                    "castsShadow": shadow}}]}
    if rotation:
        o["rotation"] = list(rotation)
    if children:
        o["children"] = children
    return o


def zone_markers(colour, radius):
    """The indicator over an armed zone and the sparkles around it."""
    indicator = {"name": "Indicator", "position": [0, 4.2, 0], "children": [
        mesh("Arrow", "Cone", (1.1, 1.4, 1.1), colour, rotation=(180, 0, 0), shadow=False),
        mesh("Stem", "Cylinder", (0.35, 1.0, 0.35), colour, position=(0, 1.1, 0), shadow=False)]}
    sparkles = {"name": "Particles", "children": [
        mesh(f"Spark {i}", "Sphere", (0.22, 0.22, 0.22), ["#fff59d", "#ffffff", colour][i % 3],
             position=(radius * [1, 0.7, 0, -0.7, -1, -0.7, 0, 0.7][i], 0.5 + (i % 3) * 0.7,
                       radius * [0, 0.7, 1, 0.7, 0, -0.7, -1, -0.7][i]), shadow=False)
        for i in range(8)]}
    return [indicator, sparkles]


def goods_pile():
    crates = [mesh(f"Crate {i}", "Box", (0.9, 0.8, 0.9), "#a1662f", position=(-0.8 + 0.95 * (i % 2), 0.62 + 0.8 * (i // 2), -0.5))
              for i in range(3)]
    sacks = [mesh(f"Sack {i}", "Capsule", (0.6, 0.9, 0.6), "#d7c49e", position=(-0.7 + 0.7 * i, 0.6, 0.55),
                  rotation=(90, 0, 0)) for i in range(3)]
    hay = [mesh("Hay Bale", "Cylinder", (1.1, 1.0, 1.1), "#e6c34a", position=(0.9, 0.72, 0.5), rotation=(0, 0, 90))]
    return {"name": "Goods", "children": crates + sacks + hay}


ZONE_TEMPLATES = {
    "LoadingBay": {
        "name": "LoadingBay", "children": [
            mesh("Pad", "Box", (8, 0.1, 7), "#9e9e9e", position=(0, 0.05, 0), shadow=False),
            mesh("Pallet", "Box", (2.8, 0.22, 2.4), "#8d6e63", position=(0, 0.2, 0)),
            goods_pile(),
            mesh("Sign Post", "Cylinder", (0.15, 3, 0.15), "#eeeeee", position=(-3.6, 1.5, -3.2), children=[
                mesh("Board", "Box", (1.8, 0.8, 0.08), "#ef6c00", position=(0, 1.2, 0))])]},
    "GoodsZone": {
        "name": "GoodsZone", "active": False,
        "components": [
            {"type": "BoxTrigger", "fields": {"size": [6, 3, 6], "center": [0, 1.5, 0]}},
            {"type": "LoadGoodsTrigger", "fields": {"loadingWaitCanvas": "Canvas/GoodsLoadingPanel"}}],
        "children": [mesh("Marker", "Cylinder", (6, 0.02, 6), [1.0, 0.6, 0.1, 0.4], position=(0, 0.05, 0),
                          shadow=False)]},
    "MarketStall": {
        "name": "MarketStall", "children": [
            {"name": "Stall", "position": [0, 0, 5.5], "children": [
                mesh("Counter", "Box", (6, 1.1, 1.2), "#8d6e63", position=(0, 0.55, 0)),
                *[mesh(f"Post {i}", "Cylinder", (0.16, 3, 0.16), "#5d4037",
                       position=(-2.9 + 5.8 * (i % 2), 1.5, -0.6 + 1.6 * (i // 2))) for i in range(4)],
                *[mesh(f"Awning {i}", "Box", (0.75, 0.08, 2.6), ["#e53935", "#fafafa"][i % 2],
                       position=(-2.625 + 0.75 * i, 3.05, 0.2), rotation=(-12, 0, 0)) for i in range(8)],
                *[mesh(f"Produce {i}", "Sphere", (0.45, 0.45, 0.45), ["#ef5350", "#ffa726", "#9ccc65"][i % 3],
                       position=(-2.2 + 0.9 * i, 1.3, -0.1)) for i in range(6)]]},
            {"name": "Spot",
             "components": [
                 {"type": "BoxTrigger", "fields": {"size": [5, 3, 6], "center": [0, 1.5, 0]}},
                 {"type": "MarketTrigger", "fields": {"triggerIndicator": "./Indicator",
                                                      "triggerParticals": "./Particles"}}],
             "children": [mesh("Marker", "Box", (4.6, 0.02, 5.6), [1.0, 0.85, 0.2, 0.35], position=(0, 0.05, 0),
                               shadow=False)] + zone_markers("#ffca28", 2.6)}]},
    "SeedShop": {
        "name": "SeedShop", "children": [
            mesh("Walls", "Box", (6, 3.6, 8), "#f5e6c8", position=(0, 1.8, 0)),
            mesh("Roof Left", "Box", (3.6, 0.2, 8.6), "#6d4c41", position=(-1.5, 4.3, 0), rotation=(0, 0, 35)),
            mesh("Roof Right", "Box", (3.6, 0.2, 8.6), "#6d4c41", position=(1.5, 4.3, 0), rotation=(0, 0, -35)),
            mesh("Door", "Box", (0.1, 2.4, 1.8), "#4e342e", position=(3.02, 1.2, 0)),
            mesh("Sign", "Box", (0.1, 0.9, 3.6), "#2e7d32", position=(3.05, 3.0, 0), children=[
                mesh(f"Seed {i}", "Sphere", (0.1, 0.32, 0.32), "#fdd835", position=(0.04, 0, -1.2 + 0.8 * i))
                for i in range(4)]),
            mesh("Window", "Box", (0.1, 1.0, 1.4), "#90caf9", position=(3.02, 1.9, 2.6)),
            *[mesh(f"Seed Sack {i}", "Capsule", (0.6, 0.9, 0.6), ["#c8a165", "#a5d6a7", "#fff59d"][i % 3],
                   position=(3.7, 0.45, -3.4 + 0.7 * i)) for i in range(3)]]},
    "ShopZone": {
        "name": "ShopZone", "active": False,
        "components": [
            {"type": "BoxTrigger", "fields": {"size": [5, 3, 6], "center": [0, 1.5, 0]}},
            {"type": "ShopTrigger", "fields": {"triggerIndicator": "./Indicator", "triggerParticals": "./Particles"}}],
        "children": [mesh("Marker", "Cylinder", (5, 0.02, 5), [0.55, 0.9, 0.3, 0.4], position=(0, 0.05, 0),
                          shadow=False)] + zone_markers("#7cb342", 2.4)},
}
TEMPLATES.update(ZONE_TEMPLATES)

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



# ---- Levels with the loading bay, the market and the seed shop (last of each mode) ----

ZONE_LEVELS = {
    1: [
        {"start": ("tractor", 0, "Trolly", "Seeds"), "time": 0, "itemToLoad": 3, "props": ["SeedShop"],
         "tasks": [("shop",), ("release", "Trolly", 1), ("attach", "Seeder", 2), ("end", "ploughed field")],
         "dialogues": ["We are out of seed! Drive the trolley to the green circle at the seed shop's door and buy a bag.",
                       "Well done! Follow the arrow to the next circle: first the tool yard, then the ploughed field's green circle.",
                       "",
                       "Trolley off. Drive to the next blue circle and hitch the seeder."]},
    ],
    2: [
        {"start": ("tractor", 1, "Trolly", "HensCage"), "time": 0, "props": ["LoadingBay", "MarketStall"],
         "tasks": [("goods",), ("market",)],
         "dialogues": ["The hens are going to market. Drive the trolley into the orange circle at the loading bay and wait while the cages go on.",
                       "Cages on board. Take them to the market stall and park in the yellow spot under the awning.",
                       "", ""]},
    ],
    3: [
        {"start": ("farmer", 1), "time": 0, "itemToLoad": 5, "props": ["LoadingBay"],
         "tasks": [("ride",), ("attach", "cart", 0), ("goods",), ("end", "farmhouse")],
         "dialogues": [RIDE_TEXT,
                       "Follow the arrow: hitch the cart at the tool yard, load the saplings at the loading bay, then take them to the farmhouse.",
                       "", ""]},
    ],
}

PROP_SPOTS = {"SeedShop": SHOP_BUILDING, "LoadingBay": LOADING_BAY, "MarketStall": MARKET}


def zone_level(index, spec, path):
    """A level built by level() whose shop, goods and market tasks are put in afterwards."""
    me = f"{path}/Level {index + 1}"
    base = dict(spec)
    base["tasks"] = [t if t[0] in ("ride", "attach", "release", "end") else ("end", "farmhouse") for t in spec["tasks"]]
    out = level(index, base, path)
    fields = out["components"][0]["fields"]
    if spec["start"][0] == "tractor":
        fields["loadCrop"] = False  # the load comes from a zone of the level
    if "itemToLoad" in spec:
        fields["itemToLoad"] = spec["itemToLoad"]
    tasks = out["children"][1]["children"]
    for k, t in enumerate(spec["tasks"]):
        name = f"Task {k}"
        if t[0] == "shop":
            tasks[k] = {"name": name, "template": "ShopZone", "position": list(SHOP_DOOR), "rotation": [0, 90, 0]}
        elif t[0] == "goods":
            tasks[k] = {"name": name, "template": "GoodsZone", "position": list(BAY_ZONE), "rotation": [0, 90, 0],
                        "components": [{"type": "LoadGoodsTrigger", "fields": {
                            "itemToLoad": f"{me}/Props/LoadingBay/Goods"}}]}
        elif t[0] == "market":
            # The sale is the level's end, made at the market's own parking spot.
            tasks[k] = end_zone(name, "farmhouse")
            tasks[k]["position"] = list(MARKET)
    out["children"].append({"name": "Props", "children": [
        {"name": p, "template": p, "position": list(PROP_SPOTS[p])} for p in spec.get("props", [])]})
    return out


def zone_levels(mode, first_index, path):
    return [zone_level(first_index + i, s, path) for i, s in enumerate(ZONE_LEVELS.get(mode, []))]


def seed_shop_panel():
    """The seed shop: three bags with prices, the balance, buy and close."""
    shop = "Canvas/ShopPanel"
    bags = [("WHEAT SEED", "#fff3c4", 150), ("SUNFLOWER SEED", "#ffd54f", 200), ("MAIZE SEED", "#ffe082", 250)]
    cards = []
    for i, (title, sack, price) in enumerate(bags):
        cards.append({"name": f"Bag {i + 1}",
                      "components": [ui_rect((0.5, 0.5), (210, 220), (-230 + 230 * i, 12)),
                                     {"type": "Image", "fields": {"color": [0.2, 0.24, 0.3, 1]}},
                                     {"type": "Button", "fields": {"onClick": [
                                         {"target": shop, "call": "SeedShopPanel.SelectSeed", "arg": i}]}},
                                     {"type": "ControlKeys", "fields": {"keys": [str(i + 1)]}}],
                      "children": [
                          {"name": "Sack", "components": [ui_rect((0.5, 1), (96, 100), (0, -70)),
                                                          {"type": "Image", "fields": {"color": sack}}],
                           "children": [{"name": "Tie", "components": [
                               ui_rect((0.5, 1), (60, 14), (0, -16)),
                               {"type": "Image", "fields": {"color": "#8d6e63"}}]},
                               {"name": "Label", "components": [
                                   ui_rect((0.5, 0.5), (90, 30), (0, -8)),
                                   {"type": "Text", "fields": {"text": "SEED", "fontSize": 20, "color": "#6d4c41"}}]}]},
                          {"name": "Name", "components": [ui_rect((0.5, 0), (200, 34), (0, 72)),
                                                          {"type": "Text", "fields": {"text": title, "fontSize": 22,
                                                                                      "color": "#ffffff"}}]},
                          {"name": "Coin", "components": [ui_rect((0.5, 0), (30, 30), (-38, 32)),
                                                          {"type": "Image", "fields": {"sprite": "coin",
                                                                                       "color": "#ffc107"}}]},
                          {"name": "Price", "components": [ui_rect((0.5, 0), (80, 34), (14, 32)),
                                                           {"type": "Text", "fields": {"text": str(price),
                                                                                       "fontSize": 28,
                                                                                       "color": "#ffd54f"}}]}]})
    return {"name": "ShopPanel", "active": False,
            "components": [ui_rect((0.5, 0.5), (760, 430), (0, -40)),
                           {"type": "Image", "fields": {"color": [0.1, 0.12, 0.16, 0.96]}},
                           {"type": "SeedShopPanel", "fields": {
                               "seedPrices": [p for _, _, p in bags],
                               "seedBags": [f"{shop}/Bags/Bag {i + 1}" for i in range(len(bags))],
                               "seedPriceTexts": [f"{shop}/Bags/Bag {i + 1}/Price" for i in range(len(bags))],
                               "coinsText": f"{shop}/Balance/Text", "buyButton": f"{shop}/BuyButton",
                               "bagColor": [0.2, 0.24, 0.3, 1], "chosenBagColor": "#1565c0"}}],
            "children": [
                {"name": "Title", "components": [ui_rect((0.5, 1), (400, 50), (0, -38)),
                                                 {"type": "Text", "fields": {"text": "SEED SHOP", "fontSize": 34,
                                                                             "color": "#ffd54f"}}]},
                {"name": "Hint", "components": [ui_rect((0.5, 1), (600, 30), (0, -76)),
                                                {"type": "Text", "fields": {"text": "Pick a bag of seed for the field",
                                                                            "fontSize": 20, "color": "#cfd8dc"}}]},
                {"name": "Balance", "components": [ui_rect((0, 1), (170, 44), (105, -38)),
                                                   {"type": "Image", "fields": {"color": [0, 0, 0, 0.35]}}],
                 "children": [
                     {"name": "Coin", "components": [ui_rect((0, 0.5), (30, 30), (24, 0)),
                                                     {"type": "Image", "fields": {"sprite": "coin",
                                                                                  "color": "#ffc107"}}]},
                     {"name": "Text", "components": [ui_rect((0, 0.5), (110, 36), (100, 0)),
                                                     {"type": "Text", "fields": {"text": "0", "fontSize": 26,
                                                                                 "color": "#ffffff"}}]}]},
                {"name": "Bags", "components": [ui_rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))],
                 "children": cards},
                button("BuyButton", "BUY", (0.5, 0), (0, 58), "#2e7d32",
                       [{"target": shop, "call": "SeedShopPanel.BuySelectedSeed"}], ["Return"], active=True,
                       size=(240, 80)),
                button("CloseButton", "X", (1, 1), (-44, -40), "#b71c1c",
                       [{"target": shop, "call": "SeedShopPanel.CloseShop"}], ["Escape"], active=True,
                       size=(60, 60))]}


def not_enough_coins_panel():
    return {"name": "NotEnoughCoinsPanel", "active": False,
            "components": [ui_rect((0.5, 0.5), (520, 220), (0, -10)),
                           {"type": "Image", "fields": {"color": [0.35, 0.08, 0.08, 0.97]}}],
            "children": [{"name": "Text", "components": [ui_rect((0.5, 1), (480, 50), (0, -48)),
                                                         {"type": "Text", "fields": {
                                                             "text": "Not enough coins", "fontSize": 32,
                                                             "color": "#ffffff"}}]},
                         {"name": "Hint", "components": [ui_rect((0.5, 1), (480, 30), (0, -92)),
                                                         {"type": "Text", "fields": {
                                                             "text": "Pick a cheaper bag or earn coins first",
                                                             "fontSize": 20, "color": "#ffcdd2"}}]},
                         button("CloseButton", "OK", (0.5, 0), (0, 55), "#8a5a00",
                                [gm("DisableNotEnoughPanel")], ["Escape"], active=True, size=(140, 80))]}


def goods_loading_panel():
    """The waiting overlay while the goods go on the tractor: a small card under the top bar,
    so that the bay and the tractor stay in view."""
    return {"name": "GoodsLoadingPanel", "active": False,
            "components": [ui_rect((0.5, 1), (360, 110), (0, -150)),
                           {"type": "Image", "fields": {"color": [0.06, 0.08, 0.1, 0.85], "catchesTouches": False}},
                           {"type": "LoadingSpinner", "fields": {"ring": "./Spinner/Ring"}}],
            "children": [
                {"name": "Spinner", "components": [ui_rect((0, 0.5), (76, 76), (66, 0))], "children": [
                    {"name": "Track", "components": [ui_rect((0.5, 0.5), (76, 76), (0, 0)),
                                                     {"type": "Image", "fields": {"sprite": "circle",
                                                                                  "color": [1, 1, 1, 0.15]}}]},
                    {"name": "Ring", "components": [ui_rect((0.5, 0.5), (76, 76), (0, 0)),
                                                    {"type": "Image", "fields": {"sprite": "circle",
                                                                                 "color": "#ffa726",
                                                                                 "fillMethod": "Radial"}}]},
                    {"name": "Hole", "components": [ui_rect((0.5, 0.5), (54, 54), (0, 0)),
                                                    {"type": "Image", "fields": {"sprite": "circle",
                                                                                 "color": [0.06, 0.08, 0.1, 1]}}]}]},
                {"name": "Text", "components": [ui_rect((0, 0.5), (230, 50), (235, 0)),
                                                {"type": "Text", "fields": {"text": "Loading...", "fontSize": 34,
                                                                            "color": "#ffffff"}}]}]}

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
    shop = seed_shop_panel()
    not_enough = not_enough_coins_panel()
    manager = {"name": "InstructionManager",
               "components": [ui_rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                              {"type": "InstructionManager_CropMode", "fields": {
                                  "instructionBarTxt": "Canvas/TopBar/InstructionText",
                                  "instructionPanelTxt": "Canvas/InstructionManager/InstructionPanel/Text",
                                  "instrctionPanel": "Canvas/InstructionManager/InstructionPanel"}}],
               "children": [panel]}
    return {"objects": [buttons, goods_loading_panel(), shop, not_enough, manager]}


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
        objects = [level(i, s, path) for i, s in enumerate(specs)]
        objects += zone_levels(mode, len(objects), path)
        write(f"levels_mode{mode}.json", {"objects": objects})
    write("level_parts.json", {"templates": TEMPLATES, "objects": []})
    write("level_ui.json", level_ui())
    write("navigation.json", navigation())


if __name__ == "__main__":
    main()

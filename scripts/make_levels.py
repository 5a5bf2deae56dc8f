#!/usr/bin/env python3
"""Writes the crop levels of modes 1-3, the level interface, the farm's
navigation markers and a scenario per level that plays it with the controls:
  content/scenes/gameplay/level_parts.json (the templates the levels are made of)
  content/scenes/gameplay/levels_mode1.json .. levels_mode3.json
    (mode 2 ends with the tug-of-war levels of scripts/tug_levels.py)
  content/scenes/gameplay/level_ui.json
  content/scenes/gameplay/navigation.json
  tests/scenarios/level_mN_lK.fws
A level is a short description: who starts where (with which tool and load), its
tasks in order as task kinds at named places, its clock and its four dialogues.
Change this script, not the JSON."""

import json
import math
import re
import os
import sys

import fork_lifter_model
import text_fit
import make_avatars
import out_root
import tug_levels
from world_effects import world_confetti

ROOT = os.path.join(out_root.ROOT, "content", "scenes", "gameplay")

# Where things are on the farm (world metres; the road runs along z at x = 0, the tool
# yard is west of it, the farmhouse, barn and silo east of it, the fields to the north).
FARMER_STARTS = [((2, 0.05, -24), (2, 0.1, -12)), ((-8, 0.05, -22), (-8, 0.1, -10)), ((12, 0.05, -20), (12, 0.1, -8))]
TRACTOR_STARTS = [(0, 0.1, -30, 0), (-2, 0.1, -40, 0), (6, 0.1, -18, 0), (-10, 0.1, -4, 0), (50, 0.1, -2, 0),
                  (0, 0.1, -60, 0)]

# Named places: (x, z) and, for tool zones, the zone's heading (the tractor is handled facing
# the opposite way, so it leaves the zone back the way it came in).
PLACES = {
    "tool yard": (-25, 1, 0),
    "tool yard east": (-15, 1, 0),
    "tool yard west": (-35, 1, 0),
    "ploughed field": (-28, 27, 0),
    "far ploughed field": (-28, 64, 0),
    "wheat field": (26, 32, 0),
    "far wheat field": (26, 68, 0),
    "farmhouse": (12, 4, 0),
    "barn": (30, 6, 0),
    "barn door": (26, 24, 90),
    "pond": (30, -12, 0),
    "silo": (46, 16, 0),
    "silo yard": (51, 24, 0),
    "woods": (-30, 76, 0),
    "north gate": (0, 104, 180),
    "south gate": (0, -76, 0),
    "east meadow": (62, 4, 270),
}

# Navigation: the walkable ground and the buildings the routes go around.
NAV_GROUND = ((0, 10), (240, 240))
NAV_OBSTACLES = [("House", (20, 0, 15), (12, 6, 9)), ("Barn", (35, 0, 21), (12, 7, 14)),
                 ("Silo", (42, 0, 27), (6, 12, 6)), ("Shed", (-25, 0, 15), (10, 4, 6)),
                 ("Pond", (40, 0, -12), (14, 1, 10)),
                 # The tool yard's hay bales and spare tools north of its circle, and the crates by the shed.
                 ("Yard Tools", (-25.3, 0, 7.7), (13, 2, 6.2)), ("Crates", (-19, 0, 13.5), (4, 2, 3)),
                 # The fences along both sides of the road north of the farmyard (solid, as the
                 # scenery's rails are).
                 ("Fence West", (-4.2, 0, 43.5), (0.5, 1.3, 39.6)), ("Fence East", (4.2, 0, 43.5), (0.5, 1.3, 39.6)),
                 # The narrow way between the farmhouse and the barn: too tight for a tractor with
                 # a trailer, so the routes go round the south of the house instead.
                 ("House Barn Gap", (27.5, 0, 17), (3, 2, 5))]

LOADING_SPOT = (-10, 0.1, 14)  # where the tractor waits for the fork lifter

TOOL_KINDS = ["Hull", "Seeder", "SprayMachine", "cutter", "Trolly", "waterTank", "cart", "DamagedVehicle"]
LOAD_KINDS = ["WheatCrop", "SunflowerCrop", "MaizeCrop", "Seeds", "HensCage", "Trees", "PileOfLogs"]
# Tools that carry the load displays.
LOAD_CARRIERS = {"Trolly", "cart"}


# ---- The words a level is written in ------------------------------------------------------

def on_foot(n):
    """The farmer starts on foot beside the idle tractor of start n."""
    return {"who": "farmer", "at": n}


def in_tractor(n, tool="None", load="none", loaded=True):
    """The level starts in the tractor at start n with a tool; with a load kind it starts loaded,
    unless the load is to come from a zone of the level (loaded=False)."""
    return {"who": "tractor", "at": n, "tool": tool, "load": load, "loaded": loaded and load != "none"}


def ride():
    return {"kind": "ride"}


def attach(tool, at):
    return {"kind": "attach", "tool": tool, "at": at}


def release(tool, at):
    return {"kind": "release", "tool": tool, "at": at}


def park_tool(at, late=False):
    """A tool zone that ends the level once the tractor is parked in it."""
    return {"kind": "park_tool", "at": at, "late": late}


def finish(at, late=False):
    """A level-end zone; late levels show confetti before the result."""
    return {"kind": "finish", "at": at, "late": late}


def load_at_spot():
    """Park at the loading spot's yellow circle: the tractor waits there and the fork lifter takes over."""
    return {"kind": "load"}


def fork(crop):
    """The fork lifter takes the crop from its pile to the delivery zone by the trailer."""
    return {"kind": "fork", "crop": crop}


def shop():
    """The seed shop's door: the shop opens, and buying a bag loads the seed."""
    return {"kind": "shop"}


def goods():
    """The loading bay: the tractor waits while the level's goods go on."""
    return {"kind": "goods"}


def market():
    """The market stall's parking spot, where the sale ends the level."""
    return {"kind": "market"}


def market_pickup():
    """The market stall's parking spot, where the stall's goods go on the tractor."""
    return {"kind": "market_load"}


# The dialogue each finished task shows next (the level start shows dialogue 0).
DIALOGUE_AFTER = {"ride": 1, "attach": 1, "release": 3, "load": 2, "fork": 3, "shop": 1, "goods": 1,
                  "market_load": 1}
ENDINGS = {"park_tool", "finish", "market"}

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
            {"name": "Confetti", "active": False, "position": [0, 2.5, 0],
             "components": [world_confetti(seed=61)], "children": [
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




# ---- Building a level object from its description ---------------------------------------

def pose(name, p, yaw=0):
    return {"name": name, "position": list(p), "rotation": [0, yaw, 0]}


def place(at):
    x, z, _ = PLACES[at]
    return (x, 0, z)


def tool_zone(name, at, tool, attach_tool, end_level=False, late=False):
    return {"name": name, "template": "ToolZone", "position": list(place(at)), "rotation": [0, PLACES[at][2], 0],
            "components": [{"type": "ToolPickAndDrop", "fields": {
                "toolType": tool, "attachTool": attach_tool, "endLevel": end_level, "isLateGameOver": late}}]}


def end_zone(name, at, late=False):
    return {"name": name, "template": "LevelEndZone", "position": list(place(at)),
            "components": [{"type": "LevelEndTrigger", "fields": {"isLateGameOver": late}}]}


def starts(level):
    """(farmer pose, tractor pose) of a level."""
    s = level["start"]
    if s["who"] == "farmer":
        farmer, tractor = FARMER_STARTS[s["at"]]
        return (farmer, 0), (tractor, 0)
    x, y, z, yaw = TRACTOR_STARTS[s["at"]]
    return ((x - 3, 0.05, z), 0), ((x, y, z), yaw)


# How each task kind is built: (task object, where its arrow and minimap point). More kinds
# (loading zones and the like) add themselves here with the dialogue they lead to.
TASK_KINDS = {
    "ride": lambda name, t, level, me: (
        {"name": name, "template": "RideSpot", "position": list(starts(level)[1][0])}, f"{me}/Spawns/TractorStart"),
    "attach": lambda name, t, level, me: (
        tool_zone(name, t["at"], t["tool"], True), f"{me}/Tasks/{name}"),
    "release": lambda name, t, level, me: (
        tool_zone(name, t["at"], t["tool"], False), f"{me}/Tasks/{name}"),
    "park_tool": lambda name, t, level, me: (
        tool_zone(name, t["at"], "None", False, end_level=True, late=t["late"]), f"{me}/Tasks/{name}"),
    "finish": lambda name, t, level, me: (end_zone(name, t["at"], late=t["late"]), f"{me}/Tasks/{name}"),
}


def build_level(index, level, path):
    name = f"Level {index + 1}"
    me = f"{path}/{name}"
    (farmer, _), (tractor, yaw) = starts(level)
    s = level["start"]
    fields = {"dialogues": level["say"], "dialoguesInTurn": dialogues_in_turn(level), "isTimeOn": level["time"] > 0, "timeAlotedPerLevel": level["time"] or 300,
              "tpPos": f"{me}/Spawns/FarmerStart", "truckPos": f"{me}/Spawns/TractorStart",
              "tractorSpawnPosToLoad": f"{me}/Spawns/LoadingSpot", "lifterPos": f"{me}/Spawns/LoadingSpot"}
    fields["topBarInTurn"] = top_bar_in_turn(me, level)
    if s["who"] == "farmer":
        fields["controlType"] = "TP_Control"
    else:
        fields.update({"controlType": "Tractor_Control", "toolType": s["tool"], "loadItemType": s["load"],
                       "loadCrop": s["loaded"]})
    if "item" in level:
        fields["itemToLoad"] = level["item"]  # the load a zone of the level puts on the tractor
    spawns = [pose("FarmerStart", farmer), pose("TractorStart", tractor, yaw), pose("LoadingSpot", LOADING_SPOT)]
    tasks, arrows, arrow_paths, targets = [], [], [], []
    for k, t in enumerate(level["tasks"]):
        tname = f"Task {k}"
        # A kind gives its task object, where the route points and, when it brings its own, its arrow path.
        task, target, *own_arrow = TASK_KINDS[t["kind"]](tname, t, level, me)
        tasks.append(task)
        targets.append(target)
        if own_arrow:
            arrow_paths.append(own_arrow[0])
        else:
            arrows.append({"name": f"Arrow {k}", "template": "ArrowPath",
                           "components": [{"type": "mapPathCreator", "fields": {"EndTransform": target}}]})
            arrow_paths.append(f"{me}/ArrowPaths/Arrow {k}")
    fields["levelTaskTriggers"] = [f"{me}/Tasks/Task {k}" for k in range(len(tasks))]
    fields["levelTaskArrowPaths"] = arrow_paths
    fields["triggers_Map_DesPoint"] = targets
    children = [{"name": "Spawns", "children": spawns}, {"name": "Tasks", "children": tasks},
                {"name": "ArrowPaths", "children": arrows}]
    if level.get("props"):
        children.append({"name": "Props", "children": [
            {"name": p, "template": p, "position": list(PROP_SPOTS[p])} for p in level["props"]]})
    return {"name": name, "active": False, "components": [{"type": "LevelMeta", "fields": fields}],
            "children": children}


# ---------------------------------------------------------------- crop loading
# A crop level parks the tractor at the loading spot ("load": a ride zone), then
# hands the player the fork lifter ("fork"): it takes the crop from its pile to the
# delivery zone beside the trailer, and the tractor drives the crop on.

# Around the loading spot, in metres; the tractor faces +z there with its trailer behind.
LIFTER_START = (4.6, 0.1, 0.5)
# The pile stands 2.2 m clear of the road's west fence, which starts at its level.
PILE_AT = (3.6, 0, 14)
DELIVERY_AT = (3.3, 0, -5)
FORK_CROPS = {1: "WheatCrop", 2: "SunflowerCrop", 3: "MaizeCrop"}


def ring(name, diameter, color):
    return {"name": name, "position": [0, 0.05, 0], "components": [
        {"type": "Mesh", "fields": {"shape": "Cylinder", "size": [diameter, 0.02, diameter],
                                    "color": color, "castsShadow": False}}]}


# The pick-up zone reaches only as high as the pallet's slots, so the heap goes on the fork
# once the player has lowered it (the fork starts raised) and drives the tines in.
PICK_UP_HEIGHT = 0.6
# Where the lifter stands to drive in: this far short of the pile, facing it (its fork
# then stops a metre short of the zone).
STAND_SHORT = 4.8


def lifter_stand_marker():
    """A yellow lifter-sized box on the ground in front of the heap, with an arrow over it."""
    def flat(name, size, colour, position, rotation=(0, 0, 0), shape="Box"):
        return {"name": name, "position": list(position), "rotation": list(rotation), "components": [
            {"type": "Mesh", "fields": {"shape": shape, "size": list(size), "color": colour, "castsShadow": False}}]}
    return {"name": "StandHere", "position": [0, 0, -STAND_SHORT], "children": [
        flat("Marker", (1.5, 0.02, 2.8), [1.0, 0.85, 0.2, 0.55], (0, 0.05, -0.25)),
        flat("Front Edge", (1.5, 0.03, 0.12), "#ffca28", (0, 0.06, 1.1)),
        {"name": "Indicator", "position": [0, 3.4, 0], "children": [
            flat("Arrow", (0.9, 1.1, 0.9), "#ffca28", (0, 0, 0), (180, 0, 0), "Cone"),
            flat("Stem", (0.3, 0.8, 0.3), "#ffca28", (0, 0.9, 0), shape="Cylinder")]}]}


def crop_templates():
    pile_zone = {"name": "PickUpZone", "tag": "LoadCrop", "components": [
        {"type": "BoxTrigger", "fields": {"size": [2.6, PICK_UP_HEIGHT, 2.6], "center": [0, PICK_UP_HEIGHT / 2, 0]}},
        {"type": "LoadCropTrigger", "fields": {"cropToLoad": "../CropPile"}}],
        # The route leads to the pile and goes with it: once the crop is on the fork, the
        # delivery ring by the trailer is the way on.
        "children": [ring("Marker", 3.4, [1.0, 0.85, 0.2, 0.35]), lifter_stand_marker(),
                     {"name": "Arrow", "template": "ArrowPath",
                      "components": [{"type": "mapPathCreator", "fields": {"EndTransform": "../StandHere"}}]}]}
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


TASK_KINDS["load"] = lambda name, t, level, me: (
    {"name": name, "template": "LoadingZone", "position": [LOADING_SPOT[0], 0, LOADING_SPOT[2]]}, f"{me}/Tasks/{name}")
# The lifter's route comes with its pile (PickUpZone/Arrow) instead of an arrow of its own.
TASK_KINDS["fork"] = lambda name, t, level, me: (
    {"name": name, "template": f"CropLoading{t['crop']}", "position": [LOADING_SPOT[0], 0, LOADING_SPOT[2]]},
    f"{me}/Tasks/{name}/PickUpZone", f"{me}/Tasks/{name}/PickUpZone/Arrow")
TEMPLATES.update(crop_templates())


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


def hen_crate(name, position):
    """A slatted wooden crate with hens in it, as they are sold at the market."""
    w, h, wood = 1.3, 0.75, "#a8743c"
    slats = [mesh(f"Slat {i}", "Box", (0.06, h, w + 0.04), wood, position=(-0.5 + 0.25 * i, h / 2, 0))
             for i in range(5)]
    hens = [mesh(f"Hen {i}", "Sphere", (0.36, 0.32, 0.44), "#f4f1ea", position=(x, 0.24, z), children=[
                mesh("Comb", "Cone", (0.08, 0.1, 0.1), "#d22a1e", position=(0, 0.2, 0.16))])
            for i, (x, z) in enumerate(((-0.3, -0.3), (0.3, -0.2), (-0.2, 0.3), (0.3, 0.32)))]
    return mesh(name, "Box", (w, 0.06, w), "#8a5c2c", position=position, children=[
        mesh("Lid", "Box", (w, 0.05, w), "#8a5c2c", position=(0, h, 0))] + slats + hens)


def hen_crates():
    """The stall's hen crates, waiting beside the parking spot to be picked up."""
    return {"name": "Cages", "position": [4.3, 0, 1.6], "children": [
        hen_crate("Crate 1", (0, 0.03, -0.8)), hen_crate("Crate 2", (0, 0.03, 0.8)),
        hen_crate("Crate 3", (0, 0.84, 0))]}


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
            # The routes go round the stall, not through its counter.
            {"name": "Stall", "position": [0, 0, 5.5],
             "components": [{"type": "NavObstacle", "fields": {"size": [6.4, 3.2, 2], "center": [0, 1.6, 0.2]}}],
             "children": [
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
                               shadow=False)] + zone_markers("#ffca28", 2.6)},
            hen_crates()]},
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


def goods_zone(name, t, level, me):
    return ({"name": name, "template": "GoodsZone", "position": list(BAY_ZONE), "rotation": [0, 90, 0],
             "components": [{"type": "LoadGoodsTrigger", "fields": {"itemToLoad": f"{me}/Props/LoadingBay/Goods"}}]},
            f"{me}/Tasks/{name}")


# The market zone puts the tractor on its spot; the stall's own tasks sit there in a box smaller
# than the spot, so that they start once the tractor stands on it.
MARKET_TASK_VOLUME = {"type": "BoxTrigger", "fields": {"size": [3, 3, 3], "center": [0, 1.5, 0]}}


def market_end(name, t, level, me):
    # The sale is the level's end, made at the market's own parking spot.
    zone = end_zone(name, "farmhouse")
    zone["position"] = list(MARKET)
    zone["components"].insert(0, MARKET_TASK_VOLUME)
    return zone, f"{me}/Tasks/{name}"


def market_load(name, t, level, me):
    # The stall's crates go on while the tractor stands on the spot.
    return ({"name": name, "active": False, "position": list(MARKET),
             "components": [MARKET_TASK_VOLUME, {"type": "LoadGoodsTrigger", "fields": {
                 "loadingWaitCanvas": "Canvas/GoodsLoadingPanel", "itemToLoad": f"{me}/Props/MarketStall/Cages"}}]},
            f"{me}/Tasks/{name}")


TASK_KINDS["shop"] = lambda name, t, level, me: (
    {"name": name, "template": "ShopZone", "position": list(SHOP_DOOR), "rotation": [0, 90, 0]}, f"{me}/Tasks/{name}")
TASK_KINDS["goods"] = goods_zone
TASK_KINDS["market"] = market_end
TASK_KINDS["market_load"] = market_load
# Buildings and stalls a level brings with it (its "props"), by template name.
PROP_SPOTS = {"SeedShop": SHOP_BUILDING, "LoadingBay": LOADING_BAY, "MarketStall": MARKET}


# ---- The texts in the order the player meets them ------------------------------------------
# Dialogue 1 follows riding and every hitch, so a level that does both shows it twice; a
# level's "after" (task index -> text) says what is left after that task instead.

def dialogues_in_turn(level):
    """The start text, then the text shown after each task that shows one."""
    texts = [level["say"][0]]
    for k, t in enumerate(level["tasks"]):
        if t["kind"] in DIALOGUE_AFTER:
            texts.append(level.get("after", {}).get(k, level["say"][DIALOGUE_AFTER[t["kind"]]]))
    return texts


TOOL_WORDS = {"Hull": "plough", "Seeder": "seeder", "SprayMachine": "sprayer", "cutter": "cutter",
              "Trolly": "trolley", "waterTank": "water tank", "cart": "cart", "DamagedVehicle": "car"}
LOADED_WORDS = ("full", "loaded")
EMPTY_WORDS = ("empty",)


def sentences(text):
    return [x.lower() for x in re.split(r"(?<=[.!?:])\s+", text) if x.strip()]


def stale_phrase(text, done, tool, loaded):
    """What in a text is no longer true: a task already done named as still to do, or the
    wrong load state of the tool on. `done` holds the finished tasks."""
    for sentence in sentences(text):
        for t in done:
            word = TOOL_WORDS.get(t.get("tool"), "")
            if t["kind"] == "ride" and re.search(r"\bride\b|climb in", sentence):
                return f"asks to ride again: {sentence!r}"
            if t["kind"] == "attach" and re.search(rf"(?<!un)hitch(?: up)? the {word}\b|hook it up", sentence) \
                    and t["tool"] == tool:
                return f"asks to hitch the {word} that is on: {sentence!r}"
            if t["kind"] == "release" and re.search(rf"unhitch (?:the {word}\b|it)", sentence) \
                    and t["tool"] != tool:
                return f"asks to unhitch the {word} that is off: {sentence!r}"
            if t["kind"] == "load" and "park there for the fork lifter" in sentence:
                return f"asks to park for the fork lifter again: {sentence!r}"
            if t["kind"] == "shop" and "buy a bag" in sentence:
                return f"asks to buy seed again: {sentence!r}"
        word = TOOL_WORDS.get(tool, "")
        if word and tool in LOAD_CARRIERS:
            said = EMPTY_WORDS if loaded else LOADED_WORDS
            if any(re.search(rf"\b{w} {word}\b|{word} is {w}\b", sentence) for w in said):
                return f"calls the {'loaded' if loaded else 'empty'} {word} {said[0]}: {sentence!r}"
    return None


def check_texts(where, level):
    """Every text, and the top bar's short form of it, is right at the moment it shows: it names
    no task already done and no load state that is false."""
    s = level["start"]
    tool, loaded = s.get("tool", "None"), s.get("loaded", False)
    texts = dialogues_in_turn(level)
    bars = top_bar_in_turn(where, level)
    done, turn = [], 0
    for k, t in [(-1, None)] + list(enumerate(level["tasks"])):
        if t is not None:
            done.append(t)
            if t["kind"] == "attach":
                tool, loaded = t["tool"], False
            elif t["kind"] == "release":
                tool, loaded = "None", False
            elif t["kind"] in ("fork", "shop", "goods", "market_load"):
                loaded = True
            if t["kind"] not in DIALOGUE_AFTER:
                continue
            turn += 1
        why = stale_phrase(texts[turn], done, tool, loaded)
        if why:
            raise SystemExit(f"{where}: text {turn} {why}")
        why = bars[turn] and stale_phrase(bars[turn], done, tool, loaded)
        if why:
            raise SystemExit(f"{where}: the top bar's form of text {turn} {why}")


# ---- Checks every level must pass before it is written ------------------------------------

def inside_obstacle(p):
    x, _, z = p
    for _, (ox, _, oz), (sx, _, sz) in NAV_OBSTACLES:
        if abs(x - ox) < sx / 2 + 1 and abs(z - oz) < sz / 2 + 1:
            return True
    return False


def check_level(where, level):
    s, tasks, say = level["start"], level["tasks"], level["say"]
    fail = lambda why: (_ for _ in ()).throw(SystemExit(f"{where}: {why}"))
    if len(say) != 4:
        fail("needs four dialogues (0-3)")
    if not tasks or tasks[-1]["kind"] not in ENDINGS or any(t["kind"] in ENDINGS for t in tasks[:-1]):
        fail("must end with exactly one ending task, last")
    if s["who"] == "tractor" and s["loaded"] and s["tool"] not in LOAD_CARRIERS:
        fail("a loaded start needs the cart or the trolley to show its load")
    tool = s.get("tool", "None")
    shown = [0]
    for k, t in enumerate(tasks):
        kind = t["kind"]
        if kind == "ride" and (k != 0 or s["who"] != "farmer"):
            fail("only a level on foot starts with the ride")
        if kind == "attach":
            if tool != "None":
                fail(f"task {k} hitches {t['tool']} with {tool} still on")
            tool = t["tool"]
        if kind == "release":
            if tool != t["tool"]:
                fail(f"task {k} unhitches {t['tool']} but the tractor has {tool}")
            tool = "None"
        if kind in DIALOGUE_AFTER:
            shown.append(DIALOGUE_AFTER[kind])
        if kind not in TASK_KINDS:
            fail(f"task {k} is of an unknown kind {kind}")
        if "at" in t and inside_obstacle(place(t["at"])):
            fail(f"task {k} at {t['at']} is inside a building")
    kinds = {t["kind"] for t in tasks}
    for kind, prop in (("shop", "SeedShop"), ("goods", "LoadingBay"), ("market", "MarketStall"),
                       ("market_load", "MarketStall")):
        if kind in kinds and prop not in level.get("props", []):
            fail(f"its {kind} task needs the {prop} among its props")
    for d in shown:
        if not say[d].strip():
            fail(f"dialogue {d} is shown but empty")
    return tool


def check_set(levels):
    used_tools, used_loads = set(), set()
    for mode, specs in levels.items():
        timed = sum(1 for s in specs if s["time"] > 0)
        if timed < 3:
            raise SystemExit(f"mode {mode}: only {timed} timed levels")
        for i, s in enumerate(specs):
            check_level(f"mode {mode} level {i + 1}", s)
            check_texts(f"mode {mode} level {i + 1}", s)
            used_tools |= {s["start"].get("tool", "None")} | {t.get("tool", "None") for t in s["tasks"]}
            used_loads.add(s["start"].get("load", "none"))
    missing = [t for t in TOOL_KINDS if t not in used_tools] + [l for l in LOAD_KINDS if l not in used_loads]
    if missing:
        raise SystemExit(f"no level uses: {', '.join(missing)}")


# ---- Every leg starts with the tractor facing its way --------------------------------------
# A leg starts where the game puts the tractor: its start, a tool zone's handling spot (which
# faces away from the zone's heading) and the loading spot. The tractor starts and the tool
# zones are turned towards the next task (round the first building in the way); the check then
# fails a leg that starts more than LEG_TURN_LIMIT degrees off that way.

LEG_TURN_LIMIT = 45
TOOL_TASKS = {"attach", "release"}


def yaw_towards(a, b):
    return round(math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])) % 360, 1)


def crosses(a, b, box):
    """Whether the ground segment a-b passes through the box (xmin, zmin, xmax, zmax)."""
    x0, z0, x1, z1 = box
    t0, t1 = 0.0, 1.0
    for p, d, lo, hi in ((a[0], b[0] - a[0], x0, x1), (a[2], b[2] - a[2], z0, z1)):
        if abs(d) < 1e-9:
            if p <= lo or p >= hi:
                return False
            continue
        u, v = sorted(((lo - p) / d, (hi - p) / d))
        t0, t1 = max(t0, u), min(t1, v)
        if t0 >= t1:
            return False
    return True


ROUTE_MARGIN = 3  # how wide the routes go round a building, in metres


def first_aim(at, target):
    """Where a leg from `at` first heads: the target, or round the first building in the way,
    by the corner that makes the shorter way."""
    boxes = [(ox - sx / 2 - ROUTE_MARGIN, oz - sz / 2 - ROUTE_MARGIN, ox + sx / 2 + ROUTE_MARGIN,
              oz + sz / 2 + ROUTE_MARGIN) for _, (ox, _, oz), (sx, _, sz) in NAV_OBSTACLES]
    in_way = [b for b in boxes if crosses(at, target, b)]
    if not in_way:
        return target
    dist = lambda p, q: math.hypot(q[0] - p[0], q[2] - p[2])
    box = min(in_way, key=lambda b: dist(at, ((b[0] + b[2]) / 2, 0, (b[1] + b[3]) / 2)))
    corners = [(x, 0, z) for x in (box[0], box[2]) for z in (box[1], box[3])]
    open_corners = [c for c in corners if not crosses(at, c, (box[0] + 0.01, box[1] + 0.01, box[2] - 0.01,
                                                              box[3] - 0.01))]
    return min(open_corners or corners, key=lambda c: dist(at, c) + dist(c, target))


def turn_between(a, b):
    return abs((b - a + 180) % 360 - 180)


def by_name(children, name):
    return next(c for c in children if c["name"] == name)


def legs(level_object):
    """(where the leg starts, the tractor's heading there, the next task) for every leg the
    tractor drives, in order."""
    spawns = by_name(level_object["children"], "Spawns")["children"]
    tasks = by_name(level_object["children"], "Tasks")["children"]
    start = by_name(spawns, "TractorStart")
    out = [(start["position"], start["rotation"][1], 0)]
    for k, task in enumerate(tasks[:-1]):
        kind = task.get("template")
        if kind == "RideSpot":
            out = [(start["position"], start["rotation"][1], k + 1)]
        elif kind == "ToolZone":
            out.append((task["position"], (task["rotation"][1] + 180) % 360, k + 1))
        elif kind == "LoadingZone":
            spot = by_name(spawns, "LoadingSpot")
            out.append((spot["position"], spot["rotation"][1], k + 1))
    return [(p, yaw, tasks[n]) for p, yaw, n in out if n < len(tasks)]


def face_the_route(level_object):
    """Turns the tractor's start and each tool zone towards the task after it."""
    spawns = by_name(level_object["children"], "Spawns")["children"]
    tasks = by_name(level_object["children"], "Tasks")["children"]
    start = by_name(spawns, "TractorStart")
    first = 1 if tasks[0].get("template") == "RideSpot" else 0
    if first < len(tasks):
        aim = first_aim(start["position"], tasks[first]["position"])
        start["rotation"] = [0, yaw_towards(start["position"], aim), 0]
    for here, after in zip(tasks, tasks[1:]):
        if here.get("template") == "ToolZone":
            aim = first_aim(here["position"], after["position"])
            here["rotation"] = [0, (yaw_towards(here["position"], aim) + 180) % 360, 0]
    if len(tasks) > 1 and tasks[-1].get("template") == "ToolZone":
        park_facing_in(tasks[-1], tasks[-2]["position"])
    return level_object


def park_facing_in(zone, came_from):
    """A zone that ends the level parks the tractor facing the way it drove in, its tool trailing
    back along its way in rather than into whatever stands beyond the circle."""
    zone["rotation"] = [0, yaw_towards(zone["position"], first_aim(zone["position"], came_from)), 0]
    return zone


def check_leg_headings(where, level_object):
    for at, yaw, task in legs(level_object):
        want = yaw_towards(at, first_aim(at, task["position"]))
        if turn_between(yaw, want) > LEG_TURN_LIMIT:
            raise SystemExit(f"{where}: the leg to {task['name']} starts facing {yaw:g} degrees, "
                             f"{turn_between(yaw, want):.0f} off the way to it ({want:g})")
    return level_object


# ---- The tool waiting to be hitched ---------------------------------------------------------
# Each hitching zone has its tool standing in its circle until the player hitches it: the tool's
# model, where the tractor's hitch will be once the zone has put the tractor at its handling spot
# (so the tool does not move as it goes on). ToolsHandler hides it when the hitched tool shows.

HITCH_BEHIND = -make_avatars.HITCH_Z  # the tractor's hitch, this far behind its origin
WAITING_TOOLS = {f"Waiting{name}": {"name": f"Waiting{name}", "children": make()}
                 for name, make in make_avatars.TOOLS}
TEMPLATES.update(WAITING_TOOLS)
# How far each tool reaches back from its hitch, and its half width (its wheels, boom, platform).
TOOL_REACH = {"Hull": (3.4, 1.6), "Seeder": (1.9, 1.7), "SprayMachine": (3.0, 1.0), "cutter": (2.4, 1.8),
              "Trolly": (4.8, 1.2), "waterTank": (3.9, 0.9), "cart": (3.4, 1.0), "DamagedVehicle": (7.6, 1.2)}


def waiting_tool_pose(zone):
    """Where a hitching zone's tool stands: behind the hitch of the tractor at the handling spot,
    which faces the zone's heading turned 180 degrees."""
    yaw = zone["rotation"][1]
    x, _, z = zone["position"]
    a = math.radians(yaw)
    return (round(x + HITCH_BEHIND * math.sin(a), 3), 0, round(z + HITCH_BEHIND * math.cos(a), 3)), (yaw + 180) % 360


def add_waiting_tools(level_object, path):
    """Puts the tool of every hitching zone in its circle and tells the zone which it is."""
    me = f"{path}/{level_object['name']}"
    waiting = []
    for task in by_name(level_object["children"], "Tasks")["children"]:
        if task.get("template") != "ToolZone":
            continue
        fields = task["components"][0]["fields"]
        if not fields["attachTool"] or fields["toolType"] == "None":
            continue
        at, yaw = waiting_tool_pose(task)
        name = f"{task['name']} {fields['toolType']}"
        waiting.append({"name": name, "template": f"Waiting{fields['toolType']}", "position": list(at),
                        "rotation": [0, yaw, 0]})
        fields["waitingTool"] = f"{me}/Waiting Tools/{name}"
    if waiting:
        level_object["children"].append({"name": "Waiting Tools", "children": waiting})
    return level_object


def check_waiting_tools(where, level_object, things):
    """A waiting tool's hitch stands in its zone's circle and nothing of the farm stands on the tool."""
    tasks = {t["name"]: t for t in by_name(level_object["children"], "Tasks")["children"]}
    for group in level_object["children"]:
        if group["name"] != "Waiting Tools":
            continue
        for tool in group["children"]:
            zone = tasks[" ".join(tool["name"].split(" ")[:2])]
            kind = tool["template"][len("Waiting"):]
            x, _, z = tool["position"]
            zx, _, zz = zone["position"]
            if math.hypot(x - zx, z - zz) >= CIRCLE_RADIUS["ToolZone"]:
                raise SystemExit(f"{where}: the {kind} waits outside the circle of {zone['name']}")
            reach, half = TOOL_REACH[kind]
            a = math.radians(tool["rotation"][1])
            for k in range(int(reach / 0.5) + 1):
                px, pz = x - k * 0.5 * math.sin(a), z - k * 0.5 * math.cos(a)
                for name, tx, tz, hx, hz in things:
                    if math.hypot(max(abs(tx - px) - hx, 0), max(abs(tz - pz) - hz, 0)) < half:
                        raise SystemExit(f"{where}: {name} stands on the {kind} waiting in {zone['name']}")
    return level_object


# ---- Nothing stands in a task's circle ------------------------------------------------------
# The farm's standing things (rocks, trees, the tool yard's bales and spare tools, the buildings)
# are read from the shared scenery; a task's trigger circle must be clear of all of them.

SHARED = os.path.join(out_root.ROOT, "content", "scenes", "shared")
TOOL_AREA_AT = (-25, 0, 10)  # where the gameplay scene puts the tool yard's objects
FARMHOUSE_AT = (20, 0, 15)   # and the farmhouse, barn and silo
CIRCLE_RADIUS = {"ToolZone": 3.5, "LevelEndZone": 4}


def standing_things():
    """(name, x, z, half width, half depth) of everything standing on the farm, buildings included."""
    out = []
    with open(os.path.join(SHARED, "farmhouse.json")) as f:
        for building in json.load(f)["objects"]:
            bx, _, bz = building["position"]
            for part in building.get("children", []):
                if part["name"] in ("Walls", "Tank"):
                    sx, _, sz = part["components"][0]["fields"]["size"]
                    out.append((building["name"], FARMHOUSE_AT[0] + bx, FARMHOUSE_AT[2] + bz, sx / 2, sz / 2))
    with open(os.path.join(SHARED, "scenery.json")) as f:
        scenery = json.load(f)["objects"]
    for group in scenery:
        if group.get("name") in ("Rocks", "Trees"):
            for o in group.get("children", []):
                x, _, z = o["position"]
                out.append((o["name"], x, z, 0.6, 0.6))
    with open(os.path.join(SHARED, "tool_area.json")) as f:
        for o in json.load(f)["objects"]:
            if o.get("name") != "Yard":
                x, _, z = o.get("position", [0, 0, 0])
                out.append((o["name"], TOOL_AREA_AT[0] + x, TOOL_AREA_AT[2] + z, 0.8, 0.8))
    return out


def check_task_circles(where, tasks, things):
    for task in tasks:
        radius = CIRCLE_RADIUS.get(task.get("template"))
        if radius is None:
            continue
        x, _, z = task["position"]
        for name, tx, tz, hx, hz in things:
            # From the circle's centre to the nearest point of the thing's footprint.
            if math.hypot(max(abs(tx - x) - hx, 0), max(abs(tz - z) - hz, 0)) < radius:
                raise SystemExit(f"{where}: {name} stands in the circle of {task['name']}")


# ---- A tractor parked in a tool zone stands clear of the yard's solids ---------------------
# The zone puts the tractor at its handling spot with the tool it has then (the one it hitches,
# unhitches or brings to park). Their footprints there, the widest tractor's body from its
# wheels' outside to its hitch and the tool's from the hitch back, must not reach into any
# collider of the tool yard (tool_area.json).

TRACTOR_HALF_WIDTH = max(t["track"] + max(t["rear_w"], t["front_w"]) + 0.2 for t in make_avatars.TRACTORS) / 2
TRACTOR_FRONT = max(t["axle_front"] + max(t["front"] / 2, 0.6) for t in make_avatars.TRACTORS)


def yard_solids():
    """(name, x, z, half width, half depth) of every collider of the tool yard, on the ground."""
    out = []

    def walk(o, x0, z0, name):
        x, _, z = (x0 + o.get("position", [0, 0, 0])[0], 0, z0 + o.get("position", [0, 0, 0])[2])
        rx, ry, rz = o.get("rotation", [0, 0, 0])
        if ry % 360:
            raise SystemExit(f"{name}: a turned yard object is not measured here")
        for c in o.get("components", []):
            if c["type"] == "BoxCollider":
                sx, sy, sz = c["fields"]["size"]
                sx, sy = (sy, sx) if abs(rz) % 180 == 90 else (sx, sy)
                sy, sz = (sz, sy) if abs(rx) % 180 == 90 else (sy, sz)
                out.append((name, x, z, sx / 2, sz / 2))
        for child in o.get("children", []):
            walk(child, x, z, name)

    with open(os.path.join(SHARED, "tool_area.json")) as f:
        for o in json.load(f)["objects"]:
            walk(o, TOOL_AREA_AT[0], TOOL_AREA_AT[2], o["name"])
    return out


def overlaps(centre, half, yaw, box):
    """Whether a rectangle (centre, half sizes across and along, turned yaw degrees) and a
    box on the ground axes (name, x, z, half width, half depth) overlap."""
    _, bx, bz, bhx, bhz = box
    a = math.radians(yaw)
    along, across = (math.sin(a), math.cos(a)), (math.cos(a), -math.sin(a))
    dx, dz = bx - centre[0], bz - centre[1]
    for ax, az in ((1, 0), (0, 1), across, along):
        reach = half[0] * abs(across[0] * ax + across[1] * az) + half[1] * abs(along[0] * ax + along[1] * az)
        if abs(dx * ax + dz * az) >= reach + bhx * abs(ax) + bhz * abs(az) - 1e-9:
            return False
    return True


def parked_footprints(zone, tool):
    """(what, centre, half sizes, yaw) of the tractor and its tool at a zone's handling spot."""
    yaw = (zone["rotation"][1] + 180) % 360
    x, _, z = zone["position"]
    a = math.radians(yaw)
    at = lambda d: (x + d * math.sin(a), z + d * math.cos(a))
    back = -HITCH_BEHIND
    out = [("tractor", at((TRACTOR_FRONT + back) / 2), (TRACTOR_HALF_WIDTH, (TRACTOR_FRONT - back) / 2), yaw)]
    if tool != "None":
        reach, half = TOOL_REACH[tool]
        out.append((tool, at(back - reach / 2), (half, reach / 2), yaw))
    return out


def check_parked_clear(where, zone, tool, solids):
    for what, centre, half, yaw in parked_footprints(zone, tool):
        for box in solids:
            if overlaps(centre, half, yaw, box):
                raise SystemExit(f"{where}: parked in {zone['name']}, the {what} stands in {box[0]}")


def check_parked_in_zones(where, level, level_object, solids):
    """Each tool zone of a level, with the tool the tractor has as the zone parks it."""
    tasks = by_name(level_object["children"], "Tasks")["children"]
    tool = level["start"].get("tool", "None")
    for step, task in zip(level["tasks"], tasks):
        if step["kind"] == "attach":
            tool = step["tool"]
        if task.get("template") == "ToolZone":
            check_parked_clear(where, task, tool, solids)
        if step["kind"] == "release":
            tool = "None"
    return level_object


# ---- The level set ----------------------------------------------------------------------
# Each mode grows harder: more tasks, longer drives across the farm, tighter clocks.

RIDE_TEXT = "Walk the farmer over to the tractor with the joystick, then press RIDE to climb in."
HURRY = " The clock is running!"
LOAD_TEXT = "Drive to the yellow circle at the loading spot and park there for the fork lifter."


def fork_text(heap, vehicle, it="it"):
    """How the fork lifter picks the crop up and where it goes, said the first time it is driven."""
    text = (f"Drive the fork lifter into the yellow box in front of the {heap}. Lower the fork with FORK \u25bc "
            f"(Page Down), then drive slowly into the {heap}: the fork lifts {it}. Bring {it} to the blue circle by "
            f"the {vehicle}.")
    TOP_BAR_FORMS[text] = (f"In the yellow box lower the fork (FORK \u25bc), drive slowly into the {heap}, "
                           f"take {it} to the {vehicle}.")
    return text


# The top bar's short form of each text too long for two lines there. The dialog shows the
# whole text; once it is closed the bar is where the task stays written.
TOP_BAR_FORMS = {
    "Hitch the seeder at the tool yard's blue circle, then sow the ploughed field: drive to its green circle "
    "before time runs out.": "Hitch the seeder at the tool yard, then drive to the ploughed field's green circle.",
    "The seed sacks are on the cart. Take them to the blue circle at the barn door and unhitch the cart there.":
        "Take the cart to the blue circle at the barn door and unhitch it.",
    "The trolley is full of wheat. Drive it to the blue circle in the tool yard and unhitch it there.":
        "Drive the trolley to the blue circle in the tool yard and unhitch it.",
    "The garden is dry! Drive to the tool yard and hitch the water tank in the blue circle.":
        "Drive to the tool yard and hitch the water tank in the blue circle.",
    "Saplings for the woods! Take the trolley to the blue circle at the edge of the woods and unhitch it.":
        "Take the trolley to the blue circle at the edge of the woods and unhitch it.",
    "Plough on. Plough the far end of the ploughed field: park in the green circle on its north side before "
    "time runs out.": "Plough on. Park in the green circle on the ploughed field's north side.",
    "Hitch the trolley at the tool yard's blue circle. " + LOAD_TEXT:
        "Hitch the trolley at the tool yard, then park in the loading spot's yellow circle.",
    "Hitch the sprayer at the tool yard's blue circle, then spray the wheat: drive to the green circle at the "
    "wheat field.": "Hitch the sprayer at the tool yard, then drive to the wheat field's green circle.",
    "Harvest time! Hitch the cutter at the tool yard's blue circle, then drive it to the green circle at the "
    "wheat field.": "Hitch the cutter at the tool yard, then drive to the wheat field's green circle.",
    "Sunflower seeds for the silo! Drive the trolley to the blue circle behind the silo and unhitch it.":
        "Drive the trolley to the blue circle behind the silo and unhitch it.",
    "Sprayer on. Spray the far end of the wheat field: park in the green circle on its north side before time "
    "runs out.": "Sprayer on. Park in the green circle on the wheat field's north side.",
    "Market day! The hens for our barn are waiting at the market stall. Drive into the yellow spot under the "
    "awning and wait while the cages go on.": "Drive into the market's yellow spot and wait while the hens go on.",
    "Trolley off, the hens are in the barn. Now drive back to the market's yellow spot to be paid before time "
    "runs out.": "Trolley off. Drive back to the market's yellow spot to be paid.",
    "Hitch the water tank at the tool yard's blue circle, then fill it at the pond: park in the green circle "
    "by the water.": "Hitch the water tank at the tool yard, then park in the pond's green circle.",
    "The hens are going to the barn. Take the cart to the blue circle at the barn door and unhitch it.":
        "Take the cart to the blue circle at the barn door and unhitch it.",
    "The maize is for the silo. Drive the trolley to the blue circle behind the silo and unhitch it.":
        "Drive the trolley to the blue circle behind the silo and unhitch it.",
    "Logs for the sawmill! Drive the trolley up the road to the blue circle at the north gate and unhitch it.":
        "Drive the trolley to the blue circle at the north gate and unhitch it.",
    "Hitch the cart at the tool yard's blue circle. " + LOAD_TEXT:
        "Hitch the cart at the tool yard, then park in the loading spot's yellow circle.",
    "Cart on. " + LOAD_TEXT: "Cart on. Park in the loading spot's yellow circle for the fork lifter.",
    "Follow the arrow: hitch the cart at the tool yard, load the saplings at the loading bay, then take them "
    "to the farmhouse.": "Hitch the cart at the tool yard, load the saplings at the loading bay, then go to the farmhouse.",
}
# The top bar's text box and type (Canvas/TopBar/InstructionText in the gameplay scene).
TOP_BAR_BOX = (640, 58)
TOP_BAR_SIZE = 24


def top_bar_text(where, text):
    """The top bar's form of a text: "" where the text itself reads there at full size on two
    lines, else its short form, which must."""
    if text_fit.fits(text, TOP_BAR_SIZE, TOP_BAR_BOX, 2):
        return ""
    short = TOP_BAR_FORMS.get(text.removesuffix(HURRY))
    if short is None:
        raise SystemExit(f"{where}: too long for the top bar and no short form in TOP_BAR_FORMS: {text!r}")
    if not text_fit.fits(short, TOP_BAR_SIZE, TOP_BAR_BOX, 2):
        raise SystemExit(f"{where}: the top bar's short form is still longer than two lines: {short!r}")
    return short


def top_bar_in_turn(where, level):
    return [top_bar_text(f"{where} text {k}", t) for k, t in enumerate(dialogues_in_turn(level))]


def with_clock_note(levels):
    """Every timed level's first text says the clock is running; no other level's does."""
    for mode, group in levels.items():
        for i, level in enumerate(group):
            first = level["say"][0].removesuffix(HURRY)
            level["say"][0] = first + HURRY if level["time"] > 0 else first
    return levels


def check_clock_note(where, timed, first):
    """A timed level's first text, as written, ends with the clock note; an untimed one's does not."""
    if timed != first.endswith(HURRY):
        need = "end with" if timed else "leave out"
        raise SystemExit(f"{where}: its first text must {need} {HURRY.strip()!r}: {first!r}")


def check_clock_notes(where, objects):
    """The first line of every written level of a mode, the tug-of-war matches included."""
    for level_object in objects:
        for c in level_object["components"]:
            f = c["fields"]
            if c["type"] == "LevelMeta":
                check_clock_note(f"{where} {level_object['name']}", f["isTimeOn"], f["dialoguesInTurn"][0])
            elif c["type"] == "LevelMeta_TugOfWar":
                check_clock_note(f"{where} {level_object['name']}", f["isTimeOn"], f["instruction"])
    return objects


def say(start, after_hitch, after_unhitch=""):
    """Dialogues 0-3: at the start, after riding or hitching, (parking for the loader), after unhitching."""
    return [start, after_hitch, "", after_unhitch]


LEVELS = {
    1: [
        {"start": on_foot(0), "time": 120,
         "tasks": [ride(), attach("Hull", "tool yard"), finish("ploughed field")],
         "after": {1: "Plough on. Drive it to the green circle in the ploughed field."},
         "say": say(RIDE_TEXT,
                    "Hitch the plough at the tool yard's blue circle, then drive it to the green circle in the ploughed field.")},
        {"start": on_foot(1), "time": 135,
         "tasks": [ride(), attach("Seeder", "tool yard"), finish("ploughed field", late=True)],
         "after": {1: "Seeder on. Sow the ploughed field: drive to its green circle before time runs out."},
         "say": say(RIDE_TEXT + HURRY,
                    "Hitch the seeder at the tool yard's blue circle, then sow the ploughed field: drive to its green circle before time runs out.")},
        {"start": in_tractor(0, "Trolly", "WheatCrop"), "time": 140,
         "tasks": [release("Trolly", "tool yard east"), attach("cutter", "tool yard west"), finish("wheat field")],
         "say": say("The trolley is full of wheat. Drive it to the blue circle in the tool yard and unhitch it there.",
                    "Cutter on. Take it to the wheat field and park in the green circle.",
                    "Trolley off. Now drive to the next blue circle and hitch the cutter.")},
        {"start": in_tractor(2, "cart", "Seeds"), "time": 0,
         "tasks": [release("cart", "barn door"), attach("Seeder", "tool yard"), finish("far ploughed field")],
         "say": say("The seed sacks are on the cart. Take them to the blue circle at the barn door and unhitch the cart there.",
                    "Seeder on. Sow the far end of the ploughed field: drive round to the green circle on its north side.",
                    "Cart off. Now drive to the tool yard and hitch the seeder in the blue circle.")},
        {"start": on_foot(2), "time": 0,
         "tasks": [ride(), attach("SprayMachine", "tool yard west"), release("SprayMachine", "wheat field"),
                   park_tool("tool yard")],
         "after": {1: "Sprayer on. Leave it at the blue circle by the wheat field."},
         "say": say(RIDE_TEXT,
                    "Hitch the sprayer at the tool yard's blue circle, then leave it at the blue circle by the wheat field.",
                    "Sprayer off. Drive back to the tool yard and park in the blue circle to end the day.")},
        {"start": in_tractor(3, "Trolly", "Trees"), "time": 125,
         "tasks": [release("Trolly", "woods"), attach("Hull", "tool yard east"), finish("far ploughed field", late=True)],
         "say": say("Saplings for the woods! Take the trolley to the blue circle at the edge of the woods and unhitch it." + HURRY,
                    "Plough on. Plough the far end of the ploughed field: park in the green circle on its north side before time runs out.",
                    "Trolley off. Hurry back to the tool yard and hitch the plough in the blue circle.")},
        {"start": on_foot(0), "time": 0,
         "tasks": [ride(), attach("Trolly", "tool yard"), load_at_spot(), fork("WheatCrop"), finish("silo")],
         "after": {1: "Trolley on. " + LOAD_TEXT},
         "say": [RIDE_TEXT,
                 "Hitch the trolley at the tool yard's blue circle. " + LOAD_TEXT,
                 fork_text("wheat bales", "trolley", "them"),
                 "The wheat is on the trolley. Take it to the silo and park in the green circle."]},
        {"start": in_tractor(0, "Trolly", "Seeds", loaded=False), "time": 0, "item": 3, "props": ["SeedShop"],
         "tasks": [shop(), release("Trolly", "tool yard east"), attach("Seeder", "tool yard west"),
                   finish("ploughed field")],
         "after": {2: "Seeder on. Sow the ploughed field: drive to its green circle."},
         "say": say("We are out of seed! Drive the trolley to the green circle at the seed shop's door and buy a bag.",
                    "Well done! Follow the arrow to the next circle: first the tool yard, then the ploughed field's green circle.",
                    "Trolley off. Drive to the next blue circle and hitch the seeder.")},
    ],
    2: [
        {"start": on_foot(0), "time": 0,
         "tasks": [ride(), attach("SprayMachine", "tool yard"), finish("wheat field")],
         "after": {1: "Sprayer on. Spray the wheat: drive to the green circle at the wheat field."},
         "say": say(RIDE_TEXT,
                    "Hitch the sprayer at the tool yard's blue circle, then spray the wheat: drive to the green circle at the wheat field.")},
        {"start": in_tractor(1), "time": 120,
         "tasks": [attach("waterTank", "tool yard"), finish("farmhouse")],
         "say": say("The garden is dry! Drive to the tool yard and hitch the water tank in the blue circle.",
                    "Bring the water to the farmhouse: park in the green circle before time runs out.")},
        {"start": on_foot(2), "time": 0,
         "tasks": [ride(), attach("cart", "tool yard"), finish("barn")],
         "after": {1: "Cart on. Take it to the green circle at the barn."},
         "say": say(RIDE_TEXT, "Hitch the cart at the tool yard's blue circle, then take it to the green circle at the barn.")},
        {"start": on_foot(0), "time": 0,
         "tasks": [ride(), attach("cutter", "tool yard"), finish("wheat field", late=True)],
         "after": {1: "Cutter on. Harvest the wheat: drive to the green circle at the wheat field."},
         "say": say(RIDE_TEXT,
                    "Harvest time! Hitch the cutter at the tool yard's blue circle, then drive it to the green circle at the wheat field.")},
        {"start": in_tractor(2, "Seeder"), "time": 150,
         "tasks": [release("Seeder", "tool yard east"), attach("Trolly", "tool yard west"), finish("silo")],
         "say": say("Sowing is done. Drive to the blue circle in the tool yard to unhitch the seeder.",
                    "Trolley on. Take it to the silo and park in the green circle before time runs out.",
                    "Seeder off. Drive to the next blue circle and hitch the trolley.")},
        {"start": in_tractor(4, "Trolly", "SunflowerCrop"), "time": 120,
         "tasks": [release("Trolly", "silo yard"), attach("SprayMachine", "tool yard west"),
                   finish("far wheat field", late=True)],
         "say": say("Sunflower seeds for the silo! Drive the trolley to the blue circle behind the silo and unhitch it." + HURRY,
                    "Sprayer on. Spray the far end of the wheat field: park in the green circle on its north side before time runs out.",
                    "Trolley off. Hurry across the farm to the tool yard and hitch the sprayer in the blue circle.")},
        {"start": in_tractor(1, "Trolly"), "time": 0,
         "tasks": [load_at_spot(), fork("SunflowerCrop"), finish("barn")],
         "say": [LOAD_TEXT, "",
                 fork_text("sunflower heap", "trolley"),
                 "Sunflowers loaded. Take them to the barn and park in the green circle."]},
        {"start": in_tractor(1, "Trolly", "HensCage", loaded=False), "time": 90, "props": ["MarketStall"],
         "tasks": [market_pickup(), release("Trolly", "barn door"), market()],
         "say": say("Market day! The hens for our barn are waiting at the market stall. Drive into the yellow spot under "
                    "the awning and wait while the cages go on." + HURRY,
                    "Hens on board! Take them home: unhitch the trolley in the blue circle at the barn door.",
                    "Trolley off, the hens are in the barn. Now drive back to the market's yellow spot to be paid "
                    "before time runs out.")},
    ],
    3: [
        {"start": on_foot(1), "time": 0,
         "tasks": [ride(), attach("Trolly", "tool yard"), finish("barn")],
         "after": {1: "Trolley on. Take it to the green circle at the barn."},
         "say": say(RIDE_TEXT, "Hitch the trolley at the tool yard's blue circle, then take it to the green circle at the barn.")},
        {"start": in_tractor(0), "time": 110,
         "tasks": [attach("DamagedVehicle", "tool yard"), finish("farmhouse", late=True)],
         "say": say("A car broke down in the tool yard. Drive to the blue circle and hook it up.",
                    "Tow the car to the farmhouse and park in the green circle before time runs out.")},
        {"start": on_foot(2), "time": 0,
         "tasks": [ride(), attach("waterTank", "tool yard"), finish("pond")],
         "after": {1: "Tank on. Fill it at the pond: park in the green circle by the water."},
         "say": say(RIDE_TEXT,
                    "Hitch the water tank at the tool yard's blue circle, then fill it at the pond: park in the green circle by the water.")},
        {"start": in_tractor(3, "cart", "HensCage"), "time": 120,
         "tasks": [release("cart", "barn door"), attach("Trolly", "tool yard east"), finish("silo")],
         "say": say("The hens are going to the barn. Take the cart to the blue circle at the barn door and unhitch it." + HURRY,
                    "Trolley on. Take it to the silo and park in the green circle before time runs out.",
                    "Cart off. Now drive to the tool yard and hitch the trolley in the blue circle.")},
        {"start": in_tractor(2, "Trolly", "MaizeCrop"), "time": 160,
         "tasks": [release("Trolly", "silo yard"), attach("DamagedVehicle", "south gate"), park_tool("tool yard", late=True)],
         "say": say("The maize is for the silo. Drive the trolley to the blue circle behind the silo and unhitch it." + HURRY,
                    "Car hooked up. Tow it to the tool yard and park in the blue circle before time runs out.",
                    "Trolley off. A car broke down at the south gate: drive down the road and hook it up in the blue circle.")},
        {"start": in_tractor(5, "Trolly", "PileOfLogs"), "time": 150,
         "tasks": [release("Trolly", "north gate"), attach("waterTank", "east meadow"), finish("pond", late=True)],
         "say": say("Logs for the sawmill! Drive the trolley up the road to the blue circle at the north gate and unhitch it." + HURRY,
                    "Tank on. Fill it at the pond: park in the green circle by the water before time runs out.",
                    "Trolley off. Cross the farm to the east meadow and hitch the water tank in the blue circle.")},
        {"start": on_foot(2), "time": 240,
         "tasks": [ride(), attach("cart", "tool yard"), load_at_spot(), fork("MaizeCrop"), finish("farmhouse")],
         "after": {1: "Cart on. " + LOAD_TEXT + HURRY},
         "say": [RIDE_TEXT + HURRY,
                 "Hitch the cart at the tool yard's blue circle. " + LOAD_TEXT,
                 fork_text("maize heap", "cart"),
                 "The maize is in the cart. Take it to the farmhouse before time runs out."]},
        {"start": on_foot(1), "time": 0, "item": 5, "props": ["LoadingBay"],
         "tasks": [ride(), attach("cart", "tool yard east"), goods(), finish("farmhouse")],
         "after": {1: "Cart on. Follow the arrow to the loading bay and wait in its orange circle while the "
                      "saplings go on.",
                   2: "Saplings on. Take them to the green circle at the farmhouse."},
         "say": say(RIDE_TEXT,
                    "Follow the arrow: hitch the cart at the tool yard, load the saplings at the loading bay, then take them to the farmhouse.")},
    ],
}
with_clock_note(LEVELS)


# ---- A scenario per level, played with the controls alone ---------------------------------

SCENARIOS = os.path.join(out_root.ROOT, "tests", "scenarios")
PANEL = "Canvas/InstructionManager/InstructionPanel"
TOP_BAR = "Canvas/TopBar/InstructionText"


def q(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def _find(node, key):
    if isinstance(node, dict):
        if key in node:
            return node[key]
        node = list(node.values())
    if isinstance(node, list):
        for v in node:
            found = _find(v, key)
            if found is not None:
                return found
    return None


# Task kinds the written scenarios know how to play; a level with other kinds keeps a
# scenario written by hand.
SCRIPTED_KINDS = {"ride", "attach", "release", "park_tool", "finish"}


def scenario(mode, index, count, level):
    if any(t["kind"] not in SCRIPTED_KINDS for t in level["tasks"]):
        return None
    rewards = _find(json.load(open(os.path.join(ROOT, "..", "shared", "services.json"))), "rewardPerLevels")
    rate_every = _find(json.load(open(os.path.join(ROOT, "..", "gameplay.json"))), "rateUsEveryLevels")
    me = f"Levels/Mode{mode}Levels/Level {index + 1}"
    unlock = f"TotalLevelsUnlockedMode{mode}"
    texts, turn = dialogues_in_turn(level), 0
    # What the top bar shows of each: its short form where it has one.
    bars = [b or t for b, t in zip(top_bar_in_turn(me, level), texts)]
    out = [f"# Mode {mode}, level {index + 1}, played with the controls alone from the first dialogue to the",
           "# completion panel, then Next. Written by scripts/make_levels.py from the level's description.",
           "set-int TotalCoinsEarned 1000", f"set-int CurrentMode {mode}", f"set-int SelectedLevel {index}",
           f"set-int {unlock} {index}", f"set-field Game_Controller Mode Mode_{mode}",
           f"set-field Game_Controller totalUnlockedLevelsPref {unlock}",
           "load Gameplay", "wait-frames 1", f"expect-active {q(me)}", f"expect-active {PANEL}",
           f"wait-until-text {PANEL}/Text {q(texts[0])} 15", f"expect-text {TOP_BAR} {q(bars[0])}",
           f"press {PANEL}/CloseButton",
           f"expect-inactive {PANEL}", f"expect-{'active' if level['time'] else 'inactive'} Canvas/TimeBar"]
    for k, t in enumerate(level["tasks"]):
        task = q(f"{me}/Tasks/Task {k}")
        kind = t["kind"]
        if kind == "ride":
            out += [f"walk-to {q(me + '/Spawns/TractorStart')} 40 3",
                    "wait-until-active Canvas/VehicleButtons/RideButton 5", "press Canvas/VehicleButtons/RideButton"]
        elif kind in ("attach", "release"):
            button = "AttachButton" if kind == "attach" else "ReleaseButton"
            out += [f"drive-to {task} 150", f"wait-until-active Canvas/VehicleButtons/{button} 10",
                    f"press Canvas/VehicleButtons/{button}"]
        else:
            out += [f"drive-to {task} 150"]
        if kind in DIALOGUE_AFTER:
            turn += 1
            out += [f"wait-until-active {PANEL} 10",
                    f"wait-until-text {PANEL}/Text {q(texts[turn])} 15",
                    f"expect-text {TOP_BAR} {q(bars[turn])}",
                    f"press {PANEL}/CloseButton", "expect-active Canvas/TractorControls"]
    if mode == 2 and (index + 1) % 5 == 0:
        out += ["# This level offers another mode first.", "wait-until-active Canvas/TryNewModePanel 20",
                "expect-inactive Canvas/LevelCompletePanel", "press Canvas/TryNewModePanel/Card/CloseButton",
                "wait-until-active Canvas/LevelCompletePanel 5"]
    else:
        out += ["wait-until-active Canvas/LevelCompletePanel 20"]
    rates = not (mode == 2 and (index + 1) % 5 == 0) and rate_every and (index + 1) % rate_every == 0
    if rates:
        out += ["# Every third level asks for a rating, once its result has been seen.",
                "expect-inactive Canvas/RateUsPanel"]
    out += ["expect-inactive Canvas/LevelFailedPanel"]
    last = index == count - 1
    if last:
        out += ["# The last level of the mode has no level after it to unlock."]
    out += [f"expect-int {unlock} {index if last else index + 1}", "wait 5",
            f"expect-int TotalCoinsEarned {1000 + rewards[index]}"]
    if rates:
        out += ["# It waits for the won level's advert to be closed.", "wait-until-ad interstitial 10",
                "expect-inactive Canvas/RateUsPanel", "wait-real 3.2", "press AdOverlay/FullScreenAd/Close",
                "wait-until-active Canvas/RateUsPanel 5", "press Canvas/RateUsPanel/Card/LaterButton",
                "expect-inactive Canvas/RateUsPanel", f"expect-int TotalCoinsEarned {1000 + rewards[index]}"]
    out += ["press Canvas/LevelCompletePanel/Card/NextButton",
            f"expect-int SelectedLevel {(index + 1) % count}", "wait 1", "expect-scene Gameplay",
            f"expect-active {q(f'Levels/Mode{mode}Levels/Level {(index + 1) % count + 1}')}"]
    return "\n".join(out) + "\n"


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


def pauses_on_back(control):
    """While a tool zone holds the tractor the II button is hidden with the other controls and
    ATTACH or RELEASE is up: back opens the pause panel from there, as II does elsewhere."""
    control["components"].append({"type": "BackAction", "fields": {"onBack": [gm("pauseGameDialoug")]}})
    return control


def gm(op):
    return {"target": "GameManager", "call": f"GamePlayManager.{op}"}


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
    """The waiting overlay while the goods go on the tractor: a small card under the clock,
    so that the bay and the tractor stay in view."""
    return {"name": "GoodsLoadingPanel", "active": False,
            "components": [ui_rect((0.5, 1), (360, 110), (0, -215)),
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


def level_ui():
    # The card is a child so that a soft backdrop, reaching past the panel to every edge of
    # the screen, can be drawn under it; the level goes on meanwhile, so the backdrop only
    # dims the world lightly and lets touches through to the controls.
    panel = {"name": "InstructionPanel", "active": False,
             "components": [ui_rect((0.5, 1), (580, 290), (0, -295))],
             "children": [
                 {"name": "Backdrop", "components": [ui_rect((0.5, 0.5), (8000, 8000), (0, 0)),
                                                     {"type": "Image", "fields": {
                                                         "color": [0, 0, 0, 0.32], "sprite": "backdrop",
                                                         "catchesTouches": False}}]},
                 {"name": "Card", "components": [{"type": "Image", "fields": {"color": [0.08, 0.1, 0.14, 0.88]}}]},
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
        pauses_on_back(button("AttachButton", "ATTACH", (1, 0), (-80, 365), "#00838f", [gm("PlayAttachAnim")],
                              ["F"])),
        pauses_on_back(button("ReleaseButton", "RELEASE", (1, 0), (-80, 365), "#6a1b9a", [gm("PlayDettachAnim")],
                              ["F"])),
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
    (cx, cz), (w, d) = NAV_GROUND
    return {"objects": [{"name": "Navigation", "children": [
        {"name": "Walkable Ground", "components": [{"type": "NavSurface", "fields": {
            "shape": "Plane", "size": [w, 0, d], "center": [cx, 0, cz]}}]}] + [
        {"name": f"{n} Obstacle", "position": list(p), "components": [{"type": "NavObstacle", "fields": {
            "size": list(s), "center": [0, s[1] / 2, 0]}}]} for n, p, s in NAV_OBSTACLES]}]}


def write(path, data):
    with open(path, "w") as f:
        if isinstance(data, str):
            f.write(data)
        else:
            json.dump(data, f, indent=1)
            f.write("\n")


# ---- The table of levels in docs/levels.md ----------------------------------------------

DOC = os.path.join(os.path.dirname(__file__), "..", "docs", "levels.md")
TABLE_BEGIN, TABLE_END = "<!-- level table: begin -->", "<!-- level table: end -->"


def level_row(mode, index, level, won):
    st = level["start"]
    start = "on foot" if st["who"] == "farmer" else "tractor" + (", loaded" if st.get("loaded") else "")
    tools = [st["tool"]] if st.get("tool", "None") != "None" else []
    for t in level["tasks"]:
        if "tool" in t and t["tool"] not in tools:
            tools.append(t["tool"])
    loads = [st["load"]] if st.get("loaded") else []
    loads += [f"{t['crop']} (fork lifter)" for t in level["tasks"] if t["kind"] == "fork"]
    kinds = {t["kind"] for t in level["tasks"]}
    where = "seed shop" if "shop" in kinds else "market stall" if "market_load" in kinds else "loading bay"
    if "item" in level:
        loads.append(f"{LOAD_KINDS[level['item']]} ({where})")
    elif kinds & {"goods", "market_load"} and st.get("load", "none") != "none":
        loads.append(f"{st['load']} ({where})")
    timed = f"{level['time']} s" if level["time"] > 0 else "no"
    tasks = ", ".join(t["kind"] for t in level["tasks"])
    bot = won.get((mode, index + 1), "")
    return (f"| {mode} | {index + 1} | {start} | {', '.join(tools) or '-'} | {', '.join(loads) or '-'} | "
            f"{timed} | {len(level['tasks'])} ({tasks}) | {bot} |")


# The tug-of-war levels follow the crop levels of this mode.
TUG_MODE = 2


def tug_row(mode, index, level, won):
    timed = f"{level['time']} s" if level["time"] > 0 else "no"
    how = f"tug of war: rival {level['rival']} N·m, yours {level['engine']} N·m"
    if level["late"]:
        how += ", confetti"
    if "turn_env" in level:
        how += ", turned farm"
    return (f"| {mode} | {index + 1} | tractor, chained | - | - | {timed} | {how} | "
            f"{won.get((mode, index + 1), '')} |")


def write_table(bot_log):
    """Writes the table of levels into docs/levels.md; with the output of
    `furrow --headless --autoplay all`, also the bot's winning times."""
    won = {}
    if bot_log:
        with open(bot_log) as f:
            for line in f:
                m = re.match(r"won (\d+) (\d+) in ([0-9.]+) s", line.strip())
                if m:
                    won[(int(m.group(1)), int(m.group(2)))] = f"{m.group(3)} s"
    rows = ["| Mode | Level | Start | Tools | Loads | Clock | Checkpoints | Bot won in |",
            "| --- | ---: | --- | --- | --- | ---: | --- | ---: |"]
    for mode, specs in LEVELS.items():
        rows += [level_row(mode, i, s, won) for i, s in enumerate(specs)]
        if mode == TUG_MODE:
            rows += [tug_row(mode, len(specs) + i, s, won) for i, s in enumerate(tug_levels.TUG_LEVELS)]
    put_table(DOC, rows)


def put_table(doc_path, rows, begin=TABLE_BEGIN, end=TABLE_END):
    """Writes the table rows between the doc's table markers (or at its end the first time)."""
    with open(doc_path) as f:
        doc = f.read()
    table = begin + "\n" + "\n".join(rows) + "\n" + end
    if begin in doc:
        doc = doc[:doc.index(begin)] + table + doc[doc.index(end) + len(end):]
    else:
        doc = doc.rstrip("\n") + "\n\n" + table + "\n"
    with open(doc_path, "w") as f:
        f.write(doc)


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--table":
        write_table(sys.argv[2] if len(sys.argv) > 2 else None)
        return
    check_set(LEVELS)
    things = standing_things()
    for mode, specs in LEVELS.items():
        for i, s in enumerate(specs):
            tasks = by_name(build_level(i, s, "")["children"], "Tasks")["children"]
            check_task_circles(f"mode {mode} level {i + 1}", tasks, things)
    tug_levels.check_tug_levels(tug_levels.TUG_LEVELS)
    tug_levels.check_start_faces_line()
    for mode, specs in LEVELS.items():
        path = f"Levels/Mode{mode}Levels"
        objects = [check_waiting_tools(f"mode {mode} level {i + 1}", add_waiting_tools(check_leg_headings(
            f"mode {mode} level {i + 1}", face_the_route(build_level(i, s, path))), path), things)
                   for i, s in enumerate(specs)]
        for i, (s, level_object) in enumerate(zip(specs, objects)):
            check_parked_in_zones(f"mode {mode} level {i + 1}", s, level_object, yard_solids())
        if mode == TUG_MODE:
            objects += [tug_levels.build_tug_level(len(specs) + i, s, path)
                        for i, s in enumerate(tug_levels.TUG_LEVELS)]
        write(os.path.join(ROOT, f"levels_mode{mode}.json"), {"objects": check_clock_notes(f"mode {mode}", objects)})
        for i, s in enumerate(specs):
            script = scenario(mode, i, len(specs), s)
            if script:
                write(os.path.join(SCENARIOS, f"level_m{mode}_l{i + 1}.fws"), script)
    write(os.path.join(ROOT, "level_parts.json"), {"templates": TEMPLATES, "objects": []})
    write(os.path.join(ROOT, "level_ui.json"), level_ui())
    write(os.path.join(ROOT, "navigation.json"), navigation())


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the open-world levels (mode 4) and their controller's interface:
  content/scenes/gameplay/levels_mode4.json (the levels, under Levels/Mode4Levels)
  content/scenes/gameplay/open_world_ui.json (the controller, its buttons and panels, under Canvas)
and the rows of the open-world table in docs/open_world.md.
A level is a short description: where the tractor starts and with which tool, the goal
(an end zone, or a tool zone where the tool is left), the objective in plain English, its
clock and, for some, a camera flight over the level before play. Change this script, not
the JSON."""

import json
import math
import os
import re
import sys

import make_levels as farm
import out_root

ROOT = os.path.join(out_root.ROOT, "content", "scenes", "gameplay")
DOC = os.path.join(os.path.dirname(__file__), "..", "docs", "open_world.md")
GROUP = "Levels/Mode4Levels"
UI = "Canvas/OpenWorld"
HANDLER = "GameplayScript_Handler"

# Each level: start (an index of make_levels.TRACTOR_STARTS), the tool on the tractor, the
# goal ("finish" at a place: an end zone; "park_tool" at a place: the tool is left there),
# the objective, seconds on the clock (0: untimed) and the cut scene: seconds and the
# camera's flight from one point to another, looking at the goal.
LEVELS = [
    {"start": 0, "tool": "None", "goal": ("finish", "barn"), "time": 0,
     "objective": "Drive the tractor to the yard in front of the barn.",
     "cut": (6, (-20, 24, -50), (10, 16, -6))},
    {"start": 1, "tool": "Hull", "goal": ("park_tool", "tool yard"), "time": 90,
     "objective": "Take the plough back to the tool yard and leave it in the blue circle." + farm.HURRY},
    {"start": 2, "tool": "None", "goal": ("finish", "north gate"), "time": 60,
     "objective": "Race up the farm road to the north gate." + farm.HURRY,
     "cut": (8, (24, 30, -30), (10, 18, 70))},
    {"start": 3, "tool": "Seeder", "goal": ("park_tool", "tool yard east"), "time": 0,
     "objective": "Return the seeder to the east end of the tool yard."},
    {"start": 4, "tool": "None", "goal": ("finish", "south gate"), "time": 75,
     "objective": "Leave the meadow and drive down to the south gate." + farm.HURRY},
    {"start": 5, "tool": "waterTank", "goal": ("finish", "far wheat field"), "time": 90,
     "objective": "Bring the water tank up to the far wheat field before it gets dark." + farm.HURRY,
     "cut": (6, (60, 26, 20), (40, 20, 60))},
]


def look_angles(frm, at):
    """Euler angles (x pitch down, y yaw) that point the camera's forward axis from frm at at."""
    dx, dy, dz = at[0] - frm[0], at[1] - frm[1], at[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def goal_zone(level):
    kind, at = level["goal"]
    if kind == "finish":
        zone = farm.end_zone("Goal", at)
    else:
        zone = farm.tool_zone("Goal", at, "None", False, end_level=True)
    zone["active"] = True  # nothing in the open world switches zones on
    return zone


def cut_scene_camera(level, me):
    seconds, frm, to = level["cut"]
    gx, gz = farm.place(level["goal"][1])[0], farm.place(level["goal"][1])[2]
    goal = (gx, 0, gz)
    tween = {"kind": "Move", "from": list(frm), "to": list(to), "duration": seconds, "ease": "InOutSine",
             "playOnStart": True}
    turn = {"kind": "Rotate", "from": look_angles(frm, goal), "to": look_angles(to, goal), "duration": seconds,
            "ease": "InOutSine", "playOnStart": True}
    return {"name": "CutSceneCamera", "active": False, "position": list(frm),
            "rotation": look_angles(frm, goal),
            "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "nearClip": 0.3, "farClip": 700,
                                                         "priority": 30}},
                           {"type": "Tween", "fields": tween}, {"type": "Tween", "fields": turn}]}


def start_heading(level):
    """The tractor starts facing the way to its goal."""
    at = farm.TRACTOR_STARTS[level["start"]][:3]
    return farm.yaw_towards(at, farm.first_aim(at, farm.place(level["goal"][1])))


def check_start_headings(objects):
    """Fails a level whose written tractor start faces away from its goal."""
    for i, level_object in enumerate(objects):
        start = farm.by_name(level_object["children"], "TractorStart")
        goal = farm.by_name(level_object["children"], "Goal")
        want = farm.yaw_towards(start["position"], farm.first_aim(start["position"], goal["position"]))
        off = farm.turn_between(start["rotation"][1], want)
        if off > farm.LEG_TURN_LIMIT:
            raise SystemExit(f"open world level {i + 1}: the tractor starts {off:.0f} degrees off the way to its goal")


def build_level(index, level):
    name = f"Level {index + 1}"
    me = f"{GROUP}/{name}"
    x, y, z, _ = farm.TRACTOR_STARTS[level["start"]]
    yaw = start_heading(level)
    model = {"primaryObjective": level["objective"], "containsCutScene": "cut" in level,
             "cutSceneDuration": level["cut"][0] if "cut" in level else 0,
             "timeAloted": level["time"] or 600, "isTimeOn": level["time"] > 0, "timerScript": f"{me}/Timer"}
    goal = goal_zone(level)
    if level["goal"][0] == "park_tool":
        farm.park_facing_in(goal, (x, y, z))
    children = [{"name": "TractorStart", "position": [x, y, z], "rotation": [0, yaw, 0]}, goal,
                {"name": "Route", "template": "ArrowPath", "active": True,
                 "components": [{"type": "mapPathCreator", "fields": {"EndTransform": f"{me}/Goal"}}]}]
    if "cut" in level:
        model["cutSceneCamera"] = f"{me}/CutSceneCamera"
        children.append(cut_scene_camera(level, me))
    # The level's clock sits on an object of its own: an untimed level switches it off.
    children.insert(0, {"name": "Timer", "components": [
        {"type": "TimerScript", "fields": {"rewardedAd": "Canvas/ReviveOffer",
                                           "spinnerImage": "Canvas/ReviveOffer/Card/Spinner",
                                           "timeBar": "Canvas/TimeBar"}}]})
    return {"name": name, "active": False, "components": [
        {"type": "LevelModel_Handler", "fields": model},
        {"type": "OpenWorldStart", "fields": {"tractorStart": f"{me}/TractorStart", "toolType": level["tool"],
                                              "routeTarget": f"{me}/Goal"}}],
        "children": children}


# ---- the controller's interface

def call(op, arg=None):
    c = {"target": UI, "call": f"{HANDLER}.{op}"}
    if arg is not None:
        c["arg"] = arg
    return c


def rect(anchor, size, offset, anchor_max=None):
    return farm.ui_rect(anchor, size, offset, anchor_max=anchor_max)


def text(name, value, anchor, size, offset, font, colour="#ffffff"):
    return {"name": name, "components": [rect(anchor, size, offset), {"type": "Text", "fields": {
        "text": value, "fontSize": font, "color": colour}}]}


def full(colour):
    return [rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), {"type": "Image", "fields": {"color": colour}}]


def ui():
    pause_panel = {"name": "PausePanel", "active": False, "components": full([0, 0, 0, 0.65]), "children": [
        {"name": "Card", "components": [rect((0.5, 0.5), (520, 420), (0, 0)),
                                        {"type": "Image", "fields": {"color": [0.1, 0.12, 0.16, 0.97]}}]},
        text("Title", "PAUSED", (0.5, 0.5), (400, 60), (0, 150), 44, "#ffd54f"),
        farm.button("ResumeButton", "RESUME", (0.5, 0.5), (0, 50), "#2e7d32", [call("resumeGameplay")],
                    ["Return"], active=True, size=(300, 80)),
        farm.button("RestartButton", "RESTART", (0.5, 0.5), (0, -50), "#8a5a00", [call("restartGame")], [],
                    active=True, size=(300, 80)),
        farm.button("HomeButton", "HOME", (0.5, 0.5), (0, -150), "#455a64", [call("home")], [], active=True,
                    size=(300, 80))]}
    objective = {"name": "ObjectiveDialog", "active": False, "components": full([0, 0, 0, 0.55]), "children": [
        {"name": "Card", "components": [rect((0.5, 0.5), (680, 320), (0, 0)),
                                        {"type": "Image", "fields": {"color": [0.08, 0.1, 0.14, 0.96]}}]},
        text("Title", "OBJECTIVE", (0.5, 0.5), (500, 50), (0, 115), 34, "#ffd54f"),
        text("ObjText", "", (0.5, 0.5), (600, 120), (0, 25), 30),
        farm.button("CloseButton", "GO", (0.5, 0.5), (0, -100), "#2e7d32",
                    [call("playButtonSound"), {"target": f"{UI}/ObjectiveDialog", "call": "Object.setActive",
                                               "arg": False}, call("showButtons")],
                    ["Return"], active=True, size=(200, 84))]}
    loading = {"name": "LoadingScreen", "components": full("#0f1a24"), "children": [
        text("Title", "OPEN WORLD", (0.5, 0.6), (700, 100), (0, 0), 64, "#9fd3f0"),
        {"name": "LoadingSlider", "components": [rect((0.5, 0.3), (640, 28), (0, 0)),
                                                 {"type": "Image", "fields": {"color": "#2b2b2b"}},
                                                 {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1,
                                                                               "value": 0,
                                                                               "interactable": False}}]},
        text("LoadingText", "", (0.5, 0.3), (300, 40), (0, -50), 28)]}
    pause = farm.button("PauseButton", "II", (0, 1), (60, -132), "#444444", [call("pauseGameDialoug")], [],
                        size=(100, 100))
    skip = farm.button("SkipButton", "SKIP >>", (0.5, 0), (0, 80), "#37474f",
                       [call("skipButtonPressed"), call("skipCurrentCutScene")], ["Space"], size=(200, 84))
    levels = [f"{GROUP}/Level {i + 1}" for i in range(len(LEVELS))]
    controller = {"name": "OpenWorld", "active": False,
                  "components": [rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), {"type": HANDLER, "fields": {
                      "objDialoug": f"{UI}/ObjectiveDialog", "objText": f"{UI}/ObjectiveDialog/ObjText",
                      # The pedals and the steering too: nothing to drive with while the camera flies.
                      "gpButtons": [f"{UI}/PauseButton", "Canvas/Controls/ResetButton",
                                    "Canvas/Controls/CameraButton", "Canvas/TractorControls"],
                      "pauseScreen": f"{UI}/PausePanel", "failedScreen": "Canvas/LevelFailedPanel",
                      "completeScreen": "Canvas/LevelCompletePanel", "Levels": levels,
                      "skipCutScene": f"{UI}/SkipButton", "timerText": "Canvas/TimeBar/TimerText",
                      "rewardedAd": "Canvas/ReviveOffer", "spinnerImage": "Canvas/ReviveOffer/Card/Spinner",
                      "timeToBeAlotedAfterRewardedVideo": 30, "timeBar": "Canvas/TimeBar", "Isloading": True,
                      "LoadingSlider": f"{UI}/LoadingScreen/LoadingSlider",
                      "loading_Text": f"{UI}/LoadingScreen/LoadingText", "loadingScreen": f"{UI}/LoadingScreen",
                      "loadingScreenDisplayTime": 3}}],
                  "children": [pause, skip, objective, pause_panel, loading]}
    switch = {"name": "OpenWorldSwitch", "components": [
        {"type": "ActiveInMode", "fields": {"mode": "Mode_4", "objects": [UI]}}]}
    return {"objects": [controller, switch]}


# ---- the table in docs/open_world.md

TABLE_BEGIN, TABLE_END = "<!-- open world table: begin -->", "<!-- open world table: end -->"


def write_table(bot_log):
    won = {}
    if bot_log:
        with open(bot_log) as f:
            for line in f:
                m = re.match(r"won 4 (\d+) in ([0-9.]+) s", line.strip())
                if m:
                    won[int(m.group(1))] = f"{m.group(2)} s"
    rows = ["| Level | Objective | Tool | Goal | Clock | Cut scene | Bot won in |",
            "| ---: | --- | --- | --- | ---: | ---: | ---: |"]
    for i, lv in enumerate(LEVELS):
        kind, at = lv["goal"]
        goal = f"end zone at the {at}" if kind == "finish" else f"tool left at the {at}"
        rows.append(f"| {i + 1} | {lv['objective']} | {lv['tool'] if lv['tool'] != 'None' else '-'} | {goal} | "
                    f"{str(lv['time']) + ' s' if lv['time'] else 'no'} | "
                    f"{str(lv['cut'][0]) + ' s' if 'cut' in lv else 'no'} | {won.get(i + 1, '')} |")
    farm.put_table(DOC, rows, TABLE_BEGIN, TABLE_END)


def check():
    for i, lv in enumerate(LEVELS):
        assert lv["goal"][1] in farm.PLACES, f"level {i + 1}: no place {lv['goal'][1]}"
        assert lv["tool"] == "None" or lv["tool"] in farm.TOOL_KINDS, f"level {i + 1}: no tool {lv['tool']}"
        assert lv["objective"], f"level {i + 1} has no objective"
        if "cut" in lv:
            assert lv["cut"][0] > 0, f"level {i + 1}: a cut scene needs a length"


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--table":
        write_table(sys.argv[2] if len(sys.argv) > 2 else None)
        return
    check()
    objects = [build_level(i, lv) for i, lv in enumerate(LEVELS)]
    check_start_headings(objects)
    for i, level_object in enumerate(objects):
        model = level_object["components"][0]["fields"]
        farm.check_clock_note(f"open world level {i + 1}", model["isTimeOn"], model["primaryObjective"])
    things = farm.standing_things()
    for lv, level_object in zip(LEVELS, objects):
        goal = farm.by_name(level_object["children"], "Goal")
        if lv["goal"][0] == "park_tool":
            farm.check_parked_clear(f"open world {level_object['name']}", goal, lv["tool"], farm.yard_solids())
    for i, level_object in enumerate(objects):
        farm.check_task_circles(f"open world level {i + 1}", [farm.by_name(level_object["children"], "Goal")], things)
    farm.write(os.path.join(ROOT, "levels_mode4.json"), {"objects": objects})
    farm.write(os.path.join(ROOT, "open_world_ui.json"), ui())


if __name__ == "__main__":
    main()

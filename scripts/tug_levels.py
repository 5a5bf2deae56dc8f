"""The tug-of-war levels of mode 2, for scripts/make_levels.py: the player's tractor
and a rival tractor stand back to back, joined by a chain, with a white line some
metres ahead of each. Pressing GAS starts the pull; the first tractor over a line
decides the match (the player's own line wins, the rival's loses).

A level is a short description: the rival's pull, the player's engine, the clock,
whether the win ends with confetti, and, for one level, the copy of the farm
turned round the arena."""

import math

from make_avatars import HITCH_Z, mesh, obj, r, tractor
from world_effects import world_confetti

# Where the matches are played: open ground south-west of the road, clear of trees and rocks.
ARENA = (-24.0, -55.0)
HALF_GAP = 5.5     # each tractor's origin stands this far from the arena's centre
LINE_AHEAD = 12.0  # each line is this far beyond a tractor's start, ahead of it
HITCH_Y = 0.55

# The rival is a ballasted tractor: heavy, so a match is a slow contest that a player who
# lets go loses, with every tractor of the store able to win it.
RIVAL = dict(name="RivalTractor", color="#6a3d9a", trim="#2b2b2b", rim="#c9c9c9", mass=5000, torque=5600,
             top=8, rear=1.4, front=0.85, rear_w=0.48, front_w=0.28, track=1.7, axle_front=1.5, axle_rear=-0.95,
             hood=[1.0, 0.85, 2.1], cab="closed", seat=[0, 1.55, -0.65])

PRESS_GAS = "Press GAS to start the tug of war, then hold it down and pull the rival's tractor"
TUG_LEVELS = [
    {"rival": 4500, "engine": 6500, "time": 0, "late": False,
     "say": PRESS_GAS + " until you cross the white line ahead of you."},
    {"rival": 4900, "engine": 6500, "time": 0, "late": True,
     "say": "A stronger rival! " + PRESS_GAS + " over your white line. Let go and he drags you back."},
    {"rival": 5200, "engine": 6500, "time": 45, "late": False,
     "say": PRESS_GAS + " across your white line. The clock is running!"},
    {"rival": 5500, "engine": 6500, "time": 0, "late": True, "turn_env": 35,
     "say": "The county champion, out on the far meadow. " + PRESS_GAS
            + " and never let go until you are over your line."},
]


# The top bar once GAS is pressed and when the match is decided.
PULLING = "Hold GAS down and pull! Let go and the rival drags you over his line."
WON = "You won the tug of war!"
LOST = "The rival dragged you over his line."
# Controls that have nothing to do in a match go for its length: the steering arrows (the
# tractors cannot turn) and CAM (the match has its own camera from the side).
STEERING = ["Canvas/TractorControls/Left", "Canvas/TractorControls/Right", "Canvas/Controls/CameraButton"]


def forward(yaw):
    a = math.radians(yaw)
    return (math.sin(a), 0.0, math.cos(a))


def at(origin, yaw, local):
    """A point given in a tractor's own frame (x right, z forward), in the world."""
    f = forward(yaw)
    right = (f[2], 0.0, -f[0])
    x, y, z = local
    return (origin[0] + right[0] * x + f[0] * z, origin[1] + y, origin[2] + right[2] * x + f[2] * z)


def starts():
    """(position, yaw) of the player's tractor and of the rival: back to back along x."""
    cx, cz = ARENA
    return ((cx - HALF_GAP, 0.1, cz), 270), ((cx + HALF_GAP, 0.1, cz), 90)


def rival_tractor(me, pose, torque):
    (pos, yaw) = pose
    t = tractor(RIVAL, 0)
    body, collider, controller = t["components"]
    fields = dict(controller["fields"])
    fields.update({"engineTorque": torque, "becomesActiveOnEnable": False, "permanentThrottle": True,
                   "brakeTorque": 3000, "suspensionRestLength": 0.3, "suspensionStiffness": 22,
                   "frictionSlip": 2.6})
    return {"name": "RivalTractor", "tag": "Enemy", "active": False, "position": r(pos), "rotation": [0, yaw, 0],
            "components": [{"type": "RigidBody", "fields": {"mass": RIVAL["mass"], "angularDrag": 0.5,
                                                            "drag": 0.01}},
                           collider, {"type": "VehicleController", "fields": fields}],
            "children": t["children"]}


def line(name, x, cz, late, particles):
    """A white line across the arena with a post and flag at each end; its zone is the line."""
    posts = []
    for i, z in enumerate((-4.5, 4.5)):
        posts.append(mesh(f"Post {i + 1}", "Cylinder", [0.14, 2.4, 0.14], "#eeeeee", [0, 1.2, z]))
        posts.append(mesh(f"Flag {i + 1}", "Box", [0.05, 0.5, 0.8], "#e53935", [0, 2.1, z + 0.45]))
    fields = {"isLateGameOver": late}
    if particles:
        fields["particles"] = particles
    return {"name": name, "position": [round(x, 3), 0, cz],
            "components": [{"type": "BoxTrigger", "fields": {"size": [1, 3, 9], "center": [0, 1.5, 0]}},
                           {"type": "LevelEnd_TugOfWar", "fields": fields}],
            "children": [mesh("Stripe", "Box", [0.5, 0.02, 9], "#ffffff", [0, 0.06, 0], shadow=False)] + posts}


def confetti(x, cz):
    return {"name": "Confetti", "active": False, "position": [round(x, 3), 2.5, cz],
            "components": [world_confetti(seed=62)], "children": [
        mesh(f"Bit {i}", "Box", [0.25, 0.25, 0.05], ["#e53935", "#fdd835", "#1e88e5", "#43a047"][i % 4],
             [((i * 37) % 7) - 3, (i % 3) * 0.6, ((i * 53) % 7) - 3], shadow=False) for i in range(16)]}


def build_tug_level(index, level, path):
    name = f"Level {index + 1}"
    me = f"{path}/{name}"
    cx, cz = ARENA
    player, rival = starts()
    hook_at = at(player[0], player[1], (0, HITCH_Y - 0.1, HITCH_Z))
    win_x = player[0][0] - LINE_AHEAD
    lose_x = rival[0][0] + LINE_AHEAD
    fields = {"playerTractorPos": f"{me}/Spawns/PlayerStart", "playerJoint": f"{me}/ChainHook",
              "playerTorque": level["engine"], "opponentTractor": f"{me}/RivalTractor",
              "opponentPos": f"{me}/Spawns/RivalStart", "opponwntTorque": level["rival"],
              "connectingChain": f"{me}/Chain", "isTimeOn": level["time"] > 0,
              "timeAlotedPerLevel": level["time"] or 300, "instruction": level["say"],
              "pullingInstruction": PULLING, "wonInstruction": WON, "lostInstruction": LOST,
              "hiddenControls": STEERING}
    if "turn_env" in level:
        fields.update({"rotateEnv": True, "envPos": [cx, 0, cz], "envRot": [0, level["turn_env"], 0],
                       "envItemsToDisable": ["EnvironmentDuplicate/Cart Track"]})
    spawns = {"name": "Spawns", "children": [
        {"name": "PlayerStart", "position": r(player[0]), "rotation": [0, player[1], 0]},
        {"name": "RivalStart", "position": r(rival[0]), "rotation": [0, rival[1], 0]}]}
    hook = {"name": "ChainHook", "active": False, "position": r(hook_at),
            "components": [{"type": "RigidBody", "fields": {"mass": 10, "layer": "Debris"}},
                           {"type": "SphereCollider", "fields": {"radius": 0.12}},
                           {"type": "FixedJoint"}],
            "children": [mesh("Shackle", "Cylinder", [0.3, 0.08, 0.3], "#6d6d6d", [0, 0, 0], [0, 0, 90])]}
    chain = {"name": "Chain", "active": False, "components": [{"type": "Rope", "fields": {
        "startBody": f"{me}/RivalTractor", "startAnchor": [0, HITCH_Y - 0.1, HITCH_Z], "linkCount": 10,
        "linkRadius": 0.07, "linkMass": 6, "slack": 1.02, "inextensible": True, "color": "#8a8f94"}}]}
    arena = mesh("Arena", "Box", [2 * (HALF_GAP + LINE_AHEAD) + 6, 0.02, 10], "#9c7b52", [cx, 0.035, cz],
                 shadow=False)
    camera = {"name": "PullCam", "position": [cx, 9, cz - 29], "rotation": [15, 0, 0],
              "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClip": 0.3, "farClip": 600,
                                                           "priority": 5}}]}
    late = level["late"]
    children = [spawns, rival_tractor(me, rival, RIVAL["torque"]), hook, chain, arena,
                line("PlayerLine", win_x, cz, late, f"{me}/Confetti" if late else None),
                line("RivalLine", lose_x, cz, False, None), camera]
    if late:
        children.append(confetti(win_x, cz))
    return {"name": name, "active": False, "components": [{"type": "LevelMeta_TugOfWar", "fields": fields}],
            "children": children}


def check_tug_levels(levels):
    if not any(l["time"] > 0 for l in levels):
        raise SystemExit("tug of war: no timed level")
    if not any(l["late"] for l in levels):
        raise SystemExit("tug of war: no level ends with confetti")
    if not any("turn_env" in l for l in levels):
        raise SystemExit("tug of war: no level in the turned copy of the farm")
    pulls = [l["rival"] / l["engine"] for l in levels]
    if pulls != sorted(pulls) or len(set(pulls)) != len(pulls):
        raise SystemExit("tug of war: the rival must pull harder against the player level by level")
    for i, l in enumerate(levels):
        if "GAS" not in l["say"]:
            raise SystemExit(f"tug of war level {i + 1}: its line must tell the player to press GAS")
        if l["engine"] <= l["rival"]:
            raise SystemExit(f"tug of war level {i + 1}: the player's engine cannot beat the rival")


def check_start_faces_line():
    """The player's tractor starts facing its own white line, the way it pulls."""
    player, _ = starts()
    win = (player[0][0] - LINE_AHEAD, 0, ARENA[1])
    f = forward(player[1])
    to_line = (win[0] - player[0][0], win[2] - player[0][2])
    length = math.hypot(*to_line)
    if (f[0] * to_line[0] + f[2] * to_line[1]) / length < math.cos(math.radians(45)):
        raise SystemExit(f"tug of war: the player's tractor starts facing {player[1]} degrees, away from its line")

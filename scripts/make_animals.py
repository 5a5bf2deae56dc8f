#!/usr/bin/env python3
"""Writes content/scenes/gameplay/animals.json: the farm's animals (cows, sheep,
hens and a bull) in their fields beside the farm, each a model of the renderer's
simple shapes on a navigation agent, with its walk, run, attack, hit and death
clips.

    python3 scripts/make_animals.py
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels as ml  # noqa: E402  (the levels' routes and places)
import out_root  # noqa: E402

ROOT = out_root.ROOT
OUT = os.path.join(ROOT, "content", "scenes", "gameplay", "animals.json")


def r(v):
    return [round(x, 3) for x in v]


def mesh(name, shape, size, colour, pos, rot=None, children=None):
    o = {"name": name, "position": r(pos)}
    if rot:
        o["rotation"] = r(rot)
    o["components"] = [{"type": "Mesh", "fields": {"shape": shape, "size": r(size), "color": colour}}]
    if children:
        o["children"] = children
    return o


def group(name, pos, children):
    return {"name": name, "position": r(pos), "children": children}


# Kinds: body (width, height, length), leg length and thickness, colours, speeds and sounds.
KINDS = {
    "Cow": dict(body=(1.0, 0.9, 2.0), leg=0.8, thick=0.22, hide="#f4f4f0", patch="#1c1c1c", face="#f4f4f0",
                nose="#e8a0a0", kind="non_attacking", walk=1.0, run=3.2, sound="cow_moo", health=120),
    "Sheep": dict(body=(0.8, 0.7, 1.1), leg=0.45, thick=0.12, hide="#f7f3e8", patch=None, face="#222222",
                  nose="#333333", kind="non_attacking", walk=0.9, run=3.6, sound="sheep_baa", health=60),
    "Hen": dict(body=(0.3, 0.3, 0.4), leg=0.2, thick=0.04, hide="#c9814a", patch=None, face="#c9814a",
                nose="#e8b020", kind="non_attacking", walk=0.7, run=2.8, sound="hen_cluck", health=20),
    "Bull": dict(body=(1.1, 1.1, 2.2), leg=0.85, thick=0.26, hide="#3a2418", patch=None, face="#2a1810",
                 nose="#6b4a3a", kind="attacking", walk=1.0, run=4.5, sound="bull_snort", health=200),
}


def model(kind):
    k = KINDS[kind]
    w, h, l = k["body"]
    leg = k["leg"]
    top = leg + h  # the back
    mid = leg + h / 2
    parts = []
    if kind == "Sheep":
        # A fleece of overlapping woolly balls.
        for i, (x, z) in enumerate([(0, -0.3), (0, 0.3), (-0.2, 0), (0.2, 0), (0, 0)]):
            parts.append(mesh(f"Wool {i + 1}", "Sphere", [0.75, 0.75, 0.75], k["hide"], [x, mid + 0.05, z]))
    elif kind == "Hen":
        parts.append(mesh("Body", "Sphere", [0.42, 0.42, 0.42], k["hide"], [0, mid, 0]))
        parts.append(mesh("Tail", "Cone", [0.2, 0.3, 0.2], "#8a4a25", [0, mid + 0.12, -0.22], [-40, 0, 0]))
    else:
        parts.append(mesh("Body", "Box", [w, h, l], k["hide"], [0, mid, 0]))
    if k["patch"]:
        parts += [mesh("Patch 1", "Box", [w * 1.02, h * 0.6, 0.6], k["patch"], [0, mid + 0.1, 0.3]),
                  mesh("Patch 2", "Box", [w * 0.5, h * 0.5, 0.5], k["patch"], [w * 0.26, mid - 0.05, -0.55]),
                  mesh("Udder", "Sphere", [0.35, 0.25, 0.35], "#f0b0b0", [0, leg + 0.05, -0.5])]
    # The head, on its own pivot at the neck so it can bob.
    hs = {"Cow": 0.5, "Sheep": 0.38, "Hen": 0.2, "Bull": 0.6}[kind]
    neck = [0, top - h * 0.1, l / 2] if kind != "Hen" else [0, mid + 0.18, 0.15]
    head = [mesh("Skull", "Box" if kind != "Hen" else "Sphere", [hs, hs, hs * 1.2], k["face"], [0, 0, hs * 0.5]),
            mesh("Muzzle", "Box" if kind != "Hen" else "Cone", [hs * 0.7, hs * 0.45, hs * 0.3], k["nose"],
                 [0, -hs * 0.2, hs * 1.15], [90, 0, 0] if kind == "Hen" else None)]
    head += [mesh(f"Eye {i + 1}", "Sphere", [hs * 0.15] * 3, "#111111", [x * hs * 0.5, hs * 0.15, hs * 1.05])
             for i, x in enumerate((-1, 1))]
    if kind == "Hen":
        head += [mesh("Comb", "Box", [0.05, 0.12, 0.18], "#d81818", [0, hs * 0.6, 0.05]),
                 mesh("Wattle", "Sphere", [0.06, 0.08, 0.06], "#d81818", [0, -hs * 0.45, hs * 0.9])]
    if kind in ("Cow", "Bull"):
        horn = "#efe6c8" if kind == "Bull" else "#d8d0b8"
        big = 0.45 if kind == "Bull" else 0.2
        head += [mesh(f"Horn {i + 1}", "Cone", [0.1, big, 0.1], horn, [x * hs * 0.55, hs * 0.55, hs * 0.4],
                      [0, 0, -x * 70]) for i, x in enumerate((-1, 1))]
        head += [mesh(f"Ear {i + 1}", "Box", [0.2, 0.06, 0.12], k["face"], [x * hs * 0.65, hs * 0.25, hs * 0.2])
                 for i, x in enumerate((-1, 1))]
    if kind == "Sheep":
        head.append(mesh("Topknot", "Sphere", [0.32, 0.2, 0.32], k["hide"], [0, hs * 0.5, hs * 0.3]))
    parts.append(group("Head", neck, head))
    # Legs, each on a pivot at its hip.
    legs = []
    lx = w * 0.32 if kind != "Hen" else 0.08
    lz = l * 0.36 if kind != "Hen" else 0.0
    hip = {}
    for name, x, z in (("FrontLeft", -lx, lz), ("FrontRight", lx, lz), ("BackLeft", -lx, -lz), ("BackRight", lx, -lz)):
        if kind == "Hen" and name.startswith("Back"):
            continue
        hip[name] = [x, leg, z]
        colour = "#e8b020" if kind == "Hen" else (k["face"] if kind == "Sheep" else k["hide"])
        legs.append(group(name, [x, leg, z], [mesh("Shank", "Cylinder", [k["thick"], leg, k["thick"]], colour,
                                                   [0, -leg / 2, 0])]))
    parts.append({"name": "Legs", "children": legs})
    return parts, neck, hip


def clips(kind, neck, hip):
    def key(t, p, rot=(0, 0, 0)):
        return {"time": t, "position": r(p), "rotation": r(rot)}

    def swing(length, angle, loop=True):
        tracks = []
        for name, p in hip.items():
            # Diagonal pairs step together; a hen's two legs alternate.
            sign = 1 if name in ("FrontLeft", "BackRight") else -1
            tracks.append({"part": f"Model/Legs/{name}", "keys": [
                key(0, p, (sign * angle, 0, 0)), key(length / 2, p, (-sign * angle, 0, 0)),
                key(length, p, (sign * angle, 0, 0))]})
        # The body at rest: a lunge, a flinch or a fall cut short never carries on into the walk.
        tracks.append({"part": "Model", "keys": [key(0, (0, 0, 0))]})
        bob = 0.04 if kind != "Hen" else 0.03
        tracks.append({"part": "Model/Head", "keys": [
            key(0, neck, (0, 0, 0)), key(length / 4, [neck[0], neck[1] - bob, neck[2]], (8, 0, 0)),
            key(length / 2, neck), key(3 * length / 4, [neck[0], neck[1] - bob, neck[2]], (8, 0, 0)),
            key(length, neck)]})
        return tracks

    still = [{"part": f"Model/Legs/{n}", "keys": [key(0, p)]} for n, p in hip.items()]
    return [
        {"name": "walk", "length": 1.0, "loop": True, "tracks": swing(1.0, 18)},
        {"name": "run", "length": 0.5, "loop": True, "tracks": swing(0.5, 34)},
        # Head down, the body lunges forward and back.
        {"name": "attack", "length": 1.0, "loop": True, "tracks": still + [
            {"part": "Model", "keys": [key(0, (0, 0, 0)), key(0.3, (0, 0, -0.3)), key(0.5, (0, 0, 0.7), (6, 0, 0)),
                                       key(1.0, (0, 0, 0))]},
            {"part": "Model/Head", "keys": [key(0, neck, (30, 0, 0)), key(0.5, neck, (40, 0, 0)),
                                            key(1.0, neck, (30, 0, 0))]}]},
        {"name": "hit", "length": 0.3, "loop": False, "tracks": [
            {"part": "Model", "keys": [key(0, (0, 0, 0)), key(0.1, (0, 0.05, -0.25), (-8, 0, 0)), key(0.3, (0, 0, 0))]}]},
        # Falls over onto its side.
        {"name": "death", "length": 0.8, "loop": False, "tracks": [
            {"part": "Model", "keys": [key(0, (0, 0, 0)), key(0.5, (0.2, 0.1, 0), (0, 0, 60)),
                                       key(0.8, (0.4, -0.1, 0), (0, 0, 90))]}]},
    ]


def animal(name, kind, pos, yaw=0):
    k = KINDS[kind]
    parts, neck, hip = model(kind)
    w, h, l = k["body"]
    agent_radius = max(0.3, min(1.0, max(w, l) / 2))
    return {"name": name, "tag": "Enemy", "position": r(pos), "rotation": [0, yaw, 0], "children": [
        {"name": "Model", "children": parts},
        {"name": "Spine", "position": r([0, k["leg"] + h, 0])},
        {"name": "DeathCam", "active": False, "position": r([3 + l, 2.5, 3 + l]),
         "components": [{"type": "Camera", "fields": {"priority": 30, "fieldOfView": 45}}]},
    ], "components": [
        {"type": "NavAgent", "fields": {"speed": k["walk"], "radius": round(agent_radius, 2), "height": 1.5,
                                        "angularSpeed": 240, "avoidOthers": True, "areaMask": 1}},
        {"type": "AudioSource", "fields": {"volume": 0.8}},
        {"type": "AnimPlayer", "fields": {"clips": clips(kind, neck, hip)}},
    ] + animal_body(k, agent_radius) + [
        {"type": "Animal_AI", "fields": {
            "health": k["health"], "attacking_Dist": 2.5 if kind == "Bull" else 1.5,
            "basic_speed": k["walk"], "player_chase_speed": k["run"], "fake_chase_speed": k["run"] * 0.8,
            "walkRadius": 10, "alert_Threshold": 15 if kind == "Bull" else 12,
            "ref_enemyStatus": "idle" if kind != "Bull" else "petroling", "ref_enemyMode": "happy",
            "ref_enemyType": k["kind"], "ref_death_Sound": k["sound"],
            "ref_attacking_Sound": k["sound"], "effect_camera": "./DeathCam", "spine": "./Spine"}},
    ]}


def animal_body(k, radius):
    """A capsule the chase camera sees (the Animal layer): it touches nothing, so the agent still
    walks the mesh and the vehicles shove the animal as before."""
    height = max(2 * radius, k["leg"] + k["body"][1] + 0.1)
    return [{"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False, "layer": "Animal"}},
            {"type": "CapsuleCollider", "fields": {"radius": round(radius, 2), "height": round(height, 2),
                                                   "center": [0, round(height / 2, 2), 0]}}]


# The shared herd: every level of modes 1-3 places the members it uses (below) and
# switches the others off; the positions here are for the levels without spots.
HERD = [("Cow 1", "Cow", (-95, 0, 100), 30), ("Cow 2", "Cow", (-88, 0, 108), 200),
        ("Sheep 1", "Sheep", (95, 0, 105), 90), ("Sheep 2", "Sheep", (99, 0, 98), 10),
        ("Sheep 3", "Sheep", (91, 0, 95), 250), ("Hen 1", "Hen", (-30, 0, 36), 0),
        ("Hen 2", "Hen", (-32, 0, 38), 120), ("Bull", "Bull", (100, 0, -95), 300)]
GROUPS = {"cows": ["Cow 1", "Cow 2"], "sheep": ["Sheep 1", "Sheep 2", "Sheep 3"], "hens": ["Hen 1", "Hen 2"],
          "bull": ["Bull"]}

# A bramble patch that hurts the animals that wander into it; it stands in the sheep's field
# of the levels that have one (first of all mode 1's first level) and far off elsewhere.
BRAMBLES = (106, 0, 90)
BRAMBLE_RADIUS = 3
BRAMBLE_LEVELS = {(1, 0), (2, 3), (3, 6)}


def brambles():
    bushes = []
    for i in range(9):
        a = i * 2.4
        d = BRAMBLE_RADIUS * (0.25 + 0.7 * ((i * 37) % 10) / 10)
        x, z = d * math.cos(a), d * math.sin(a)
        bushes.append(mesh(f"Bush {i + 1}", "Cone", [0.9, 0.8 + 0.1 * (i % 3), 0.9], "#3f4a1e", [x, 0.4, z]))
        bushes.append(mesh(f"Thorns {i + 1}", "Sphere", [0.5, 0.3, 0.5], "#5a3b22", [x, 0.15, z]))
    return {"name": "Bramble Patch", "position": r(BRAMBLES), "children": bushes, "components": [
        {"type": "AnimalHazard", "fields": {"herd": "Animals", "radius": BRAMBLE_RADIUS, "damage": 20,
                                            "interval": 1.0}}]}


# A hen coop whose door lets out a hen now and then; each walks off into the crowd and goes
# back in (is removed) after a while, so a coop never has more than a handful out.
COOP_INTERVAL = 12
HEN_OUTING = 48


def coop():
    hen = animal("Hen", "Hen", (0, 0, 0))
    hen["active"] = False
    hen["components"].append({"type": "TimedRemoval", "fields": {"seconds": HEN_OUTING}})
    # A hen out of the coop goes its own way at once.
    for c in hen["components"]:
        if c["type"] == "Animal_AI":
            c["fields"]["alert_Threshold"] = 8
    house = [mesh("Hutch", "Box", [2.2, 1.3, 1.6], "#9a5b32", [0, 0.95, 0]),
             mesh("Roof", "Box", [2.6, 0.15, 2.0], "#6b2e1e", [0, 1.7, 0], [0, 0, 0]),
             mesh("Ridge", "Box", [2.6, 0.35, 0.5], "#5a2418", [0, 1.85, 0]),
             mesh("Door", "Box", [0.5, 0.55, 0.05], "#2a1a10", [0, 0.6, 0.81])]
    house += [mesh(f"Leg {i + 1}", "Box", [0.12, 0.35, 0.12], "#6b4a2a", [x, 0.17, z])
              for i, (x, z) in enumerate(((-1, -0.7), (1, -0.7), (-1, 0.7), (1, 0.7)))]
    house.append(mesh("Ramp", "Box", [0.45, 0.05, 0.9], "#b07a48", [0, 0.2, 1.2], [-22, 0, 0]))
    # Switched off unless a level puts it somewhere (levels without spots keep the scene's herd).
    return {"name": "Hen Coop", "active": False, "position": [-34, 0, 40], "children": house + [
        {"name": "Door Step", "position": [0, 0.05, 2.0], "children": [hen],
         "components": [{"type": "Spawner", "fields": {
             "spawnTemplate": "./Hen", "randomRange": 0.6, "timeToSpawn": COOP_INTERVAL}}]}]}


# ---- where each level puts its animals ------------------------------------------------------

def route(level):
    """The points a level's tractor and farmer pass, in order, with the clearance each needs."""
    (farmer, _), (tractor, _) = ml.starts(level)
    points = [(farmer, 8), (tractor, 8)]
    for t in level["tasks"]:
        k = t["kind"]
        if "at" in t:
            points.append((ml.place(t["at"]), 10))
        elif k in ("load", "fork"):
            points.append((ml.LOADING_SPOT, 16))  # the fork lifter works round the spot
        elif k == "shop":
            points.append((ml.SHOP_DOOR, 10))
        elif k == "goods":
            points.append((ml.BAY_ZONE, 10))
        elif k in ("market", "market_load"):
            points.append((ml.MARKET, 10))
    return points


def seg_dist(p, a, b):
    ax, az, bx, bz, px, pz = a[0], a[2], b[0], b[2], p[0], p[2]
    dx, dz = bx - ax, bz - az
    L = dx * dx + dz * dz
    t = 0 if L == 0 else max(0, min(1, ((px - ax) * dx + (pz - az) * dz) / L))
    return math.hypot(px - (ax + t * dx), pz - (az + t * dz))


GROUND_MIN = (-112, -102)
GROUND_MAX = (112, 122)
CLEAR_OF_ROUTE = 13   # metres from the straight legs; the routes bend round buildings a little
SPOT_SPACING = 9


def fits(p, points, taken, props):
    x, _, z = p
    if not (GROUND_MIN[0] < x < GROUND_MAX[0] and GROUND_MIN[1] < z < GROUND_MAX[1]):
        return False
    if ml.inside_obstacle((x, 0, z)) or any(math.hypot(x - q[0], z - q[2]) < 12 for q in props):
        return False
    for i in range(len(points) - 1):
        if seg_dist(p, points[i][0], points[i + 1][0]) < CLEAR_OF_ROUTE:
            return False
    if any(math.hypot(x - q[0][0], z - q[0][2]) < q[1] + 4 for q in points):
        return False
    return all(math.hypot(x - q[0], z - q[2]) >= SPOT_SPACING for q in taken)


def candidates(points, leg):
    """Spots beside the legs of the route, off to either side, starting with the given leg
    (the walk from the farmer to the tractor is the last choice: it is short and crowded)."""
    legs = list(range(1, len(points) - 1)) or [0]
    order = legs[leg % len(legs):] + legs[:leg % len(legs)] + [0]
    out = []
    for i in order:
        a, b = points[i][0], points[i + 1][0]
        dx, dz = b[0] - a[0], b[2] - a[2]
        L = math.hypot(dx, dz)
        if L < 1:
            continue
        nx, nz = -dz / L, dx / L
        for t in (0.5, 0.35, 0.65, 0.2, 0.8):
            for d in (16, 20, 25, 30):
                for side in (1, -1) if (i + leg) % 2 == 0 else (-1, 1):
                    out.append((a[0] + t * dx + side * d * nx, 0, a[2] + t * dz + side * d * nz))
    return out


# Which groups each level shows, by its place in its mode: a fleeing herd near every route,
# the bull in every other level, the coop in some.
def level_groups(mode, index):
    n = (mode - 1) * 8 + index
    groups = [["sheep", "cows", "hens"][n % 3], ["cows", "hens", "sheep"][(n + 1) % 3]]
    if n % 2 == 0:
        groups.append("bull")
    if n % 3 == 2:
        groups.append("coop")
    if (mode, index) in BRAMBLE_LEVELS and "sheep" not in groups:
        groups[0] = "sheep"
    return groups


def placements(mode, index, level):
    points = route(level)
    props = [ml.PROP_SPOTS[p] for p in level.get("props", [])]
    taken, placed = [], []
    for j, g in enumerate(level_groups(mode, index)):
        # Each group looks beside a different leg first, so a level's animals are spread along it.
        spots = candidates(points, j + index)
        centre = next((p for p in spots if fits(p, points, taken, props)), None)
        if centre is None:
            raise SystemExit(f"no room beside the route of mode {mode} level {index + 1} for the {g}")
        taken.append(centre)
        if g == "coop":
            placed.append(("Hen Coop", centre, 0))
            continue
        members = GROUPS[g]
        for j, name in enumerate(members):
            a = j * 2.1 + index
            off = 0 if len(members) == 1 else 2.5
            placed.append((name, (centre[0] + off * math.cos(a), 0, centre[2] + off * math.sin(a)),
                           (mode * 90 + index * 40 + j * 130) % 360))
        if g == "sheep" and (mode, index) in BRAMBLE_LEVELS:
            placed.append(("Bramble Patch", (centre[0] + 6, 0, centre[2]), 0))
    return placed


# Every animal starts at least this far from the level's vehicles and from its straight legs.
ANIMAL_CLEARANCE = 8


def check_clear(mode, index, level, placed):
    """Fails the level when an animal starts on its route or beside a vehicle's start."""
    points = route(level)
    vehicles = [ml.starts(level)[1][0]]
    if any(t["kind"] in ("load", "fork") for t in level["tasks"]):  # the fork lifter comes out
        vehicles += [ml.LOADING_SPOT, tuple(a + b for a, b in zip(ml.LOADING_SPOT, ml.LIFTER_START))]
    for name, p, _ in placed:
        if name in ("Hen Coop", "Bramble Patch"):
            continue
        near = [v for v in vehicles if math.hypot(p[0] - v[0], p[2] - v[2]) < ANIMAL_CLEARANCE]
        legs = [i for i in range(len(points) - 1) if seg_dist(p, points[i][0], points[i + 1][0]) < ANIMAL_CLEARANCE]
        if near or legs:
            raise SystemExit(f"mode {mode} level {index + 1}: {name} starts at ({p[0]:.1f}, {p[2]:.1f}), "
                             f"within {ANIMAL_CLEARANCE} m of " + ("a vehicle" if near else f"leg {legs[0]}"))
    return placed


def herd_spots():
    out = []
    for mode, levels in ml.LEVELS.items():
        for i, level in enumerate(levels):
            placed = check_clear(mode, i, level, placements(mode, i, level))
            spots = [{"name": n, "position": r(p), "rotation": [0, y, 0]} for n, p, y in placed]
            out.append({"name": f"Mode{mode} Level {i + 1}", "children": spots, "components": [
                {"type": "HerdPlacement", "fields": {"level": f"Levels/Mode{mode}Levels/Level {i + 1}",
                                                     "herd": "Animals"}}]})
    return {"name": "Herd Spots", "children": out}


def main():
    herd = [animal(n, k, p, y) for n, k, p, y in HERD] + [brambles(), coop()]
    data = {"objects": [{"name": "Animals", "children": herd}, herd_spots()]}
    with open(OUT, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes content/scenes/gameplay/avatars.json (the farmer, the four tractors with
their shared tool rig, the cameras and the player manager) and
content/scenes/gameplay/controls.json (the farmer's and the tractor's on-screen
controls). Every model is built from the renderer's simple shapes.

    python3 scripts/make_avatars.py
"""

import json
import math
import os

import out_root

ROOT = out_root.ROOT
OUT = os.path.join(ROOT, "content", "scenes", "gameplay")

HITCH_Z = -2.0  # every tractor's hitch sits here, so one rig fits all four
# The farmer's round for walking: wide enough that, stopped against a tractor's body, he
# stands outside its wheels and mudguards, which reach past the body's collider.
FARMER_RADIUS = 0.65


def r(v):
    return [round(x, 3) for x in v]


def obj(name, pos=None, rot=None, children=None, components=None, active=None, tag=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r(pos)
    if rot is not None:
        o["rotation"] = r(rot)
    if scale is not None:
        o["scale"] = r(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(name, shape, size, color, pos, rot=None, shadow=True):
    f = {"shape": shape, "size": r(size), "color": color}
    if not shadow:
        f["castsShadow"] = False
    return obj(name, pos, rot, components=[{"type": "Mesh", "fields": f}])


def wheel_look(name, diameter, width, pos, tyre="#1d1d1d", rim="#d9b400"):
    """A tyre with a rim and hub, its axle along x."""
    return obj(name, pos, children=[
        mesh("Tyre", "Cylinder", [diameter, width, diameter], tyre, [0, 0, 0], [0, 0, 90]),
        mesh("Rim", "Cylinder", [diameter * 0.62, width * 1.04, diameter * 0.62], rim, [0, 0, 0], [0, 0, 90]),
        mesh("Hub", "Cylinder", [diameter * 0.22, width * 1.25, diameter * 0.22], "#555555", [0, 0, 0],
             [0, 0, 90]),
    ])


# ---------------------------------------------------------------- loads

def load_wheat(w, d, y):
    parts = []
    # Round golden bales lying across the bed, with a couple of tied sheaves on top.
    n = 2 if d < 2.5 else 3
    for i in range(n):
        z = (i - (n - 1) / 2) * (d / n)
        parts.append(mesh(f"Bale {i + 1}", "Cylinder", [0.95, w * 0.8, 0.95], "#e2b84a", [0, y + 0.48, z],
                          [0, 0, 90]))
        parts.append(mesh(f"Band {i + 1}", "Cylinder", [0.97, 0.06, 0.97], "#b3862b", [0, y + 0.48, z],
                          [0, 0, 90]))
    for i, x in enumerate((-0.35, 0.35)):
        parts.append(mesh(f"Sheaf {i + 1}", "Cone", [0.35, 0.9, 0.35], "#f0cd62", [x, y + 1.25, 0],
                          [0, 0, 12 if x < 0 else -12]))
        parts.append(mesh(f"Sheaf Tie {i + 1}", "Cylinder", [0.2, 0.06, 0.2], "#a0782a", [x, y + 1.15, 0]))
    return parts


def sunflower_head(name, pos, tilt, size=1.0):
    """A cut sunflower head: a domed brown seed face ringed by separate yellow petals, so it
    reads as a flower and not as a ring lying in the cart."""
    petals = []
    for i in range(10):
        a = math.radians(36 * i)
        rr = 0.3 * size
        petals.append(mesh(f"Petal {i + 1}", "Sphere", [0.2 * size, 0.05 * size, 0.34 * size],
                           "#f6c915" if i % 2 else "#f2b50c", [rr * math.sin(a), 0, rr * math.cos(a)], [0, 36 * i, 0]))
    face = [mesh("Back", "Cylinder", [0.4 * size, 0.08 * size, 0.4 * size], "#4f7d2a", [0, -0.03 * size, 0]),
            mesh("Seeds", "Cylinder", [0.38 * size, 0.06 * size, 0.38 * size], "#6b4526", [0, 0.02 * size, 0]),
            mesh("Seed Centre", "Cylinder", [0.2 * size, 0.07 * size, 0.2 * size], "#3d2714", [0, 0.03 * size, 0])]
    return obj(name, pos, tilt, children=face + petals)


def load_sunflower(w, d, y):
    # A bed of loose seed with the cut heads on it, faces up.
    parts = [mesh("Seed Bed", "Box", [w * 0.9, 0.16, d * 0.88], "#4a3a24", [0, y + 0.1, 0])]
    k = 0
    for row in range(2):
        for i in range(3):
            x = (i - 1) * (w / 3.2)
            z = (row - 0.5) * (d / 2.4)
            k += 1
            parts.append(sunflower_head(f"Sunflower {k}", [x, y + 0.3 + 0.06 * row, z],
                                        [-18 + 14 * i, 20 * k, 12 - 12 * row], size=0.9))
    return parts


def load_maize(w, d, y):
    parts = []
    k = 0
    for layer, count in ((0, 4), (1, 3), (2, 2)):
        for i in range(count):
            x = (i - (count - 1) / 2) * 0.34
            for z in (-d * 0.2, d * 0.2):
                k += 1
                color = "#f0b52a" if (k % 3) else "#8fb04a"  # some cobs still in their green husks
                parts.append(mesh(f"Cob {k}", "Capsule", [0.26, 0.8, 0.26], color, [x, y + 0.16 + layer * 0.26, z],
                                  [90, 0, 8 * (i % 2) - 4]))
    return parts


def load_seeds(w, d, y):
    parts = []
    k = 0
    for layer in range(2):
        for i in range(2):
            for j in range(2 if layer == 0 else 1):
                k += 1
                x = (i - 0.5) * 0.72
                z = (j - 0.5) * (d * 0.42) if layer == 0 else 0
                parts.append(obj(f"Sack {k}", [x, y + 0.33 + layer * 0.55, z], [0, 15 * i, 90], children=[
                    mesh("Bag", "Capsule", [0.6, 0.95, 0.45], "#d8c49a", [0, 0, 0]),
                    mesh("Stripe", "Cylinder", [0.62, 0.12, 0.47], "#3f7a3a", [0, 0.05, 0]),
                    mesh("Tie", "Sphere", [0.18, 0.18, 0.18], "#a08050", [0, 0.52, 0]),
                ]))
    return parts


def load_hens(w, d, y):
    cw, ch, cd = min(w * 0.85, 1.6), 0.8, min(d * 0.6, 1.6)
    wood = "#a8743c"
    parts = [mesh("Floor", "Box", [cw, 0.06, cd], wood, [0, y + 0.03, 0]),
             mesh("Lid", "Box", [cw, 0.05, cd], "#8a5c2c", [0, y + ch, 0])]
    # A slatted crate: posts at the corners and slats you can see the hens through.
    for sx in (-1, 1):
        for sz in (-1, 1):
            parts.append(mesh(f"Post {sx}{sz}", "Box", [0.08, ch, 0.08], wood, [sx * cw / 2, y + ch / 2, sz * cd / 2]))
        parts.append(mesh(f"Side Slat {sx}", "Box", [0.04, ch, 0.06], wood, [sx * cw / 2, y + ch / 2, 0]))
    for i in range(3):
        x = (i - 1) * cw / 4
        for sz in (-1, 1):
            parts.append(mesh(f"Slat {i}{sz}", "Box", [0.06, ch, 0.04], wood, [x, y + ch / 2, sz * cd / 2]))
    for i, (x, z) in enumerate(((-0.35, -0.3), (0.3, -0.25), (-0.25, 0.35), (0.35, 0.3))):
        hx, hz = x * cw / 1.2, z * cd / 1.2
        parts.append(mesh(f"Hen {i + 1}", "Sphere", [0.34, 0.3, 0.42], "#f4f1ea", [hx, y + 0.25, hz]))
        parts.append(mesh(f"Hen Head {i + 1}", "Sphere", [0.17, 0.17, 0.17], "#f4f1ea", [hx, y + 0.45, hz + 0.15]))
        parts.append(mesh(f"Hen Comb {i + 1}", "Cone", [0.07, 0.1, 0.1], "#d22a1e", [hx, y + 0.56, hz + 0.15]))
    return parts


def load_trees(w, d, y):
    parts = []
    k = 0
    for row in range(2):
        for i in range(3):
            k += 1
            x = (i - 1) * (w / 3.3)
            z = (row - 0.5) * (d / 2.2)
            tall = 0.9 + 0.25 * ((i + row) % 2)
            crown = [mesh("Crown", "Cone", [0.55, 0.9, 0.55], "#2f7d33", [0, 0.3 + tall, 0])] if (i + row) % 2 else [
                mesh("Crown", "Sphere", [0.62, 0.62, 0.62], "#3f9a3a", [0, 0.2 + tall, 0])]
            parts.append(obj(f"Sapling {k}", [x, y, z], children=[
                mesh("Pot", "Cylinder", [0.34, 0.3, 0.34], "#9c4f2a", [0, 0.15, 0]),
                mesh("Soil", "Cylinder", [0.3, 0.04, 0.3], "#4a2f1c", [0, 0.3, 0]),
                mesh("Trunk", "Cylinder", [0.06, tall, 0.06], "#6b4a2b", [0, 0.3 + tall / 2, 0]),
            ] + crown))
    return parts


def load_logs(w, d, y):
    parts = []
    k = 0
    length = d * 0.9
    for layer, count in ((0, 4), (1, 3), (2, 2)):
        for i in range(count):
            k += 1
            x = (i - (count - 1) / 2) * 0.42
            yy = y + 0.2 + layer * 0.36
            # Bark round a slightly longer pale core, which shows as the sawn ends.
            parts.append(mesh(f"Log {k}", "Cylinder", [0.4, length, 0.4], "#6a4527", [x, yy, 0], [90, 0, 0]))
            parts.append(mesh(f"Log End {k}", "Cylinder", [0.34, length + 0.04, 0.34], "#d2a66a", [x, yy, 0], [90, 0, 0]))
    return parts


LOADS = [("WheatCrop", load_wheat), ("SunflowerCrop", load_sunflower), ("MaizeCrop", load_maize),
         ("Seeds", load_seeds), ("HensCage", load_hens), ("Trees", load_trees), ("PileOfLogs", load_logs)]


def load_displays(w, d, y, z):
    return obj("Loads", [0, 0, z], children=[
        obj(name, children=make(w, d, y), active=False) for name, make in LOADS])


# ---------------------------------------------------------------- tools (their origin is the hitch)

def drawbar(length, y=0.55, color="#3a3a3a"):
    return [mesh("Drawbar", "Box", [0.14, 0.12, length], color, [0, y, -length / 2]),
            mesh("Hitch Eye", "Cylinder", [0.2, 0.08, 0.2], color, [0, y, -0.05])]


def tool_hull():
    red = "#b52b1f"
    steel = "#a9adb1"
    parts = [
        mesh("Headstock", "Box", [0.9, 0.5, 0.15], red, [0, 0.75, -0.15]),
        mesh("Top Link", "Box", [0.1, 0.1, 0.7], "#444444", [0, 1.05, -0.05], [-25, 0, 0]),
        # The beam runs back at an angle, as the furrows are cut side by side.
        mesh("Beam", "Box", [0.18, 0.2, 3.0], red, [0.55, 0.8, -1.55], [0, 22, 0]),
        mesh("Depth Wheel", "Cylinder", [0.5, 0.14, 0.5], "#202020", [1.4, 0.25, -3.1], [0, 0, 90]),
        mesh("Depth Wheel Arm", "Box", [0.08, 0.6, 0.08], red, [1.35, 0.55, -3.05]),
    ]
    # The bodies sit along the beam, each one a furrow's width further out.
    along = (math.sin(math.radians(22)), math.cos(math.radians(22)))
    for i in range(4):
        s = 1.2 - i * 0.8
        bx, bz = 0.55 + s * along[0], -1.55 + s * along[1]
        parts.append(obj(f"Body {i + 1}", [bx, 0, bz], children=[
            mesh("Leg", "Box", [0.1, 0.7, 0.14], red, [0, 0.45, 0.05], [12, 0, 0]),
            mesh("Share", "Box", [0.12, 0.06, 0.55], steel, [0.05, 0.08, 0.22], [15, -20, 0]),
            mesh("Mouldboard", "Box", [0.04, 0.38, 0.6], steel, [0.2, 0.22, -0.02], [0, -35, -28]),
            mesh("Coulter", "Cylinder", [0.42, 0.03, 0.42], steel, [0, 0.3, 0.5], [0, 0, 90]),
        ]))
    return parts


def tool_seeder():
    green = "#2f7a37"
    parts = drawbar(0.9) + [
        mesh("Bar", "Box", [3.0, 0.14, 0.14], "#333333", [0, 0.45, -1.3]),
        mesh("Frame Left", "Box", [0.1, 0.7, 0.1], "#333333", [-1.2, 0.8, -1.3]),
        mesh("Frame Right", "Box", [0.1, 0.7, 0.1], "#333333", [1.2, 0.8, -1.3]),
        mesh("Hopper", "Box", [2.7, 0.7, 0.9], green, [0, 1.35, -1.3]),
        mesh("Hopper Foot", "Box", [2.3, 0.25, 0.55], green, [0, 0.92, -1.3]),
        mesh("Lid", "Box", [2.8, 0.08, 1.0], "#e8c21d", [0, 1.74, -1.3]),
        mesh("Wheel Left", "Cylinder", [0.7, 0.16, 0.7], "#1d1d1d", [-1.6, 0.35, -1.3], [0, 0, 90]),
        mesh("Wheel Right", "Cylinder", [0.7, 0.16, 0.7], "#1d1d1d", [1.6, 0.35, -1.3], [0, 0, 90]),
    ]
    for i in range(7):
        x = (i - 3) * 0.4
        parts.append(mesh(f"Seed Tube {i + 1}", "Cylinder", [0.05, 0.45, 0.05], "#c9c9c9", [x, 0.62, -1.45]))
        parts.append(mesh(f"Disc {i + 1}", "Cylinder", [0.42, 0.03, 0.42], "#b8bcc0", [x, 0.22, -1.5],
                          [0, 8, 90]))
    return parts


def tool_sprayer():
    parts = drawbar(0.8) + [
        mesh("Chassis", "Box", [1.1, 0.12, 2.0], "#3c3c3c", [0, 0.55, -1.7]),
        mesh("Tank", "Cylinder", [1.15, 1.7, 1.15], "#f2f2ee", [0, 1.2, -1.7], [90, 0, 0]),
        mesh("Tank Band Front", "Cylinder", [1.18, 0.08, 1.18], "#d23b2b", [0, 1.2, -1.2], [90, 0, 0]),
        mesh("Tank Band Back", "Cylinder", [1.18, 0.08, 1.18], "#d23b2b", [0, 1.2, -2.2], [90, 0, 0]),
        mesh("Filler", "Cylinder", [0.3, 0.15, 0.3], "#d23b2b", [0, 1.82, -1.6]),
        mesh("Wheel Left", "Cylinder", [0.8, 0.2, 0.8], "#1d1d1d", [-0.75, 0.4, -1.8], [0, 0, 90]),
        mesh("Wheel Right", "Cylinder", [0.8, 0.2, 0.8], "#1d1d1d", [0.75, 0.4, -1.8], [0, 0, 90]),
        mesh("Boom Mast", "Box", [0.14, 0.9, 0.14], "#d23b2b", [0, 1.0, -2.85]),
        mesh("Boom", "Box", [9.0, 0.1, 0.1], "#d23b2b", [0, 0.85, -2.9]),
        mesh("Boom Stay Left", "Box", [2.6, 0.06, 0.06], "#d23b2b", [-1.25, 1.15, -2.9], [0, 0, -13]),
        mesh("Boom Stay Right", "Box", [2.6, 0.06, 0.06], "#d23b2b", [1.25, 1.15, -2.9], [0, 0, 13]),
        mesh("Pipe", "Box", [9.0, 0.04, 0.04], "#222222", [0, 0.78, -2.85]),
    ]
    for i in range(10):
        x = -4.25 + i * (8.5 / 9)
        parts.append(mesh(f"Nozzle {i + 1}", "Cone", [0.1, 0.16, 0.1], "#2a66c9", [x, 0.68, -2.88], [180, 0, 0]))
    return parts


def tool_cutter():
    yellow = "#e3b81d"
    parts = [
        mesh("Adapter", "Box", [1.0, 0.5, 0.2], "#333333", [0, 0.7, -0.15]),
        mesh("Feeder", "Box", [1.0, 0.45, 1.1], yellow, [0, 0.6, -0.75], [-10, 0, 0]),
        mesh("Platform", "Box", [3.6, 0.1, 1.1], yellow, [0, 0.22, -1.7]),
        mesh("Back Wall", "Box", [3.6, 0.7, 0.08], yellow, [0, 0.55, -1.2]),
        mesh("Side Left", "Box", [0.08, 0.6, 1.1], yellow, [-1.8, 0.5, -1.7]),
        mesh("Side Right", "Box", [0.08, 0.6, 1.1], yellow, [1.8, 0.5, -1.7]),
        mesh("Auger", "Cylinder", [0.35, 3.4, 0.35], "#c9c9c9", [0, 0.45, -1.45], [0, 0, 90]),
        mesh("Reel Arm Left", "Box", [0.08, 0.08, 1.2], "#333333", [-1.75, 1.0, -1.85], [-25, 0, 0]),
        mesh("Reel Arm Right", "Box", [0.08, 0.08, 1.2], "#333333", [1.75, 1.0, -1.85], [-25, 0, 0]),
        mesh("Reel Shaft", "Cylinder", [0.12, 3.5, 0.12], "#333333", [0, 0.85, -2.25], [0, 0, 90]),
    ]
    # The reel: bats round the shaft that sweep the crop onto the knife.
    for i in range(6):
        a = math.radians(i * 60)
        parts.append(mesh(f"Bat {i + 1}", "Box", [3.4, 0.06, 0.12], "#c23121",
                          [0, 0.85 + 0.42 * math.sin(a), -2.25 + 0.42 * math.cos(a)], [-i * 60, 0, 0]))
    for i in range(3):
        x = (i - 1) * 1.6
        parts.append(mesh(f"Spider {i + 1}", "Cylinder", [0.88, 0.04, 0.88], "#c23121", [x, 0.85, -2.25], [0, 0, 90]))
    for i in range(12):
        x = -1.65 + i * 0.3
        parts.append(mesh(f"Tooth {i + 1}", "Cone", [0.1, 0.22, 0.05], "#9ea3a8", [x, 0.2, -2.3], [-90, 0, 0]))
    return parts


def trailer(name_color, bed_w, bed_d, side_h, wheels, z0, wood=None):
    """Bed, sides, wheels and a drawbar; returns parts and the bed's top height."""
    bed_y = 0.85
    parts = drawbar(z0) + [
        mesh("Bed", "Box", [bed_w, 0.14, bed_d], "#4a4a4a", [0, bed_y, z0 - bed_d / 2]),
        mesh("Floor", "Box", [bed_w - 0.1, 0.03, bed_d - 0.1], wood or "#8a6a44", [0, bed_y + 0.08, z0 - bed_d / 2]),
        mesh("Front Board", "Box", [bed_w, side_h, 0.06], name_color, [0, bed_y + side_h / 2, z0]),
        mesh("Tail Board", "Box", [bed_w, side_h, 0.06], name_color, [0, bed_y + side_h / 2, z0 - bed_d]),
    ]
    for sx, side in ((-1, "Left"), (1, "Right")):
        parts.append(mesh(f"Side {side}", "Box", [0.06, side_h, bed_d], name_color,
                          [sx * bed_w / 2, bed_y + side_h / 2, z0 - bed_d / 2]))
        for wz in wheels:
            parts.append(mesh(f"Wheel {side} {wz}", "Cylinder", [0.8, 0.26, 0.8], "#1d1d1d",
                              [sx * (bed_w / 2 + 0.05), 0.4, z0 - bed_d / 2 + wz], [0, 0, 90]))
            parts.append(mesh(f"Rim {side} {wz}", "Cylinder", [0.48, 0.28, 0.48], "#c8c8c8",
                              [sx * (bed_w / 2 + 0.05), 0.4, z0 - bed_d / 2 + wz], [0, 0, 90]))
    return parts, bed_y + 0.1


def tool_trolly():
    w, d = 2.2, 3.4
    parts, top = trailer("#2f5f9e", w, d, 0.45, [-0.6, 0.6], -1.3)
    parts.append(load_displays(w - 0.2, d - 0.2, top, -1.3 - d / 2))
    return parts


def tool_cart():
    w, d = 1.7, 2.2
    parts, top = trailer("#7b5230", w, d, 0.45, [0.0], -1.1, wood="#9b7a4e")
    # Slatted wooden sides: uprights along the boards.
    for i in range(4):
        z = -1.1 - (i + 0.5) * d / 4
        for sx in (-1, 1):
            parts.append(mesh(f"Stake {i}{sx}", "Box", [0.08, 0.7, 0.08], "#5a3a1e", [sx * w / 2, 1.2, z]))
    parts.append(load_displays(w - 0.2, d - 0.2, top, -1.1 - d / 2))
    return parts


def tool_water_tank():
    blue = "#2d6fb7"
    parts = drawbar(0.9) + [
        mesh("Chassis", "Box", [1.0, 0.14, 2.9], "#3a3a3a", [0, 0.55, -2.3]),
        mesh("Tank", "Cylinder", [1.45, 2.7, 1.45], blue, [0, 1.3, -2.3], [90, 0, 0]),
        mesh("Cap Front", "Sphere", [1.45, 1.45, 0.5], blue, [0, 1.3, -0.95]),
        mesh("Cap Back", "Sphere", [1.45, 1.45, 0.5], blue, [0, 1.3, -3.65]),
        mesh("Hoop 1", "Cylinder", [1.5, 0.08, 1.5], "#d0d0d0", [0, 1.3, -1.5], [90, 0, 0]),
        mesh("Hoop 2", "Cylinder", [1.5, 0.08, 1.5], "#d0d0d0", [0, 1.3, -3.1], [90, 0, 0]),
        mesh("Filler", "Cylinder", [0.4, 0.2, 0.4], "#d0d0d0", [0, 2.08, -2.3]),
        mesh("Tap", "Cylinder", [0.12, 0.35, 0.12], "#d0d0d0", [0, 0.75, -3.75], [90, 0, 0]),
    ]
    for sx, side in ((-1, "Left"), (1, "Right")):
        parts.append(mesh(f"Wheel {side}", "Cylinder", [0.9, 0.26, 0.9], "#1d1d1d", [sx * 0.72, 0.45, -2.3],
                          [0, 0, 90]))
        parts.append(mesh(f"Rim {side}", "Cylinder", [0.5, 0.28, 0.5], "#c8c8c8", [sx * 0.72, 0.45, -2.3], [0, 0, 90]))
        parts.append(mesh(f"Mudguard {side}", "Box", [0.32, 0.05, 1.1], "#222222", [sx * 0.72, 0.95, -2.3]))
    return parts


def tool_damaged_vehicle():
    rust = "#8d4b2b"
    paint = "#6e8a94"
    # An A-frame tow bar from the hitch to the car's front bumper, the car rolling behind.
    parts = [
        mesh("Tow Bar Left", "Box", [0.08, 0.08, 1.6], "#d8b41c", [-0.3, 0.5, -0.8], [0, 12, 0]),
        mesh("Tow Bar Right", "Box", [0.08, 0.08, 1.6], "#d8b41c", [0.3, 0.5, -0.8], [0, -12, 0]),
        mesh("Tow Ring", "Cylinder", [0.2, 0.08, 0.2], "#333333", [0, 0.5, -0.05]),
    ]
    car = [
        mesh("Body", "Box", [1.7, 0.6, 3.9], paint, [0, 0.65, 0]),
        mesh("Rust Patch", "Box", [1.72, 0.3, 1.0], rust, [0, 0.6, -1.0]),
        mesh("Bonnet Dent", "Box", [1.5, 0.12, 1.1], "#5a7078", [0.1, 0.98, 1.3], [-8, 0, 6]),
        mesh("Cabin", "Box", [1.5, 0.55, 1.9], paint, [0, 1.22, -0.3], [0, 0, -4]),
        mesh("Crushed Roof", "Box", [1.45, 0.1, 1.5], "#55686f", [0.05, 1.45, -0.35], [6, 0, -9]),
        mesh("Broken Windscreen", "Box", [1.35, 0.45, 0.05], "#2b3236", [0, 1.2, 0.66], [-30, 0, -4]),
        mesh("Hanging Bumper", "Box", [1.6, 0.16, 0.14], "#3c3c3c", [0.15, 0.32, 1.98], [0, 8, -14]),
        mesh("Headlight", "Sphere", [0.2, 0.16, 0.1], "#f3e9b0", [0.6, 0.72, 1.96]),
        mesh("Smashed Light", "Sphere", [0.2, 0.12, 0.1], "#333333", [-0.6, 0.66, 1.96]),
        mesh("Tail Door", "Box", [0.05, 0.5, 0.9], "#5f7a84", [0.92, 0.85, -0.6], [0, 25, 0]),
    ]
    for i, (x, z, tilt) in enumerate(((-0.8, 1.25, 0), (0.8, 1.25, 0), (-0.8, -1.3, 0), (0.82, -1.3, 18))):
        car.append(mesh(f"Wheel {i + 1}", "Cylinder", [0.62, 0.22, 0.62], "#1b1b1b", [x, 0.31, z], [tilt, 0, 90]))
    parts.append(obj("Car", [0, 0, -3.6], [2, 3, -3], children=car))
    return parts


TOOLS = [("Hull", tool_hull), ("Seeder", tool_seeder), ("SprayMachine", tool_sprayer), ("cutter", tool_cutter),
         ("Trolly", tool_trolly), ("waterTank", tool_water_tank), ("cart", tool_cart),
         ("DamagedVehicle", tool_damaged_vehicle)]


# ---------------------------------------------------------------- people

def farmer_parts(seated=False):
    skin, shirt, jeans, straw = "#e9b48a", "#c0392b", "#2f4f8f", "#e6c66a"
    if seated:
        legs = [mesh("Thigh Left", "Capsule", [0.16, 0.5, 0.16], jeans, [-0.13, 0.08, 0.22], [90, 0, 0]),
                mesh("Thigh Right", "Capsule", [0.16, 0.5, 0.16], jeans, [0.13, 0.08, 0.22], [90, 0, 0]),
                mesh("Shin Left", "Capsule", [0.15, 0.5, 0.15], jeans, [-0.13, -0.15, 0.45]),
                mesh("Shin Right", "Capsule", [0.15, 0.5, 0.15], jeans, [0.13, -0.15, 0.45])]
        arms = [mesh("Arm Left", "Capsule", [0.12, 0.5, 0.12], shirt, [-0.26, 0.45, 0.2], [-60, 0, 0]),
                mesh("Arm Right", "Capsule", [0.12, 0.5, 0.12], shirt, [0.26, 0.45, 0.2], [-60, 0, 0])]
        base = 0
    else:
        legs = [mesh("Leg Left", "Capsule", [0.18, 0.85, 0.18], jeans, [-0.12, 0.43, 0]),
                mesh("Leg Right", "Capsule", [0.18, 0.85, 0.18], jeans, [0.12, 0.43, 0]),
                mesh("Boot Left", "Box", [0.16, 0.1, 0.28], "#3b2a1a", [-0.12, 0.05, 0.05]),
                mesh("Boot Right", "Box", [0.16, 0.1, 0.28], "#3b2a1a", [0.12, 0.05, 0.05])]
        arms = [mesh("Arm Left", "Capsule", [0.13, 0.62, 0.13], shirt, [-0.3, 1.12, 0], [0, 0, 8]),
                mesh("Arm Right", "Capsule", [0.13, 0.62, 0.13], shirt, [0.3, 1.12, 0], [0, 0, -8]),
                mesh("Hand Left", "Sphere", [0.11, 0.11, 0.11], skin, [-0.34, 0.8, 0]),
                mesh("Hand Right", "Sphere", [0.11, 0.11, 0.11], skin, [0.34, 0.8, 0])]
        base = 0.85
    return legs + arms + [
        mesh("Torso", "Capsule", [0.44, 0.68, 0.3], shirt, [0, base + 0.33, 0]),
        mesh("Overalls", "Box", [0.42, 0.3, 0.32], jeans, [0, base + 0.12, 0]),
        mesh("Head", "Sphere", [0.26, 0.28, 0.26], skin, [0, base + 0.82, 0]),
        mesh("Nose", "Sphere", [0.06, 0.06, 0.06], "#d99a70", [0, base + 0.8, 0.13]),
        mesh("Hat Brim", "Cylinder", [0.5, 0.03, 0.5], straw, [0, base + 0.93, 0]),
        mesh("Hat Crown", "Cylinder", [0.27, 0.16, 0.27], straw, [0, base + 1.01, 0]),
        mesh("Hat Band", "Cylinder", [0.28, 0.04, 0.28], "#7a3b1e", [0, base + 0.96, 0]),
    ]


# ---------------------------------------------------------------- tractors

TRACTORS = [
    # name, body colour, trim, then its mass, engine and build
    dict(name="Tractor Red", color="#c0392b", trim="#f0f0f0", rim="#f0f0f0", mass=1800, torque=2600, top=11,
         rear=1.3, front=0.78, rear_w=0.42, front_w=0.24, track=1.55, axle_front=1.45, axle_rear=-0.9,
         hood=[0.9, 0.75, 2.0], cab="open", seat=[0, 1.45, -0.65]),
    dict(name="Tractor Green", color="#2e7d32", trim="#f2c318", rim="#f2c318", mass=2600, torque=4200, top=14,
         rear=1.55, front=0.95, rear_w=0.5, front_w=0.3, track=1.8, axle_front=1.6, axle_rear=-0.95,
         hood=[1.0, 0.9, 2.2], cab="closed", seat=[0, 1.6, -0.7]),
    dict(name="Tractor Blue", color="#1f5fa8", trim="#dfe6ee", rim="#dfe6ee", mass=1400, torque=2400, top=17,
         rear=1.05, front=0.8, rear_w=0.36, front_w=0.26, track=1.4, axle_front=1.25, axle_rear=-0.8,
         hood=[0.85, 0.65, 1.8], cab="round", seat=[0, 1.3, -0.55]),
    dict(name="Tractor Orange", color="#e07b16", trim="#333333", rim="#3a3a3a", mass=3400, torque=5200, top=9,
         rear=1.35, front=1.35, rear_w=0.55, front_w=0.55, track=2.0, axle_front=1.7, axle_rear=-1.0,
         hood=[1.15, 1.0, 2.3], cab="square", seat=[0, 1.75, -0.6]),
]


def cab_parts(t):
    c, trim = t["color"], t["trim"]
    sx, sy, sz = t["seat"]
    glass = [0.55, 0.75, 0.85, 0.35]
    parts = [mesh("Seat", "Box", [0.5, 0.12, 0.5], "#2a2a2a", [sx, sy - 0.1, sz]),
             mesh("Seat Back", "Box", [0.5, 0.5, 0.1], "#2a2a2a", [sx, sy + 0.2, sz - 0.3], [-8, 0, 0]),
             mesh("Steering Column", "Cylinder", [0.06, 0.6, 0.06], "#222222", [0, sy + 0.1, sz + 0.55], [-35, 0, 0]),
             mesh("Steering Wheel", "Cylinder", [0.42, 0.04, 0.42], "#222222", [0, sy + 0.4, sz + 0.4], [-55, 0, 0])]
    floor_y = sy - 0.45
    parts.append(mesh("Cab Floor", "Box", [1.3, 0.08, 1.5], "#333333", [0, floor_y, sz + 0.1]))
    if t["cab"] == "open":
        # A roll bar with a sun canopy.
        for x in (-0.6, 0.6):
            parts.append(mesh(f"Roll Bar {x}", "Box", [0.08, 1.7, 0.08], trim, [x, floor_y + 0.85, sz - 0.4]))
        parts.append(mesh("Roll Bar Top", "Box", [1.28, 0.08, 0.08], trim, [0, floor_y + 1.7, sz - 0.4]))
        parts.append(mesh("Canopy", "Box", [1.5, 0.06, 1.4], c, [0, floor_y + 1.78, sz + 0.05]))
    elif t["cab"] == "closed":
        h = 1.6
        for x in (-0.7, 0.7):
            for z in (-0.75, 0.75):
                parts.append(mesh(f"Pillar {x}{z}", "Box", [0.07, h, 0.07], "#222222", [x, floor_y + h / 2, sz + z]))
        parts.append(mesh("Glass", "Box", [1.38, h - 0.1, 1.48], glass, [0, floor_y + h / 2, sz]))
        parts.append(mesh("Roof", "Box", [1.6, 0.14, 1.7], trim, [0, floor_y + h + 0.05, sz]))
        parts.append(mesh("Beacon", "Cylinder", [0.14, 0.14, 0.14], "#f28a00", [0.5, floor_y + h + 0.18, sz - 0.5]))
    elif t["cab"] == "round":
        # A light cab: thin pillars, clear glass and a flat round roof with a low crown.
        h = 1.45
        for x in (-0.6, 0.6):
            for z in (-0.6, 0.6):
                parts.append(mesh(f"Pillar {x}{z}", "Box", [0.06, h, 0.06], "#2a2a2a", [x, floor_y + h / 2, sz + z]))
        parts.append(mesh("Glass", "Box", [1.22, h - 0.1, 1.22], glass, [0, floor_y + h / 2, sz]))
        parts.append(mesh("Roof", "Cylinder", [1.6, 0.1, 1.6], trim, [0, floor_y + h + 0.05, sz]))
        parts.append(mesh("Roof Crown", "Cylinder", [1.2, 0.08, 1.2], c, [0, floor_y + h + 0.14, sz]))
        parts.append(mesh("Roof Light", "Box", [0.6, 0.08, 0.08], "#ffffff", [0, floor_y + h + 0.12, sz + 0.78]))
    else:  # square, big and boxy
        h = 1.75
        for x in (-0.8, 0.8):
            for z in (-0.85, 0.85):
                parts.append(mesh(f"Pillar {x}{z}", "Box", [0.09, h, 0.09], trim, [x, floor_y + h / 2, sz + z]))
        parts.append(mesh("Glass", "Box", [1.58, h - 0.1, 1.68], glass, [0, floor_y + h / 2, sz]))
        parts.append(mesh("Roof", "Box", [1.85, 0.18, 1.95], c, [0, floor_y + h + 0.06, sz]))
        parts.append(mesh("Lamp Bar", "Box", [1.2, 0.1, 0.1], "#eeeeee", [0, floor_y + h + 0.18, sz + 0.9]))
    return parts


def tractor(t, index):
    c = t["color"]
    hx, hy, hz = t["hood"]
    rr, fr = t["rear"] / 2, t["front"] / 2
    track = t["track"]
    fz, rz = t["axle_front"], t["axle_rear"]
    chassis_y = max(fr, 0.55) + 0.1
    body = [
        mesh("Frame", "Box", [0.7, 0.3, fz - rz + 1.1], "#333333", [0, chassis_y, (fz + rz) / 2]),
        mesh("Hood", "Box", [hx, hy, hz], c, [0, chassis_y + hy / 2 + 0.1, fz - hz / 2 + 0.55]),
        mesh("Grille", "Box", [hx * 0.8, hy * 0.75, 0.05], "#2a2a2a", [0, chassis_y + hy / 2 + 0.1, fz + 0.56]),
        mesh("Light Left", "Sphere", [0.16, 0.16, 0.08], "#fff6c8", [-hx * 0.33, chassis_y + hy * 0.85, fz + 0.58]),
        mesh("Light Right", "Sphere", [0.16, 0.16, 0.08], "#fff6c8", [hx * 0.33, chassis_y + hy * 0.85, fz + 0.58]),
        mesh("Exhaust", "Cylinder", [0.1, 1.0, 0.1], "#2a2a2a", [hx * 0.32, chassis_y + hy + 0.55, fz - 0.35]),
        mesh("Exhaust Cap", "Cylinder", [0.14, 0.06, 0.14], "#111111", [hx * 0.32, chassis_y + hy + 1.06, fz - 0.35]),
        mesh("Stripe", "Box", [hx + 0.02, 0.08, hz * 0.9], t["trim"], [0, chassis_y + hy * 0.55, fz - hz / 2 + 0.55]),
        mesh("Fender Left", "Box", [t["rear_w"] + 0.12, 0.08, t["rear"] * 0.75], c,
             [-track / 2, t["rear"] + 0.05, rz]),
        mesh("Fender Right", "Box", [t["rear_w"] + 0.12, 0.08, t["rear"] * 0.75], c,
             [track / 2, t["rear"] + 0.05, rz]),
        mesh("Hitch", "Box", [0.5, 0.18, 0.5], "#333333", [0, 0.55, HITCH_Z + 0.25]),
        mesh("Rear Weight", "Box", [0.9, 0.35, 0.3], "#2a2a2a", [0, chassis_y + 0.1, rz - 0.55]),
    ]
    body += cab_parts(t)
    wheels, wheel_fields = [], []
    for name, x, z, d, w, front in (("WheelFL", -track / 2, fz, t["front"], t["front_w"], True),
                                     ("WheelFR", track / 2, fz, t["front"], t["front_w"], True),
                                     ("WheelRL", -track / 2, rz, t["rear"], t["rear_w"], False),
                                     ("WheelRR", track / 2, rz, t["rear"], t["rear_w"], False)):
        wheels.append(obj(name, [x, d / 2, z], children=[wheel_look("Look", d, w, [0, 0, 0], rim=t["rim"])]))
        four_wd = t["front"] == t["rear"]
        wheel_fields.append({"object": f"./{name}", "steers": front, "drives": (not front) or four_wd,
                             "handbrake": not front, "radius": round(d / 2, 3)})
    # Dust kicked up behind each rear wheel: the more ground the tractor covers, the more dust.
    dust = [obj(f"Dust{side}", [x, 0.08, rz - t["rear"] * 0.45], components=[{"type": "ParticleEmitter", "fields": {
        "space": "World", "shape": "Puff", "looping": True, "ratePerMetre": 1.6,
        "lifetime": [0.9, 1.5], "speed": [0.4, 1.2], "direction": [0, 1, -0.8], "spread": 35,
        "area": [t["rear_w"] * 0.4, 0, 0.1], "gravity": [0, 0.25, 0], "drag": 1.2, "size": [0.45, 0.8],
        "sizeOverLife": [0.5, 1.3, 2.0], "colors": ["#b89f74", "#a48b62", "#c4b08a"],
        "colorOverLife": [[1, 1, 1, 0], [1, 1, 1, 0.55], [1, 1, 1, 0.3], [1, 1, 1, 0]],
        "maxParticles": 90, "seed": 40 + index * 2 + k}}])
            for k, (side, x) in enumerate((("Left", -track / 2), ("Right", track / 2)))]
    sx, sy, sz = t["seat"]
    driver = obj("FarmerDriving", [sx, sy, sz], children=farmer_parts(seated=True))
    col_h = 1.0
    return {
        "template": "TractorRig",
        "name": t["name"],
        "position": [-8 + index * 5.0, 0.05, -14],
        "components": [
            {"type": "RigidBody", "fields": {"mass": t["mass"]}},
            {"type": "BoxCollider", "fields": {"size": r([track - 0.2, col_h, fz - rz + 1.2]),
                                               "center": r([0, chassis_y + 0.45, (fz + rz) / 2])}},
            {"type": "VehicleController", "fields": {"wheels": wheel_fields, "engineTorque": t["torque"],
                                                     "maxSpeed": t["top"], "centerOfMass": "./CenterOfMass"}},
        ],
        "children": [obj("Body", children=body), driver,
                     obj("CenterOfMass", [0, chassis_y - 0.05, (fz + rz) / 2 - 0.1])] + wheels + dust,
    }


def tractor_rig():
    tools = obj("Tools", [0, 0, HITCH_Z], children=[obj(name, children=make(), active=False) for name, make in TOOLS])
    sound = lambda name, clip, vol: obj(name, [0, 1, 0.5], components=[
        {"type": "AudioSource", "fields": {"clip": clip, "volume": vol, "loop": clip != "tractor_horn"}}])
    loads = lambda tool: [f"./Tools/{tool}/Loads/{n}" for n, _ in LOADS]
    return {
        "name": "Tractor",
        "tag": "Tractor",
        "active": False,
        "components": [
            {"type": "RigidBody", "fields": {"mass": 2000, "angularDrag": 0.5, "drag": 0.01}},
            {"type": "BoxCollider", "fields": {"size": [1.6, 1.0, 3.2], "center": [0, 1.0, 0]}},
            {"type": "VehicleController", "fields": {
                "brakeTorque": 3000, "handbrakeTorque": 6000, "maxSteerAngle": 32, "maxReverseSpeed": 4,
                "suspensionRestLength": 0.3, "suspensionStiffness": 22, "frictionSlip": 2.6}},
            # The chase camera sits high and far enough back to see over the longest tool of
            # each rig to the road ahead.
            {"type": "ToolsHandler", "fields": {
                "defaultCamDistance": 10, "defaultCamHeight": 4.5,
                "trollyCamDistance": 13, "trollyCamHeight": 5.5,
                "cartCamDistance": 12, "cartCamHeight": 5,
                "vehicleCamDistance": 14.5, "vehicleCamHeight": 5.5,
                "farmerRespawnPos": "./FarmerRespawnPos",
                "customCOM_Pos": "./CustomCOM_Pos",
                "farmerDriving": "./FarmerDriving",
                "farmerDetectionTrigger": "./FarmerDetectionTrigger",
                "trollyLoadTrigger": "./TrollyLoadTrigger",
                "cartItemLoaded": loads("cart"),
                "trollyItemLoaded": loads("Trolly"),
                "tractorTools": [f"./Tools/{n}" for n, _ in TOOLS]}},
            {"type": "TractorSound", "fields": {
                "engineSource": "./EngineSound", "hornSource": "./HornSound", "toolSource": "./ToolSound"}},
        ],
        "children": [
            tools,
            obj("FarmerDetectionTrigger", active=False, components=[
                {"type": "BoxTrigger", "fields": {"size": [6, 3, 7], "center": [0, 1.5, 0]}},
                {"type": "RideTractorTrigger"}], children=[
                mesh("Ring", "Cylinder", [6.5, 0.02, 6.5], [0.98, 0.86, 0.2, 0.3], [0, 0.04, 0], shadow=False)]),
            obj("TrollyLoadTrigger", [0, 0, HITCH_Z - 2.4], active=False, components=[
                {"type": "BoxTrigger", "fields": {"size": [3, 2.5, 4], "center": [0, 1.25, 0]}}]),
            obj("BackCol", [0, 0, HITCH_Z], tag="BackCol", components=[
                {"type": "BoxTrigger", "fields": {"size": [1.2, 1.2, 0.8], "center": [0, 0.8, 0]}}]),
            obj("FarmerRespawnPos", [-2.6, 0, 0.3], [0, 90, 0]),
            obj("CustomCOM_Pos", [0, 0.45, 0.2]),
            sound("EngineSound", "tractor_engine", 0.5),
            sound("HornSound", "tractor_horn", 0.9),
            sound("ToolSound", "tool_rattle", 0.5),
        ],
    }


def avatars():
    farmer = obj("Farmer", [0, 0.05, -20], tag="Farmer", active=False, components=[
        {"type": "CharacterController", "fields": {"walkSpeed": 3.2, "view": "TPCam", "radius": FARMER_RADIUS}}],
        children=[obj("Look", children=farmer_parts())])
    tp_cam = obj("TPCam", [0, 3, -25], active=False, components=[
        {"type": "Camera", "fields": {"fieldOfView": 60, "nearClip": 0.2, "farClip": 600, "priority": 10}},
        {"type": "OrbitCamera", "fields": {"target": "Farmer", "distance": 5.5, "height": 2.6, "lookHeight": 1.3}}])
    tractor_cam = obj("TractorCam", [0, 4, -25], active=False, components=[
        {"type": "Camera", "fields": {"fieldOfView": 60, "nearClip": 0.3, "farClip": 600, "priority": 10}},
        {"type": "ChaseCamera", "fields": {"distance": 10, "height": 4.5, "lookHeight": 2}}])
    marker = obj("MiniMapPlayerIndicator", [0, 1, -20])
    names = [t["name"] for t in TRACTORS]
    manager = obj("PlayerManager", components=[{"type": "PlayerManager", "fields": {
        "tpCharacter": "Farmer",
        "allTractors": [f"Tractors/{n}" for n in names],
        "miniMapPlayerIndicator": "MiniMapPlayerIndicator",
        "tpControls": "Canvas/TPControls",
        "tractorControls": "Canvas/TractorControls",
        "forkLifterControls": "Canvas/ForkLifterControls",
        "tpCam": "TPCam",
        "tractorCam": "TractorCam",
        "tpPos": "AvatarSpawns/FarmerSpawn",
        "tractorPos": "AvatarSpawns/TractorSpawn"}}])
    spawns = obj("AvatarSpawns", children=[obj("FarmerSpawn", [2, 0.05, -24], [0, 0, 0]),
                                           obj("TractorSpawn", [2, 0.1, -12], [0, 0, 0])])
    ground = obj("PhysicsGround", components=[{"type": "GroundCollider", "fields": {"friction": 1.0}}])
    return {
        "templates": {"TractorRig": tractor_rig()},
        "objects": [ground, manager, spawns, farmer, tp_cam, tractor_cam, marker,
                    obj("Tractors", children=[tractor(t, i) for i, t in enumerate(TRACTORS)])],
    }


# ---------------------------------------------------------------- controls

def rect(anchor, size, offset):
    return {"type": "UiRect", "fields": {"anchorMin": anchor, "anchorMax": anchor, "size": size,
                                         "offset": offset, "pivot": [0.5, 0.5]}}


def label(text, size=30, color="#ffffff"):
    return obj("Label", components=[
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "offset": [0, 0],
                                      "pivot": [0.5, 0.5]}},
        {"type": "Text", "fields": {"text": text, "fontSize": size, "color": color}}])


def pedal(name, anchor, size, offset, color, text, keys=None, axes=None, fontsize=30):
    comps = [rect(anchor, size, offset), {"type": "Image", "fields": {"color": color}},
             {"type": "PedalControl", "fields": {}}]
    ck = {}
    if keys:
        ck["keys"] = keys
    if axes:
        ck["axes"] = [{"axis": a, "threshold": th} for a, th in axes]
    comps.append({"type": "ControlKeys", "fields": ck})
    return obj(name, components=comps, children=[label(text, fontsize)])


def controls():
    # Sizes are canvas units: 1.5 px each on a 2400x1080 phone, so 100 units are 150 px.
    joystick = obj("Joystick", components=[
        rect([0, 0], [250, 250], [175, 165]),
        {"type": "Image", "fields": {"color": [1, 1, 1, 0.28], "sprite": "circle"}},
        {"type": "Joystick", "fields": {"knob": "./Knob", "knobRange": 70, "deadZone": 0.1}}],
        children=[obj("Knob", components=[rect([0.5, 0.5], [105, 105], [0, 0]),
                                          {"type": "Image", "fields": {"color": [1, 1, 1, 0.85],
                                                                       "sprite": "knob"}}])])
    tp = obj("TPControls", active=False, children=[joystick])
    # The handbrake shows only in the modes whose input settings ask for it.
    tractor_controls = obj("TractorControls", active=False, components=[
        {"type": "DriveButtons", "fields": {"handbrake": "Canvas/TractorControls/Handbrake"}}], children=[
        pedal("Left", [0, 0], [130, 130], [105, 100], "#2c3e50", "◀", axes=[("Horizontal", -0.5)], fontsize=40),
        pedal("Right", [0, 0], [130, 130], [255, 100], "#2c3e50", "▶", axes=[("Horizontal", 0.5)], fontsize=40),
        pedal("Brake", [1, 0], [125, 140], [-255, 105], "#9b2d20", "BRAKE",
              axes=[("Vertical", -0.5), ("Brake", 0.3)], fontsize=26),
        pedal("Gas", [1, 0], [125, 175], [-105, 122], "#2f7d32", "GAS",
              axes=[("Vertical", 0.5), ("Throttle", 0.3)]),
        pedal("Handbrake", [1, 0], [125, 100], [-255, 255], "#7a5a12", "HAND", keys=["Space"], fontsize=26),
        obj("Horn", components=[
            rect([0, 0], [110, 100], [180, 250]),
            {"type": "Image", "fields": {"color": "#d6a21e"}},
            {"type": "HornButton", "fields": {}},
            {"type": "ControlKeys", "fields": {"keys": ["H"]}}], children=[label("HORN", 24, "#2b2100")]),
    ])
    return {"objects": [tp, tractor_controls, fork_lifter_controls()]}


def fork_button(name, offset, color, text, call):
    # Held: the fork moves while the finger stays on it.
    pm = lambda on: {"target": "PlayerManager", "call": f"PlayerManager.{call}", "arg": on}
    return obj(name, components=[
        rect([0, 0], [130, 115], offset), {"type": "Image", "fields": {"color": color}},
        {"type": "HoldButton", "fields": {"onPress": [pm(True)], "onRelease": [pm(False)]}}],
        children=[label(text, 24)])


def fork_lifter_controls():
    # Shown by the fork lifter while it is driven; above the steering, clear of the horn.
    return obj("ForkLifterControls", active=False, children=[
        fork_button("Raise", [105, 400], "#c77c00", "FORK ▲", "LiftForkUp"),
        fork_button("Lower", [255, 400], "#8a5a00", "FORK ▼", "LetForkDown"),
    ])


def write(name, data):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write("avatars.json", avatars())
    write("controls.json", controls())

"""The fork lifter and the crop piles it loads, built from the renderer's simple
shapes. scripts/make_levels.py puts them into the level templates.

The lifter's origin sits on the ground between its wheels, facing +z. Its fork
carriage and the mast's moving stage are direct children of the lifter, so the
fork controller moves both in the lifter's own space: the fork rises alone up to
MAST_TOP, then the stage rises with it until the fork reaches FORK_TOP."""

import math

from make_avatars import farmer_parts, load_maize, load_sunflower, load_wheat, mesh, obj, r, wheel_look

YELLOW = "#f2b705"
DARK = "#2e2e2e"
STEEL = "#8d9297"

FORK_Z = 1.17      # the carriage's face, in front of the mast
FORK_LOW = 0.1     # tines just clear of the ground
FORK_CARRY = 0.8   # where the fork starts: raised for driving, so the player lowers it to pick up
MAST_TOP = 1.3     # the stage's top lift, and the fork height where the stage starts to rise
FORK_TOP = 2.6     # MAST_TOP + the stage's travel, so fork and stage arrive together
MAST_Z = 1.04

CROPS = [("WheatCrop", load_wheat), ("SunflowerCrop", load_sunflower), ("MaizeCrop", load_maize)]


def pallet(w, d, y=0.0):
    parts = [mesh("Deck", "Box", [w, 0.04, d], "#b98b52", [0, y + 0.12, 0])]
    for i, x in enumerate((-w / 2 + 0.08, 0, w / 2 - 0.08)):
        parts.append(mesh(f"Block {i + 1}", "Box", [0.14, 0.1, d], "#8f6a3c", [x, y + 0.05, 0]))
    return parts


def body():
    parts = [
        mesh("Chassis", "Box", [1.0, 0.4, 1.95], YELLOW, [0, 0.5, -0.2]),
        mesh("Engine Cover", "Box", [1.02, 0.3, 0.95], YELLOW, [0, 0.85, -0.72]),
        mesh("Step Left", "Box", [0.12, 0.06, 0.5], DARK, [-0.56, 0.45, 0.15]),
        mesh("Step Right", "Box", [0.12, 0.06, 0.5], DARK, [0.56, 0.45, 0.15]),
        # The counterweight: a heavy dark block over the rear axle that balances a raised crop.
        mesh("Counterweight", "Box", [1.16, 0.62, 0.42], "#3b3b3b", [0, 0.72, -1.22]),
        mesh("Counterweight Top", "Cylinder", [0.42, 1.16, 0.42], "#3b3b3b", [0, 1.03, -1.22], [0, 0, 90]),
        mesh("Tail Light Left", "Box", [0.12, 0.08, 0.04], "#d33a2c", [-0.42, 0.9, -1.44]),
        mesh("Tail Light Right", "Box", [0.12, 0.08, 0.04], "#d33a2c", [0.42, 0.9, -1.44]),
        mesh("Seat", "Box", [0.46, 0.1, 0.44], "#222222", [0, 1.06, -0.45]),
        mesh("Seat Back", "Box", [0.46, 0.46, 0.08], "#222222", [0, 1.32, -0.68], [-8, 0, 0]),
        mesh("Dash", "Box", [0.7, 0.32, 0.3], YELLOW, [0, 0.86, 0.5]),
        mesh("Steering Column", "Cylinder", [0.05, 0.5, 0.05], "#222222", [0, 1.15, 0.33], [-35, 0, 0]),
        mesh("Steering Wheel", "Cylinder", [0.34, 0.04, 0.34], "#222222", [0, 1.38, 0.2], [-55, 0, 0]),
        mesh("Mudguard Left", "Box", [0.3, 0.05, 0.75], DARK, [-0.58, 0.72, 0.55]),
        mesh("Mudguard Right", "Box", [0.3, 0.05, 0.75], DARK, [0.58, 0.72, 0.55]),
    ]
    # The overhead guard: four posts and a slatted roof over the driver.
    for x in (-0.52, 0.52):
        parts.append(mesh(f"Guard Post Front {x}", "Box", [0.07, 1.42, 0.07], DARK, [x, 1.6, 0.55], [-6, 0, 0]))
        parts.append(mesh(f"Guard Post Rear {x}", "Box", [0.07, 1.32, 0.07], DARK, [x, 1.65, -0.95]))
    parts.append(mesh("Guard Frame", "Box", [1.12, 0.07, 1.62], DARK, [0, 2.32, -0.2]))
    for i in range(5):
        parts.append(mesh(f"Guard Slat {i + 1}", "Box", [1.04, 0.05, 0.07], DARK, [0, 2.35, -0.85 + i * 0.32]))
    parts.append(mesh("Beacon", "Cylinder", [0.14, 0.14, 0.14], "#f28a00", [0.4, 2.44, -0.85]))
    parts.append(mesh("Work Light", "Sphere", [0.14, 0.12, 0.08], "#fff4c0", [0.45, 2.22, 0.62]))
    # The fixed outer stage of the mast, its lift cylinder and the tilt rams.
    parts += [
        mesh("Outer Rail Left", "Box", [0.1, 2.2, 0.13], "#4a4a4a", [-0.38, 1.2, 0.95]),
        mesh("Outer Rail Right", "Box", [0.1, 2.2, 0.13], "#4a4a4a", [0.38, 1.2, 0.95]),
        mesh("Outer Cross Top", "Box", [0.86, 0.08, 0.1], "#4a4a4a", [0, 2.27, 0.95]),
        mesh("Outer Cross Low", "Box", [0.86, 0.1, 0.1], "#4a4a4a", [0, 0.32, 0.95]),
        mesh("Lift Cylinder", "Cylinder", [0.11, 1.7, 0.11], STEEL, [0, 1.05, 0.93]),
        mesh("Tilt Ram Left", "Cylinder", [0.07, 0.55, 0.07], STEEL, [-0.38, 0.72, 0.72], [70, 0, 0]),
        mesh("Tilt Ram Right", "Cylinder", [0.07, 0.55, 0.07], STEEL, [0.38, 0.72, 0.72], [70, 0, 0]),
    ]
    return parts


def mast_stage():
    return [
        mesh("Rail Left", "Box", [0.07, 2.1, 0.09], "#5c5c5c", [-0.29, 1.25, 0]),
        mesh("Rail Right", "Box", [0.07, 2.1, 0.09], "#5c5c5c", [0.29, 1.25, 0]),
        mesh("Cross Top", "Box", [0.66, 0.07, 0.08], "#5c5c5c", [0, 2.28, 0]),
        mesh("Cross Low", "Box", [0.66, 0.07, 0.08], "#5c5c5c", [0, 0.3, 0]),
        mesh("Chain Left", "Box", [0.03, 1.9, 0.03], "#1e1e1e", [-0.12, 1.3, 0.06]),
        mesh("Chain Right", "Box", [0.03, 1.9, 0.03], "#1e1e1e", [0.12, 1.3, 0.06]),
        mesh("Chain Wheel", "Cylinder", [0.14, 0.3, 0.14], STEEL, [0, 2.2, 0.06], [0, 0, 90]),
    ]


def crop_display(name, make):
    # A pallet on the tines with the crop on it; the pallet goes with the crop.
    return obj(name, [0, 0.03, 0.6], active=False, children=pallet(1.1, 1.1) + make(1.05, 1.05, 0.14))


def fork_carriage():
    parts = [
        mesh("Carriage", "Box", [0.95, 0.42, 0.07], DARK, [0, 0.3, 0]),
        mesh("Backrest Top", "Box", [0.95, 0.05, 0.05], DARK, [0, 1.12, 0]),
        mesh("Backrest Post Left", "Box", [0.05, 0.65, 0.05], DARK, [-0.45, 0.8, 0]),
        mesh("Backrest Post Right", "Box", [0.05, 0.65, 0.05], DARK, [0.45, 0.8, 0]),
    ]
    for i in range(3):
        x = (i - 1) * 0.22
        parts.append(mesh(f"Backrest Bar {i + 1}", "Box", [0.04, 0.65, 0.04], DARK, [x, 0.8, 0]))
    for side, x in (("Left", -0.28), ("Right", 0.28)):
        parts.append(mesh(f"Tine Shank {side}", "Box", [0.1, 0.5, 0.05], STEEL, [x, 0.26, 0.04]))
        parts.append(mesh(f"Tine {side}", "Box", [0.1, 0.05, 1.12], STEEL, [x, 0.025, 0.6]))
        parts.append(mesh(f"Tine Tip {side}", "Box", [0.1, 0.03, 0.12], STEEL, [x, 0.015, 1.2], [8, 0, 0]))
    crops = obj("Crops", children=[crop_display(n, m) for n, m in CROPS])
    return obj("Fork", [0, FORK_CARRY, FORK_Z], tag="Fork", components=[
        # The crop zones notice the fork by this volume along the tines.
        {"type": "BoxTrigger", "fields": {"size": [1.0, 0.6, 1.2], "center": [0, 0.3, 0.62]}}],
        children=parts + [crops])


def fork_lifter(controls="Canvas/ForkLifterControls", tractor_only=("Canvas/VehicleButtons/DismountButton",)):
    wheels, wheel_fields = [], []
    for name, x, z, d, w, front in (("WheelFL", -0.55, 0.55, 0.62, 0.26, True),
                                     ("WheelFR", 0.55, 0.55, 0.62, 0.26, True),
                                     ("WheelRL", -0.5, -0.85, 0.52, 0.22, False),
                                     ("WheelRR", 0.5, -0.85, 0.52, 0.22, False)):
        wheels.append(obj(name, [x, d / 2, z], children=[wheel_look("Look", d, w, [0, 0, 0], rim="#d9d9d9")]))
        wheel_fields.append({"object": f"./{name}", "steers": front, "drives": not front,
                             "handbrake": not front, "radius": round(d / 2, 3)})
    crops = [f"./Fork/Crops/{n}" for n, _ in CROPS]
    return {
        "name": "ForkLifter",
        "tag": "ForkLifter",
        "components": [
            {"type": "RigidBody", "fields": {"mass": 1600, "angularDrag": 0.5, "drag": 0.01}},
            {"type": "BoxCollider", "fields": {"size": [1.1, 0.9, 2.3], "center": [0, 0.75, -0.25]}},
            {"type": "VehicleController", "fields": {
                "wheels": wheel_fields, "engineTorque": 1600, "brakeTorque": 1500, "handbrakeTorque": 3000,
                "maxSteerAngle": 38, "maxSpeed": 7, "maxReverseSpeed": 3, "suspensionRestLength": 0.2,
                "suspensionStiffness": 26, "frictionSlip": 2.6, "centerOfMass": "./CenterOfMass"}},
            {"type": "ForkController", "fields": {
                "fork": "./Fork", "mast": "./Mast", "defaultCamDistance": 6, "defaultCamHeight": 2.5,
                "speedTranslate": 0.6,
                "minY": r([0, FORK_LOW, FORK_Z]), "maxY": r([0, FORK_TOP, FORK_Z]),
                "minYmast": r([0, 0, MAST_Z]), "maxYmast": r([0, MAST_TOP, MAST_Z]),
                "loadedCrop": crops}},
            {"type": "ForkLifterHandover", "fields": {"controls": controls, "hiddenWhileDriven": list(tractor_only)}},
        ],
        "children": [obj("Body", children=body()),
                     obj("Driver", [0, 1.12, -0.42], children=farmer_parts(seated=True)),
                     obj("Mast", [0, 0, MAST_Z], children=mast_stage()),
                     fork_carriage(),
                     obj("CenterOfMass", [0, 0.4, -0.45])] + wheels,
    }


# ---------------------------------------------------------------- crop piles

def wheat_pile():
    # Round bales stacked two and one on a pallet, with loose straw around.
    parts = pallet(1.7, 1.7)
    for i, (z, y) in enumerate(((-0.42, 0.62), (0.42, 0.62), (0, 1.38))):
        parts.append(mesh(f"Bale {i + 1}", "Cylinder", [0.95, 1.5, 0.95], "#e2b84a", [0, y, z], [0, 0, 90]))
        for k, x in enumerate((-0.45, 0.45)):
            parts.append(mesh(f"Band {i + 1}{k}", "Cylinder", [0.97, 0.06, 0.97], "#b3862b", [x, y, z], [0, 0, 90]))
    for i, (x, z) in enumerate(((-1.1, 0.6), (1.0, -0.8), (0.9, 1.0))):
        parts.append(mesh(f"Straw {i + 1}", "Sphere", [0.7, 0.16, 0.5], "#d7b350", [x, 0.06, z], [0, 30 * i, 0]))
    return parts


def sunflower_pile():
    # A heap of cut sunflower heads on a pallet.
    parts = pallet(1.7, 1.7) + [mesh("Heap", "Sphere", [1.6, 0.9, 1.6], "#6d5a2c", [0, 0.4, 0])]
    heads = [(-0.45, 0.55, -0.4, [-30, 0, 20]), (0.45, 0.55, -0.35, [-25, 0, -25]), (-0.5, 0.55, 0.4, [30, 0, 25]),
             (0.5, 0.55, 0.42, [28, 0, -22]), (0, 0.85, 0, [0, 0, 0]), (0, 0.7, -0.5, [-35, 0, 0]),
             (0, 0.7, 0.5, [35, 0, 0]), (-0.6, 0.45, 0, [0, 0, 35]), (0.62, 0.45, 0, [0, 0, -35])]
    for i, (x, y, z, tilt) in enumerate(heads):
        parts.append(mesh(f"Petals {i + 1}", "Cylinder", [0.62, 0.06, 0.62], "#f6c915", [x, y, z], tilt))
        parts.append(mesh(f"Seeds {i + 1}", "Cylinder", [0.36, 0.1, 0.36], "#5a3818", [x, y, z], tilt))
    return parts


def maize_pile():
    # A heap of cobs, some still in their green husks.
    parts = pallet(1.7, 1.7) + [mesh("Heap", "Sphere", [1.6, 0.8, 1.6], "#d99c22", [0, 0.36, 0])]
    k = 0
    for ring, (radius, y, count) in enumerate(((0.62, 0.3, 9), (0.38, 0.6, 6), (0.0, 0.78, 1))):
        for i in range(count):
            k += 1
            a = 2 * math.pi * i / max(count, 1) + ring * 0.4
            x, z = radius * math.cos(a), radius * math.sin(a)
            color = "#f0b52a" if k % 3 else "#8fb04a"
            parts.append(mesh(f"Cob {k}", "Capsule", [0.22, 0.72, 0.22], color, [x, y, z],
                              [90, math.degrees(a) + 90, 25 if ring < 2 else 0]))
    return parts


PILES = {"WheatCrop": wheat_pile, "SunflowerCrop": sunflower_pile, "MaizeCrop": maize_pile}
# How high each heap stands on its 1.7 m pallet: the lifter's body stops against it.
PILE_HEIGHT = {"WheatCrop": 1.86, "SunflowerCrop": 1.0, "MaizeCrop": 1.0}


def crop_pile(crop):
    # Solid to the lifter's body; the fork's own volume is a trigger and passes into the
    # pick-up zone around it, which reaches further out than the heap.
    h = PILE_HEIGHT[crop]
    return obj("CropPile", children=PILES[crop](), components=[
        {"type": "BoxCollider", "fields": {"size": [1.7, h, 1.7], "center": [0, round(h / 2, 3), 0]}}])

#!/usr/bin/env python3
"""Writes assets/scene/hamster.json, the hamster room of the game's scene.

The room has ten wheel slots laid out along x; every slot has a platform, three wheel objects
(one per tier), three hamsters, a sale sign, a purchase effect and a selection marker. They are
generated here from one table so that names, tags and positions stay in step.

The room camera (views.json) looks along +z at the slots from the front, slot 1 on the left, and
pans along x from slot 1 to slot 10. The platforms stand on the room's floor, which is also the
surface the player taps for a boost; a back wall closes it. There are no side walls: the glide
from the city rises into the room through the floor and would cross one. The tap effects and the
coin burst's spots ride on the camera, so that they show wherever it looks.

    scripts/gen_hamster_scene.py           rewrite the scene file
    scripts/gen_hamster_scene.py --check   exit 1 when the committed file differs
"""
import json
import pathlib
import sys

import cxx_tables

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUTPUT = ROOT / "assets" / "scene" / "hamster.json"
# The scene file's first key: a hand edit there is lost at the next run, and the suite fails it.
GENERATED_NOTE = ("Written by scripts/gen_hamster_scene.py: edit the script and run it, "
                  "never this file (the suite checks it with --check).")

SLOTS = int(cxx_tables.constant("state/WheelSlots.h", "kWheelSlotCount"))
TIERS = int(cxx_tables.constant("state/WheelSlots.h", "kMaxWheelTier"))

# World (x, z) of each slot's marker, from the game's table of wheel slots (the wheel selection
# reads the same rows); the slot's wheel, platform and sign stand below it.
_SLOT_ROWS = cxx_tables.rows("state/WheelSlots.h", "kWheelSlots")
assert len(_SLOT_ROWS) == SLOTS
MARKER_XZ = [(m[0], m[2]) for m in (cxx_tables.vector(row[5]) for row in _SLOT_ROWS)]
MARKER_Y = cxx_tables.vector(_SLOT_ROWS[0][5])[1]
assert all(cxx_tables.vector(row[5])[1] == MARKER_Y for row in _SLOT_ROWS), "markers at one height"
MARKER_ROTATION = [cxx_tables.plain(cxx_tables.number(f))
                   for f in cxx_tables.fields("state/WheelSlots.h", "kMarkerRotation")]
PLATFORM_Y = 60.4
WHEEL_Y = 63.2
HAMSTER_Y = 62.1  # on the inside of the wheel rim
SIGN_Y = 62.0
HAMSTER_DX = [0.0, -0.8, 0.8]  # the first hamster runs in the middle

TIER_COLOURS = [[0.62, 0.42, 0.25, 1], [0.72, 0.75, 0.8, 1], [0.95, 0.78, 0.25, 1]]
HAMSTER_COLOUR = [0.93, 0.66, 0.38, 1]
PLATFORM_COLOUR = [0.45, 0.5, 0.58, 1]
SIGN_COLOUR = [0.85, 0.25, 0.22, 1]
CHEESE_COLOUR = [1.0, 0.86, 0.2, 1]
WHITE = [1, 1, 1, 1]
CLEAR = [0, 0, 0, 0]

FLOOR_COLOUR = [0.78, 0.6, 0.42, 1]  # warm wooden boards
WALL_COLOUR = [0.98, 0.9, 0.74, 1]

# The room: the floor's top is where the platforms stand, the back wall stands behind the rear
# row of slots.
FLOOR_TOP = PLATFORM_Y - 0.2
ROOM_BACK_Z = -18.0
ROOM_FRONT_Z = -80.0
WALL_HEIGHT = 40.0
# Far wider than the row of slots: a landscape window sees far to the sides.
FLOOR_X = (-10.0, 200.0)


def r(v):
    return round(v, 5)


def wheel_name(tier, slot):
    return f"cark{tier}{slot}"


def hamster_name(n, slot):
    return f"hamster{n}{slot}"


def markers():
    return ["peynir10"] + [f"peynir{s}" for s in range(1, 10)]


def room_objects():
    objs = []
    wheel_names = [wheel_name(t, s) for s in range(1, SLOTS + 1) for t in range(1, TIERS + 1)]
    hamster_fields = {}
    for s in range(1, SLOTS + 1):
        for n in (2, 3):
            hamster_fields[hamster_name(n, s)] = hamster_name(n, s)
    for s in range(1, SLOTS + 1):
        hamster_fields[hamster_name(1, s)] = hamster_name(1, s)

    fields = {
        "sehirscriptler": "sehirScriptler",
        "OfflineDeneme": "offlineDeneme",
        "hamsterSayfa": "hamsterSayfa",
        "carkgelistir": "carkgelistir",
        "hamsterBuy": "hamsterBuy",
        "hamsterSatinal": "hamsterSatinal",
        "carkGelistir": "carkGelistir",
    }
    fields.update({w: w for w in wheel_names})
    fields.update({f"tabela{s}": f"tabela{s}" for s in range(1, SLOTS + 1)})
    fields.update(hamster_fields)
    fields.update({
        "carkUpgradeFiyat": "carkUpgradeFiyat",
        "carkUpgradeLevel": "carkUpgradeLevel",
        "hamsterfiyattext": "hamsterfiyattext",
        "coinArtisMiktari": "coinArtisMiktari",
        "powerArtisMiktari": "powerArtisMiktari",
        "carkanim": wheel_names,
        "carkefekt": [f"carkefekt{s}" for s in range(1, SLOTS + 1)],
        "ses": "ses",
        "carkses": "carkses",
        "hamsteral": "hamsteral",
        "carksatinal": "platform1",
    })
    objs.append({"name": "hamsterRoom", "position": [0, 0, 0],
                 "components": [{"type": "Upgradeler", "fields": fields}]})
    objs.append({"name": "ses", "parent": "hamsterRoom", "position": [94, 64, -20], "sound": {}})

    # The floor the player taps for a boost, the back wall, the tap effects and the coin
    # burst's spots (in front of the camera, on the way to the slots).
    floor_mid_x = (FLOOR_X[0] + FLOOR_X[1]) / 2
    depth = ROOM_BACK_Z - ROOM_FRONT_Z
    objs.append({
        "name": "tapSurface", "parent": "hamsterRoom",
        "position": [floor_mid_x, r(FLOOR_TOP - 0.2), (ROOM_BACK_Z + ROOM_FRONT_Z) / 2],
        "scale": [FLOOR_X[1] - FLOOR_X[0], 0.4, depth],
        "shape": {"kind": "box", "color": FLOOR_COLOUR},
        "collider": {"enabled": True},
        "components": [{"type": "TapTapTap", "fields": {
            "efekt": ["tapEfekt1", "tapEfekt2"],
            "upgradeler": "hamsterRoom",
            "OfflineDeneme": "offlineDeneme",
            "sehirscriptler": "sehirScriptler",
            "coin": "coinBurst",
            "positions": [f"coinSpot{i}" for i in range(1, 5)],
        }}],
    })
    wall_y = r(FLOOR_TOP + WALL_HEIGHT / 2)
    objs.append({"name": "roomWall", "parent": "hamsterRoom",
                 "position": [floor_mid_x, wall_y, ROOM_BACK_Z + 0.25],
                 "scale": [FLOOR_X[1] - FLOOR_X[0], WALL_HEIGHT, 0.5],
                 "shape": {"kind": "box", "color": WALL_COLOUR}})
    # Local to the camera: x right, y up, z ahead.
    objs.append({"name": "tapEfekt1", "parent": "kamera", "position": [-5, 0, 22],
                 "particles": {"duration": 0.5}})
    objs.append({"name": "tapEfekt2", "parent": "kamera", "position": [5, 0, 22],
                 "particles": {"duration": 0.5}})
    objs.append({"name": "coinBurst", "parent": "hamsterRoom", "position": [94, 68, -36],
                 "shape": {"model": "coin"}, "particles": {"duration": 0.8}})
    for i, x in enumerate((-6, -2, 2, 6), start=1):
        objs.append({"name": f"coinSpot{i}", "parent": "kamera", "position": [x, 3, 22]})

    wheel_tap_fields = {
        "Upgradeler": "wheelPanel",
        "CarkBuyButton": "CarkBuyButton",
        "kamera": "kamera",
        "upgradeler": "hamsterRoom",
        "peynirler": "peynirler",
    }
    wheel_tap_fields.update({m: m for m in markers()})

    for s in range(1, SLOTS + 1):
        x, z = MARKER_XZ[s - 1]
        objs.append({
            "name": f"platform{s}", "parent": "hamsterRoom", "tag": f"Platform{s}",
            "position": [r(x), PLATFORM_Y, r(z)], "scale": [5, 0.4, 5],
            "shape": {"kind": "cylinder", "color": PLATFORM_COLOUR, "model": "platform"},
            "collider": {"enabled": True},
            "components": [{"type": "CarkSatinAl", "fields": {
                "sehirscriptler": "sehirScriptler",
                "CarkBuy": "CarkBuy",
                "CarkBuyButton": "CarkBuyButton",
                "upgradeler": "wheelPanel",
                "Fiyattext": "Fiyattext",
                "Hamsterlimittext": "Hamsterlimittext",
                "kamera": "kamera",
                "peynirler": "peynirler",
            }}],
        })
        for t in range(1, TIERS + 1):
            objs.append({
                "name": wheel_name(t, s), "parent": "hamsterRoom", "tag": f"Cark{t}{s % 10}",
                "active": False, "position": [r(x), WHEEL_Y, r(z)],
                "scale": [2.4 + 0.3 * t, 2.4 + 0.3 * t, 1],
                "shape": {"kind": "ring", "color": TIER_COLOURS[t - 1],
                          "model": f"wheel{t}"},
                "collider": {"enabled": True},
                # The wheel turns on its stand: a moving part of its model.
                "animator": {"speed": 1, "enabled": True, "motion": "parts"},
                "components": [{"type": "CarkaTikla", "fields": wheel_tap_fields}],
            })
        for n in range(1, TIERS + 1):
            objs.append({
                "name": hamster_name(n, s), "parent": "hamsterRoom", "active": False,
                "position": [r(x + HAMSTER_DX[n - 1]), HAMSTER_Y, r(z + 0.2)],
                "scale": [0.7, 0.6, 0.9],
                "shape": {"kind": "sphere", "color": HAMSTER_COLOUR, "model": "hamster"},
                # Runs as fast as the slot's wheels turn (they all share one speed).
                "animator": {"speed": 1, "enabled": True, "motion": "run",
                             "pace": wheel_name(1, s)},
            })
        objs.append({
            "name": f"tabela{s}", "parent": "hamsterRoom", "active": s == 1,
            "position": [r(x), SIGN_Y, r(z + 1.5)], "scale": [2.2, 1.2, 0.2],
            "shape": {"kind": "box", "color": SIGN_COLOUR, "model": "buySign"},
        })
        objs.append({"name": f"carkefekt{s}", "parent": "hamsterRoom",
                     "position": [r(x), WHEEL_Y, r(z)], "particles": {"duration": 1.0}})

    objs.append({"name": "peynirler", "parent": "hamsterRoom", "active": False,
                 "position": [0, 0, 0]})
    for s in range(1, SLOTS + 1):
        x, z = MARKER_XZ[s - 1]
        objs.append({
            "name": f"peynir{s}", "parent": "peynirler", "active": False,
            "position": [x, MARKER_Y, z], "rotation": MARKER_ROTATION,
            "scale": [0.8, 0.8, 0.5],
            # Drawn as a gold arrow pointing down at the chosen wheel, so that it reads as the
            # choice's mark.
            "shape": {"kind": "cylinder", "color": CHEESE_COLOUR, "model": "selectionMarker"},
        })
    objs += room_decor()
    return objs


def room_decor():
    """The room's furnishing: boards on the floor, windows, shelves, a water bottle and heaps
    of wood shavings by the back wall. Decoration only: no collider, no component."""
    out = []
    floor_mid_x = (FLOOR_X[0] + FLOOR_X[1]) / 2
    for i in range(14):
        z = ROOM_FRONT_Z + 4.0 * i + 4.0
        out.append({"name": f"tahta{i + 1}", "parent": "hamsterRoom",
                    "position": [floor_mid_x, r(FLOOR_TOP + 0.01), r(z)],
                    "scale": [FLOOR_X[1] - FLOOR_X[0], 0.02, 0.12],
                    "shape": {"kind": "box", "color": [0.62, 0.45, 0.3, 1]}})
    wall_front = ROOM_BACK_Z
    frame = [0.55, 0.4, 0.3, 1]
    for i, x in enumerate((48, 78, 108, 138), start=1):
        y = r(FLOOR_TOP + 9)
        out.append({"name": f"pencere{i}", "parent": "hamsterRoom",
                    "position": [x, y, wall_front - 0.1], "scale": [11, 9, 0.3],
                    "shape": {"kind": "box", "color": frame}})
        out.append({"name": f"pencerecam{i}", "parent": "hamsterRoom",
                    "position": [x, y, wall_front - 0.3], "scale": [9.6, 7.6, 0.1],
                    "shape": {"kind": "box", "color": [0.7, 0.88, 0.98, 1]}})
        out.append({"name": f"pencerecita{i}", "parent": "hamsterRoom",
                    "position": [x, y, wall_front - 0.4], "scale": [0.4, 7.6, 0.1],
                    "shape": {"kind": "box", "color": frame}})
    for i, x in enumerate((63, 93, 123), start=1):  # between the windows
        out.append({"name": f"raf{i}", "parent": "hamsterRoom",
                    "position": [x, r(FLOOR_TOP + 5), ROOM_BACK_Z - 0.7],
                    "shape": {"kind": "box", "color": [0.47, 0.33, 0.28, 1], "model": "shelf"}})
    out.append({"name": "suluk", "parent": "hamsterRoom",
                "position": [101, r(FLOOR_TOP + 2), ROOM_BACK_Z - 0.9],
                "shape": {"kind": "cylinder", "color": [0.3, 0.7, 0.95, 1], "model": "bottle"}})
    for i, x in enumerate((52, 70, 86, 118, 136), start=1):
        out.append({"name": f"talas{i}", "parent": "hamsterRoom",
                    "position": [x, FLOOR_TOP, ROOM_BACK_Z - 3.5],
                    "shape": {"kind": "sphere", "color": [1.0, 0.88, 0.7, 1],
                              "model": "shavings"}})
    # Striped rugs on the boards in front of the slots.
    rugs = [([0.56, 0.66, 0.8, 1], [0.88, 0.85, 0.78, 1]), ([0.8, 0.58, 0.58, 1], [0.92, 0.84, 0.72, 1])]
    for i, x in enumerate(range(58, 140, 20), start=1):
        base, stripe = rugs[i % 2]
        out.append({"name": f"hali{i}", "parent": "hamsterRoom",
                    "position": [x, r(FLOOR_TOP + 0.02), -42.5], "scale": [9, 0.03, 6],
                    "shape": {"kind": "box", "color": base}})
        for k, dz in enumerate((-2.2, 2.2), start=1):
            out.append({"name": f"hali{i}serit{k}", "parent": "hamsterRoom",
                        "position": [x, r(FLOOR_TOP + 0.04), -42.5 + dz], "scale": [9, 0.02, 0.45],
                        "shape": {"kind": "box", "color": stripe}})
    # Toys and food on the floor in front of the slots.
    for i, x in enumerate((60, 77, 94, 111, 128), start=1):
        model = "bowl" if i % 2 else "tunnel"
        out.append({"name": f"oyuncak{i}", "parent": "hamsterRoom",
                    "position": [x, FLOOR_TOP, -44.5 + (i % 3) * 1.5],
                    "rotation": [0, (i * 37) % 180, 0],
                    "shape": {"kind": "cylinder", "color": [0.4, 0.65, 0.95, 1], "model": model}})
    return out


def ui_objects():
    # `marks`: how the UI marks an amount (icon, pill, alignLeft; docs/scene-format.md).
    def label(name, parent, rect, text, size_colour=WHITE, **marks):
        return {"name": name, "parent": parent,
                "ui": {"kind": "label", "rect": rect, "text": text, "color": size_colour,
                       **marks}}

    def button(name, parent, rect, text, handler):
        return {"name": name, "parent": parent,
                "ui": {"kind": "button", "rect": rect, "text": text, "color": WHITE,
                       "handler": handler, "interactable": False}}

    def panel(name, parent, rect, color=None, active=False):
        ui = {"kind": "panel", "rect": rect}
        if color:
            ui["color"] = color
        return {"name": name, "parent": parent, "active": active, "ui": ui}

    return [
        # The rates, under the coins and the power of the top bar.
        label("coinArtisMiktari", "canvas", [24, 186, 372, 80], "0/s", icon="coin", pill=True),
        label("powerArtisMiktari", "canvas", [408, 186, 290, 80], "0/s", icon="bolt",
              pill=True),
        panel("hamsterSayfa", "canvas", [340, 120, 400, 80]),
        # The wheel panel has no card of its own: its upgrade section is a card at the bottom
        # (always there), its hamster section a card above it (only when the wheel has room),
        # so neither state leaves an empty area. Both end above the City button.
        panel("wheelPanel", "canvas", [90, 1250, 900, 490], CLEAR),
        panel("carkgelistir", "wheelPanel", [0, 270, 900, 220]),
        label("carkUpgradeLevel", "carkgelistir", [30, 20, 420, 80], "Lv.0", alignLeft=True),
        # A top-tier wheel's price reads MAX, with no coin in front.
        label("carkUpgradeFiyat", "carkgelistir", [30, 110, 420, 90], "0", icon="coin",
              iconUnlessText=["MAX"]),
        button("carkGelistir", "carkgelistir", [480, 40, 390, 140], "Upgrade",
               "Upgradeler.CarkGelistir"),
        panel("hamsterBuy", "wheelPanel", [0, 0, 900, 220]),
        label("hamsterfiyattext", "hamsterBuy", [30, 40, 420, 140], "0", icon="coin"),
        button("hamsterSatinal", "hamsterBuy", [480, 40, 390, 140], "Hamster",
               "Upgradeler.HamsterSatinAl"),
        # The purchase section of the wheel on offer, where the upgrade section would be.
        panel("CarkBuyButton", "canvas", [90, 1520, 900, 220]),
        label("Fiyattext", "CarkBuyButton", [30, 40, 420, 140], "0", icon="coin"),
        label("Hamsterlimittext", "CarkBuyButton", [30, 170, 420, 44], ""),
        button("CarkBuy", "CarkBuyButton", [480, 40, 390, 140], "Buy",
               "Upgradeler.CarkSatinAlButton"),
    ]


def scene():
    return {
        "clips": [{"name": "carkses", "length": 0.6}, {"name": "hamsteral", "length": 0.5}],
        "objects": room_objects() + ui_objects(),
    }


def render(doc):
    """One object a line, so that a change to one object is a one-line diff."""
    out = ["{"]
    out.append(f'  "comment": {json.dumps(GENERATED_NOTE)},')
    out.append('  "clips": [')
    out.append(",\n".join("    " + json.dumps(c) for c in doc["clips"]))
    out.append("  ],")
    out.append('  "objects": [')
    out.append(",\n".join("    " + json.dumps(o) for o in doc["objects"]))
    out.append("  ]")
    out.append("}")
    return "\n".join(out) + "\n"


def main(argv):
    text = render(scene())
    if argv[1:] == ["--check"]:
        if OUTPUT.read_text() != text:
            print(f"{OUTPUT} is not what {pathlib.Path(__file__).name} writes; run it", file=sys.stderr)
            return 1
        return 0
    if argv[1:]:
        print(__doc__, file=sys.stderr)
        return 2
    OUTPUT.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Writes assets/scene/city.json: the city of Spinville.

The 25 parcels sit on a 5 x 5 grid in front of the camera, numbered from the front row, left to
right. A portrait screen shows about two and a half columns, so the city camera starts over the
left columns, where the first parcel is; the hamster building (views.json) stands on the street
in front of them, next to the electricity pole, so that the whole tutorial is on the first
screen.

    python3 scripts/gen_city_scene.py           rewrite the scene file
    python3 scripts/gen_city_scene.py --check   exit 1 when the committed file differs
"""
import json
import pathlib
import sys

import cxx_tables

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "scene" / "city.json"
# The scene file's first key: a hand edit there is lost at the next run, and the suite fails it.
GENERATED_NOTE = ("Written by scripts/gen_city_scene.py: edit the script and run it, "
                  "never this file (the suite checks it with --check).")

# The buildings come from the game's table (state/BuildingTable.h), one row each: the object's
# name, which of the six smoke objects it has, and whether its animator runs when open.
BUILDINGS = cxx_tables.rows("state/BuildingTable.h", "kBuildings")
N = len(BUILDINGS)
SPACING = 7.0

OBJECTS = [cxx_tables.text(row[0]) for row in BUILDINGS]
SMOKE_OF = {n: cxx_tables.number(row[5]) + 1 for n, row in enumerate(BUILDINGS, start=1)
            if cxx_tables.number(row[5]) >= 0}
NO_ANIMATOR = {n for n, row in enumerate(BUILDINGS, start=1) if not cxx_tables.flag(row[6])}

# Parcel parts per building, with their own initial materials (three slots each, enough for
# every change the opened look makes). Main parts: ground, building site, trim. Extra parts:
# unlit lamps and fittings.
MAIN = ["cimen", "insaat", "cerceve"]
LAMP = ["sonukisik", "sonukisik", "cerceve"]
EXTRA_PARTS = {
    5: [("parsel52", MAIN, [-2.0, 0.05, 2.0]), ("parsel53", MAIN, [2.0, 0.05, 2.0]),
        ("parsel5i", LAMP, [2.6, 0.6, -2.6])],
    8: [("parsel82", LAMP, [2.6, 0.6, -2.6])],
    9: [("parsel92", LAMP, [-2.6, 0.6, -2.6]), ("parsel93", LAMP, [2.6, 0.6, -2.6])],
    12: [("parsel122", LAMP, [-2.6, 0.6, -2.6]), ("parsel123", LAMP, [2.6, 0.6, -2.6])],
    14: [("parsel142", LAMP, [-2.6, 0.6, -2.6]), ("parsel143", LAMP, [2.6, 0.6, -2.6])],
    15: [("parsel152", LAMP, [2.6, 0.6, -2.6])],
    16: [("parsel162", LAMP, [2.6, 0.6, -2.6])],
    21: [("parsel212", LAMP, [-2.6, 0.6, -2.6]), ("parsel213", LAMP, [2.6, 0.6, -2.6])],
}
# The parcel parts whose renderers change as their building opens, in the table's order; each
# is a main part parselN or one of the extra parts above.
PARCEL_PART_ORDER = [cxx_tables.text(f) for f in
                     cxx_tables.fields("state/BuildingTable.h", "kParcelPartNames")]
assert set(PARCEL_PART_ORDER) == ({f"parsel{n}" for n in range(1, 22)} |
                                  {part for parts in EXTRA_PARTS.values() for part, _, _ in parts})

# The tutorial's hints, one a step, from the game's table of steps.
HINTS = [cxx_tables.text(row[1]) for row in cxx_tables.rows("state/Tutorial.h", "kHints")]
# A hint is a dark banner (so that its white text reads over any ground) under the top bar;
# the last one points at the City button at the bottom left.
HINT_RECT = [90, 370, 900, 130]
LAST_HINT_RECT = [340, 1764, 716, 136]  # beside the City button
HINT_BANNER = [0.08, 0.1, 0.16, 0.78]

# The opened ground is warm paving where the unopened one is bare dirt; lights glow warm.
MATERIALS = [
    ("yenimaterial", [0.96, 0.87, 0.7, 1]),
    ("isik", [1.0, 0.9, 0.45, 1]),
    ("isik2", [1.0, 0.78, 0.35, 1]),
    ("plus", [0.4, 0.95, 0.55, 1]),
    ("cimen", [0.55, 0.76, 0.29, 1]),
    ("insaat", [0.55, 0.43, 0.32, 1]),
    ("cerceve", [0.93, 0.94, 0.95, 1]),
    ("sonukisik", [0.3, 0.32, 0.36, 1]),
]
SHIRTS = [[0.26, 0.65, 0.96, 1], [0.94, 0.33, 0.31, 1], [0.4, 0.73, 0.42, 1],
          [1.0, 0.7, 0.0, 1], [0.67, 0.28, 0.74, 1], [0.15, 0.65, 0.6, 1]]
CLIPS = [("salter", 0.7), ("upgrade", 0.9), ("build", 1.2)]

WHITE = [1, 1, 1, 1]
DARK = [0.12, 0.12, 0.16, 1]


def grid_position(n):
    row, col = divmod(n - 1, 5)
    return [(col - 2) * SPACING, 0, row * SPACING]


def building_color(n):
    t = (n - 1) / (N - 1)
    return [round(0.85 - 0.35 * t, 3), round(0.55 + 0.1 * t, 3), round(0.4 + 0.45 * t, 3), 1]


def ui(kind, rect, **extra):
    return dict(kind=kind, rect=rect, **extra)


# `marks`: how the UI marks an amount (icon, iconUnless, pill, ...; docs/scene-format.md).
def label(name, parent, rect, text, active=True, color=WHITE, **marks):
    return dict(name=name, parent=parent, active=active,
                ui=ui("label", rect, text=text, color=color, **marks))


def button(name, parent, rect, text, handler, active=True, interactable=True, **look):
    return dict(name=name, parent=parent, active=active,
                ui=ui("button", rect, text=text, color=WHITE, handler=handler,
                      interactable=interactable, **look))


# A panel's close button: drawn as one (red) by its "close" flag.
def close_button(name, parent, rect, handler):
    return button(name, parent, rect, "X", handler, active=False, close=True)


def city_objects():
    objects = [{"name": "sehir", "position": [0, 0, 0]}]
    objects.append({"name": "sehirScriptler", "parent": "sehir",
                    "components": [{"type": "SehirScriptler", "fields": controller_fields()}]})
    objects.append({"name": "sehirSes", "parent": "sehir", "sound": {}})
    for n in range(1, N + 1):
        objects += parcel_objects(n)
    objects.append({"name": "direk", "parent": "sehir", "position": [-15.5, 0, -8],
                    "scale": [0.4, 5, 0.4],
                    "shape": {"kind": "cylinder", "color": [0.55, 0.45, 0.35, 1],
                              "model": "pole"},
                    "collider": {"enabled": True},
                    "components": [{"type": "DirekTikla",
                                    "fields": {"sehirscriptler": "sehirScriptler"}}]})
    objects += town_objects()
    return objects


def town_objects():
    """Roads between the parcels, a main street in front of them, trees, lamps and benches:
    decoration only, with no collider, after every object the game reads."""
    out = []
    road = [0.62, 0.62, 0.62, 1]
    kerb = [0.93, 0.94, 0.95, 1]
    span = 5 * SPACING
    # Streets between the columns and between the rows.
    for i in range(6):
        x = (i - 2.5) * SPACING
        out.append({"name": f"strasse{i + 1}", "parent": "sehir",
                    "position": [x, -0.03, 2 * SPACING], "scale": [0.9, 0.06, span + 1],
                    "shape": {"kind": "box", "color": road}})
    for i in range(5):
        z = (i + 0.5) * SPACING
        out.append({"name": f"gasse{i + 1}", "parent": "sehir",
                    "position": [0, -0.03, z], "scale": [span + 1, 0.06, 0.9],
                    "shape": {"kind": "box", "color": road}})
    # The main street in front of the first row, with kerbs.
    out.append({"name": "anacadde", "parent": "sehir", "position": [0, -0.03, -4.6],
                "scale": [span + 30, 0.06, 2.4], "shape": {"kind": "box", "color": road}})
    for i, z in enumerate((-3.35, -5.85), start=1):
        out.append({"name": f"kaldirim{i}", "parent": "sehir", "position": [0, 0.0, z],
                    "scale": [span + 30, 0.1, 0.2], "shape": {"kind": "box", "color": kerb}})
    for i in range(12):
        x = -21 + i * 3.6
        out.append({"name": f"cizgi{i + 1}", "parent": "sehir", "position": [x, 0.005, -4.6],
                    "scale": [1.4, 0.01, 0.14],
                    "shape": {"kind": "box", "color": [0.98, 0.98, 0.9, 1]}})
    # Trees round the town and along the main street, lamps and benches on its far side.
    trees = [(-20.5, z) for z in range(-2, 34, 5)] + [(20.5, z) for z in range(-2, 34, 5)]
    trees += [(x, -11.5) for x in (-19, -13, 1, 7, 13, 19)] + [(x, 37.5) for x in range(-18, 20, 6)]
    for i, (x, z) in enumerate(trees, start=1):
        out.append({"name": f"agac{i}", "parent": "sehir", "position": [x, 0, z],
                    "rotation": [0, (i * 47) % 360, 0],
                    "shape": {"kind": "sphere", "color": [0.49, 0.7, 0.26, 1], "model": "tree"}})
    for i, x in enumerate((-11, 3, 10, 17), start=1):
        out.append({"name": f"lamba{i}", "parent": "sehir", "position": [x, 0, -6.4],
                    "shape": {"kind": "cylinder", "color": [1.0, 0.88, 0.5, 1], "model": "lamp"},
                    "renderer": {"materials": ["isik", "isik2", "cerceve"]}})
    for i, x in enumerate((-9, 6.5, 13.5), start=1):
        out.append({"name": f"bank{i}", "parent": "sehir", "position": [x, 0, -6.6],
                    "rotation": [0, 180, 0],
                    "shape": {"kind": "box", "color": [0.63, 0.53, 0.5, 1], "model": "bench"}})
    return out


def parcel_objects(n):
    arsa = f"arsa{n}"
    obj = OBJECTS[n - 1]
    out = [{"name": arsa, "parent": "sehir", "position": grid_position(n)}]
    if n <= 21:
        out.append({"name": f"parsel{n}", "parent": arsa, "scale": [6, 0.1, 6],
                    "shape": {"kind": "plane", "color": [0.46, 0.7, 0.38, 1]},
                    "renderer": {"materials": MAIN}})
    else:
        out.append({"name": f"zemin{n}", "parent": arsa, "scale": [6, 0.1, 6],
                    "shape": {"kind": "plane", "color": [0.46, 0.7, 0.38, 1]}})
    for part, materials, position in EXTRA_PARTS.get(n, []):
        lamp = materials is LAMP
        shape = {"kind": "cylinder" if lamp else "plane", "color": [0.35, 0.35, 0.38, 1]}
        if lamp:
            shape["model"] = "lamp"
        out.append({"name": part, "parent": arsa, "position": position,
                    "scale": [0.3, 1.2, 0.3] if lamp else [1.6, 0.1, 1.6],
                    "shape": shape, "renderer": {"materials": materials}})
    height = round(1.0 + 0.25 * n, 2)
    building = {"name": obj, "parent": arsa, "tag": f"Bina{n}", "active": False,
                "position": [0, height / 2, 0], "scale": [3.6, height, 3.6],
                "shape": {"kind": "box", "color": building_color(n), "model": f"building{n}",
                          "paintedWhile": f"human{n}"},
                "collider": {"enabled": True}}
    if n not in NO_ANIMATOR:
        building["animator"] = {"speed": 1, "enabled": False, "motion": "parts"}
    building["components"] = [{"type": "BinayaTikla",
                               "fields": {"sehirscriptler": "sehirScriptler"}}]
    out.append(building)
    out.append({"name": f"{obj}konfeti", "parent": arsa, "active": False,
                "position": [0, height + 1, 0],
                "shape": {"kind": "sphere", "color": [0.95, 0.45, 0.7, 1]},
                "scale": [0.5, 0.5, 0.5], "particles": {"duration": 1.5}})
    out.append({"name": f"buy{n}", "parent": arsa, "tag": "Buy1", "active": n == 1,
                "position": [0, 1.0, -2.3], "rotation": [40, 0, 0], "scale": [2.4, 1.6, 0.2],
                "shape": {"kind": "box", "color": [0.98, 0.82, 0.2, 1], "model": "buySign"},
                "collider": {"enabled": True},
                "components": [{"type": "sehirSatinAlma",
                                "fields": {"sehirscriptler": "sehirScriptler"}}]})
    human = f"human{n}"
    out.append({"name": human, "parent": arsa, "active": False,
                "position": [-2.2, 0.5, -2.2], "scale": [0.4, 1, 0.4],
                "shape": {"kind": "cylinder", "color": SHIRTS[n % len(SHIRTS)],
                          "model": "person"}})
    out += walkers(n, human)
    if n in SMOKE_OF:
        out.append({"name": f"duman{SMOKE_OF[n]}", "parent": arsa, "active": False,
                    "position": [1.2, height + 0.8, 1.2], "scale": [0.8, 0.8, 0.8],
                    "shape": {"kind": "sphere", "color": [0.8, 0.8, 0.82, 0.8]},
                    "particles": {"duration": 2.0}})
    return out


# People out for a walk round a loop of their own once a building opens: in front of it, and
# down its left side. Children of the building's people object, so that they show with it;
# their places are given in the parcel's metres and divided by that object's scale.
HUMAN_AT = (-2.2, 0.5, -2.2)
HUMAN_SCALE = (0.4, 1, 0.4)
WALKS = [((0.4, 0, -2.4), 0, 1.0)]


def walkers(n, human):
    out = []
    for i, (at, turn, speed) in enumerate(WALKS, start=1):
        local = [round((at[k] - HUMAN_AT[k]) / HUMAN_SCALE[k], 4) for k in range(3)]
        local[1] = 0  # the person's own box stands on the ground like its parent's
        out.append({"name": f"{human}yuruyen{i}", "parent": human, "position": local,
                    "rotation": [0, turn, 0],
                    "shape": {"kind": "cylinder", "color": SHIRTS[(n + 2 * i) % len(SHIRTS)],
                              "model": "person"},
                    "animator": {"speed": speed, "motion": "walk"}})
    return out


def ui_objects():
    out = []
    # City controls.
    # Controls are at least 133 units (48 px on a 390-px-wide phone) on each side.
    out.append(button("reklamButtonu", "canvas", [856, 186, 200, 134], "Rewards",
                      "SehirScriptler.reklamlarButton"))
    # Building panel: its background area first, so the panel draws above it.
    out.append(button("arkaTikla", "canvas", [0, 0, 1080, 1920], "",
                      "SehirScriptler.upgradeSayfaKapat", active=False))
    out.append({"name": "binaUpgrade", "parent": "canvas", "active": False,
                "ui": ui("panel", [60, 1000, 960, 860], color=DARK)})
    for n in range(1, N + 1):
        out.append({"name": f"img{n}", "parent": "binaUpgrade", "active": False,
                    "ui": ui("image", [330, 30, 300, 300], color=building_color(n),
                             picture=f"building{n}", standIn="house")})
    out.append(button("solOk", "binaUpgrade", [24, 150, 136, 136], "<", "SehirScriptler.SolOk"))
    out.append(button("sagOk", "binaUpgrade", [800, 150, 136, 136], ">", "SehirScriptler.SagOk"))
    out.append(close_button("xButton", "binaUpgrade", [810, 14, 136, 136],
                            "SehirScriptler.upgradeSayfaKapat"))
    out.append(label("binaIsmi", "binaUpgrade", [60, 350, 840, 70], "Building-1"))
    out.append(label("binaLevel", "binaUpgrade", [60, 430, 400, 70], "Level 0"))
    out.append(label("binaArtis", "binaUpgrade", [480, 430, 420, 70], "Income: 0/s"))
    # The price: a coin mark in front of it, or this bolt in the same place while the price
    # is the power that opens the building.
    out.append({"name": "elektrikler", "parent": "binaUpgrade", "active": False,
                "ui": ui("image", [66, 515, 70, 80], color=[1.0, 0.85, 0.2, 1], icon="bolt")})
    out.append(label("binaFiyat", "binaUpgrade", [60, 510, 840, 90], "0", icon="coin",
                     iconUnless="elektrikler"))
    out.append(button("upgradeButton", "binaUpgrade", [60, 620, 520, 180], "Upgrade",
                      "SehirScriptler.UpgradeBina", interactable=False))
    out.append(button("reklamUpgradeButton", "binaUpgrade", [600, 620, 300, 180], "+10 Levels",
                      "rewardUpgrade.ShowRewardedVideo", interactable=False))
    # Pole panel.
    out.append(button("direkarkaTikla", "canvas", [0, 0, 1080, 1920], "",
                      "SehirScriptler.direkSayfaKapat", active=False))
    out.append({"name": "direkUpgrade", "parent": "canvas", "active": False,
                "ui": ui("panel", [140, 660, 800, 500], color=DARK)})
    out.append(label("direkBaslik", "direkUpgrade", [60, 40, 580, 110], "Power line"))
    out.append(label("direkBilgi", "direkUpgrade", [60, 150, 680, 300],
                     "Hamsters in the wheels make the power that opens buildings."))
    out.append(close_button("direkxButton", "direkUpgrade", [650, 14, 136, 136],
                            "SehirScriptler.direkSayfaKapat"))
    # Adverts panel.
    out.append(button("reklamlarsArkaTikla", "canvas", [0, 0, 1080, 1920], "",
                      "SehirScriptler.reklamlarSayfaKapat", active=False))
    out.append({"name": "reklamlars", "parent": "canvas", "active": False,
                "ui": ui("panel", [140, 560, 800, 600], color=DARK)})
    out.append(label("reklamlarBaslik", "reklamlars", [60, 40, 580, 110], "Rewards"))
    out.append(button("rewardAdButton", "reklamlars", [100, 180, 600, 160], "Bonus",
                      "rewardAd.ShowRewardedVideo"))
    out.append(button("reklamKatlaButton", "reklamlars", [100, 380, 600, 160], "2x Income",
                      "rewardKatla.ShowRewardedVideo"))
    out.append(close_button("reklamlarsxButton", "reklamlars", [650, 14, 136, 136],
                            "SehirScriptler.reklamlarSayfaKapat"))
    # Tutorial hints.
    for i, text in enumerate(HINTS, start=1):
        x, y, w, h = LAST_HINT_RECT if i == len(HINTS) else HINT_RECT
        out.append({"name": f"ogretici{i}", "parent": "canvas", "active": False,
                    "ui": ui("image", [x, y, w, h], color=HINT_BANNER)})
        out.append(label(f"ogretici{i}yazi", f"ogretici{i}", [20, 0, w - 40, h], text))
    return out


def controller_fields():
    f = {}
    for obj in OBJECTS:
        f[obj] = obj
    for obj in OBJECTS:
        f[f"{obj}konfeti"] = f"{obj}konfeti"
    for n in range(1, N + 1):
        f[f"buy{n}"] = f"buy{n}"
    for n in range(1, N + 1):
        f[f"img{n}"] = f"img{n}"
    f["humans"] = [f"human{n}" for n in range(1, N + 1)]
    f["dumans"] = [f"duman{i}" for i in range(1, 7)]
    for part in PARCEL_PART_ORDER:
        f[part] = part
    for m in ["yenimaterial", "isik", "isik2", "plus"]:
        f[m] = m
    for name in ["binaUpgrade", "arkaTikla", "xButton", "binaIsmi", "binaLevel", "binaArtis",
                 "binaFiyat", "upgradeButton", "reklamUpgradeButton", "elektrikler",
                 "direkUpgrade", "direkarkaTikla", "direkxButton", "reklamlars",
                 "reklamlarsArkaTikla", "reklamlarsxButton", "reklamKatlaButton"]:
        f[name] = name
    f["ses"] = "sehirSes"  # the city's sound source ("ses" is the hamster room's)
    for clip, _ in CLIPS:
        f[clip] = clip
    for i in range(1, len(HINTS) + 1):
        f[f"ogretici{i}"] = f"ogretici{i}"
    return f


def scene_text():
    scene = {
        "materials": [{"name": n, "color": c} for n, c in MATERIALS],
        "clips": [{"name": n, "length": l} for n, l in CLIPS],
        "objects": city_objects() + ui_objects(),
    }
    lines = ["{"]
    lines.append(f' "comment": {json.dumps(GENERATED_NOTE)},')
    lines.append(' "materials": [')
    lines.append(",\n".join("  " + json.dumps(m) for m in scene["materials"]))
    lines.append(" ],")
    lines.append(' "clips": [')
    lines.append(",\n".join("  " + json.dumps(c) for c in scene["clips"]))
    lines.append(" ],")
    lines.append(' "objects": [')
    lines.append(",\n".join("  " + json.dumps(o) for o in scene["objects"]))
    lines.append(" ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main(argv):
    text = scene_text()
    if "--check" in argv[1:]:
        if OUT.read_text() != text:
            print(f"{OUT} is not what {pathlib.Path(argv[0]).name} writes; run it again",
                  file=sys.stderr)
            return 1
        return 0
    OUT.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

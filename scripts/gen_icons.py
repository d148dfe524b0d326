#!/usr/bin/env python3
"""Draws Spinville's application icon: a round hamster running in a wooden wheel on a patch of
grass under a light sky, with a gold coin beside it.

The picture is one list of shapes. The same list is written as an SVG (assets/icons/
spinville.svg) and rasterised here with anti-aliased signed distances into PNGs of 48, 64, 128,
192, 256 and 512 px (assets/icons/spinville-N.png). Only the standard library is used and the
output is the same on every run, so the generated files are committed.

    python3 scripts/gen_icons.py [OUTPUT_DIR]
"""

import math
import os
import struct
import sys
import zlib

VIEW = 512  # the drawing's coordinate space, in SVG user units
SIZES = (48, 64, 128, 192, 256, 512)

# The game's palette.
SKY_TOP, SKY_BOTTOM = "#B3E5FC", "#E1F5FE"
GRASS, GRASS_DARK = "#8BC34A", "#7CB342"
WOOD, WOOD_DARK, WOOD_LIGHT = "#A1887F", "#8D6E63", "#BCAAA4"
FUR, BELLY, FUR_DARK = "#F4A460", "#FFF3E0", "#E08E4C"
PINK, NOSE, CHEEK = "#F8BBD0", "#F06292", "#FFAB91"
EYE, WHITE = "#212121", "#FFFFFF"
GOLD, GOLD_DARK = "#FFC107", "#FFA000"

WHEEL_C, WHEEL_R = (250.0, 236.0), 176.0

# ---- the picture ----------------------------------------------------------------------------
# Every shape: kind, geometry, paint; "clip": True keeps it inside the background tile.
BACKGROUND = {"kind": "rrect", "box": (16, 16, 496, 496), "r": 104,
              "fill": ("gradient", SKY_TOP, SKY_BOTTOM)}


def spokes():
    result = []
    for i in range(8):
        a = math.pi * i / 4 + math.pi / 8
        tip = (WHEEL_C[0] + math.cos(a) * (WHEEL_R - 14), WHEEL_C[1] + math.sin(a) * (WHEEL_R - 14))
        result.append({"kind": "line", "a": WHEEL_C, "b": tip, "w": 9, "fill": WOOD_LIGHT})
    return result


def shapes():
    cx, cy = WHEEL_C
    return [
        BACKGROUND,
        {"kind": "circle", "c": (256, 1130), "r": 720, "fill": GRASS, "clip": True},
        {"kind": "circle", "c": (470, 1040), "r": 600, "fill": GRASS_DARK, "clip": True},
        {"kind": "ellipse", "c": (250, 452), "rx": 150, "ry": 18, "fill": "#000000", "opacity": 0.18},
        # stand
        {"kind": "line", "a": (cx, cy), "b": (160, 446), "w": 26, "fill": WOOD_DARK},
        {"kind": "line", "a": (cx, cy), "b": (340, 446), "w": 26, "fill": WOOD_DARK},
        # wheel: rim, inner rim, spokes, hub
        {"kind": "ring", "c": WHEEL_C, "r": WHEEL_R, "w": 30, "fill": WOOD},
        {"kind": "ring", "c": WHEEL_C, "r": WHEEL_R - 17, "w": 6, "fill": WOOD_DARK},
        *spokes(),
        {"kind": "circle", "c": WHEEL_C, "r": 24, "fill": WOOD_DARK},
        # hamster: tail, body, feet, belly, head, ears, face
        {"kind": "circle", "c": (162, 318), "r": 14, "fill": FUR_DARK},
        {"kind": "ellipse", "c": (316, 386), "rx": 24, "ry": 13, "fill": FUR_DARK},
        {"kind": "ellipse", "c": (206, 384), "rx": 24, "ry": 13, "fill": FUR_DARK},
        {"kind": "ellipse", "c": (252, 318), "rx": 96, "ry": 74, "fill": FUR},
        {"kind": "ellipse", "c": (280, 342), "rx": 58, "ry": 42, "fill": BELLY},
        {"kind": "circle", "c": (318, 262), "r": 62, "fill": FUR},
        {"kind": "circle", "c": (288, 206), "r": 22, "fill": FUR},
        {"kind": "circle", "c": (288, 206), "r": 11, "fill": PINK},
        {"kind": "circle", "c": (348, 208), "r": 20, "fill": FUR},
        {"kind": "circle", "c": (348, 208), "r": 10, "fill": PINK},
        {"kind": "ellipse", "c": (352, 290), "rx": 30, "ry": 24, "fill": BELLY},
        {"kind": "circle", "c": (340, 298), "r": 12, "fill": CHEEK, "opacity": 0.8},
        {"kind": "circle", "c": (340, 252), "r": 11, "fill": EYE},
        {"kind": "circle", "c": (344, 247), "r": 4, "fill": WHITE},
        {"kind": "circle", "c": (378, 276), "r": 9, "fill": NOSE},
        {"kind": "ellipse", "c": (332, 346), "rx": 16, "ry": 11, "fill": FUR_DARK},
        # coin
        {"kind": "circle", "c": (424, 418), "r": 40, "fill": GOLD_DARK},
        {"kind": "circle", "c": (420, 414), "r": 38, "fill": GOLD},
        {"kind": "ring", "c": (420, 414), "r": 25, "w": 6, "fill": GOLD_DARK},
    ]


# ---- SVG ------------------------------------------------------------------------------------
def num(v):
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return text if text != "-0" else "0"


def svg_paint(shape):
    fill = shape["fill"]
    paint = 'fill="url(#sky)"' if isinstance(fill, tuple) else f'fill="{fill}"'
    if "opacity" in shape:
        paint += f' opacity="{num(shape["opacity"])}"'
    if shape.get("clip"):
        paint += ' clip-path="url(#tile)"'
    return paint


def svg_element(s):
    k = s["kind"]
    if k == "rrect":
        x0, y0, x1, y1 = s["box"]
        return (f'<rect x="{num(x0)}" y="{num(y0)}" width="{num(x1 - x0)}" height="{num(y1 - y0)}" '
                f'rx="{num(s["r"])}" {svg_paint(s)}/>')
    if k == "circle":
        return f'<circle cx="{num(s["c"][0])}" cy="{num(s["c"][1])}" r="{num(s["r"])}" {svg_paint(s)}/>'
    if k == "ellipse":
        return (f'<ellipse cx="{num(s["c"][0])}" cy="{num(s["c"][1])}" rx="{num(s["rx"])}" '
                f'ry="{num(s["ry"])}" {svg_paint(s)}/>')
    stroke = svg_paint(s).replace("fill=", "stroke=", 1)
    if k == "ring":
        return (f'<circle cx="{num(s["c"][0])}" cy="{num(s["c"][1])}" r="{num(s["r"])}" fill="none" '
                f'{stroke} stroke-width="{num(s["w"])}"/>')
    if k == "line":
        (ax, ay), (bx, by) = s["a"], s["b"]
        return (f'<line x1="{num(ax)}" y1="{num(ay)}" x2="{num(bx)}" y2="{num(by)}" {stroke} '
                f'stroke-width="{num(s["w"])}" stroke-linecap="round"/>')
    raise ValueError(k)


def svg(picture):
    x0, y0, x1, y1 = BACKGROUND["box"]
    lines = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{VIEW}" height="{VIEW}" '
        f'viewBox="0 0 {VIEW} {VIEW}">',
        "  <title>Spinville</title>",
        "  <defs>",
        f'    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{SKY_TOP}"/><stop offset="1" stop-color="{SKY_BOTTOM}"/>'
        "</linearGradient>",
        f'    <clipPath id="tile"><rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" '
        f'rx="{BACKGROUND["r"]}"/></clipPath>',
        "  </defs>",
    ]
    lines += ["  " + svg_element(s) for s in picture]
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


# ---- raster ---------------------------------------------------------------------------------
def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def distance(s, x, y):
    """Signed distance in user units from (x, y) to the shape's painted area (< 0 inside)."""
    k = s["kind"]
    if k == "circle":
        return math.hypot(x - s["c"][0], y - s["c"][1]) - s["r"]
    if k == "ring":
        return abs(math.hypot(x - s["c"][0], y - s["c"][1]) - s["r"]) - s["w"] / 2
    if k == "ellipse":
        px, py = (x - s["c"][0]) / s["rx"], (y - s["c"][1]) / s["ry"]
        k0 = math.hypot(px, py)
        k1 = math.hypot(px / s["rx"], py / s["ry"])
        return k0 * (k0 - 1.0) / k1 if k1 > 0 else -min(s["rx"], s["ry"])
    if k == "line":
        (ax, ay), (bx, by) = s["a"], s["b"]
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - s["w"] / 2
    if k == "rrect":
        x0, y0, x1, y1 = s["box"]
        r = s["r"]
        qx = abs(x - (x0 + x1) / 2) - (x1 - x0) / 2 + r
        qy = abs(y - (y0 + y1) / 2) - (y1 - y0) / 2 + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    raise ValueError(k)


def bounds(s):
    k = s["kind"]
    if k == "rrect":
        return s["box"]
    if k in ("circle", "ring"):
        e = s["r"] + s.get("w", 0) / 2
        return (s["c"][0] - e, s["c"][1] - e, s["c"][0] + e, s["c"][1] + e)
    if k == "ellipse":
        return (s["c"][0] - s["rx"], s["c"][1] - s["ry"], s["c"][0] + s["rx"], s["c"][1] + s["ry"])
    (ax, ay), (bx, by) = s["a"], s["b"]
    e = s["w"] / 2
    return (min(ax, bx) - e, min(ay, by) - e, max(ax, bx) + e, max(ay, by) + e)


def colour_at(s, y):
    fill = s["fill"]
    if not isinstance(fill, tuple):
        return rgb(fill)
    x0, y0, x1, y1 = s["box"]
    t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
    top, bottom = rgb(fill[1]), rgb(fill[2])
    return tuple(a + (b - a) * t for a, b in zip(top, bottom))


def rasterise(picture, size):
    unit = VIEW / size  # user units per pixel
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]  # premultiplied RGBA
    for s in picture:
        bx0, by0, bx1, by1 = bounds(s)
        px0, py0 = max(0, int(bx0 / unit) - 1), max(0, int(by0 / unit) - 1)
        px1, py1 = min(size, int(bx1 / unit) + 2), min(size, int(by1 / unit) + 2)
        opacity = s.get("opacity", 1.0)
        for py in range(py0, py1):
            y = (py + 0.5) * unit
            colour = colour_at(s, y)
            for px in range(px0, px1):
                x = (px + 0.5) * unit
                cover = max(0.0, min(1.0, 0.5 - distance(s, x, y) / unit))
                if cover > 0.0 and s.get("clip"):
                    cover *= max(0.0, min(1.0, 0.5 - distance(BACKGROUND, x, y) / unit))
                if cover <= 0.0:
                    continue
                a = cover * opacity
                p = pixels[py * size + px]
                for i in range(3):
                    p[i] = colour[i] * a + p[i] * (1.0 - a)
                p[3] = a + p[3] * (1.0 - a)
    return pixels


def png(pixels, size):
    rows = bytearray()
    for py in range(size):
        rows.append(0)
        for p in pixels[py * size:(py + 1) * size]:
            a = p[3]
            if a <= 0.0:
                rows += b"\0\0\0\0"
                continue
            rows += bytes(min(255, round(c / a * 255)) for c in p[:3])
            rows.append(min(255, round(a * 255)))

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "icons")
    os.makedirs(out, exist_ok=True)
    picture = shapes()
    with open(os.path.join(out, "spinville.svg"), "w", encoding="utf-8") as f:
        f.write(svg(picture))
    for size in SIZES:
        with open(os.path.join(out, f"spinville-{size}.png"), "wb") as f:
            f.write(png(rasterise(picture, size), size))
    print(f"icons written to {out}")


if __name__ == "__main__":
    main()

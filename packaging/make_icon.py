#!/usr/bin/env python3
"""Draws one picture of the art list as SVG, for the desktop icon at every size.

Usage: make_icon.py ART_JSON PICTURE ICONS_DIR OUT_SVG
The picture (e.g. AppIcon) is drawn as the art step draws it: a rounded tile with its border
inside the tile, and emoji placed by their centre and size, both as fractions of the picture.
Each emoji keeps its own vector drawing, so the icon is sharp at any size.
"""
import json
import re
import sys


def find_picture(art, name):
    for folder in art.get("folders", []):
        for item in folder.get("items", []):
            if item.get("name") == name:
                return item
    sys.exit("make_icon: the art list has no picture named %s" % name)


def emoji_body(icons, layer):
    path = "%s/%s/%s.svg" % (icons, layer.get("style", "flat"), layer["emoji"])
    with open(path, encoding="utf-8") as f:
        svg = f.read()
    opening = re.search(r"<svg\b[^>]*>", svg)
    closing = svg.rfind("</svg>")
    if not opening or closing < opening.end() or 'viewBox="0 0 32 32"' not in opening.group(0):
        sys.exit("make_icon: %s is not an emoji drawn on the 32x32 grid" % path)
    return svg[opening.end():closing]


def rounded(x, y, w, h, r, colour):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>' % (x, y, w, h, max(r, 0), colour)


def draw(picture, icons):
    size = picture.get("size", 256)
    width, height = picture.get("width", size), picture.get("height", size)
    parts = []
    for layer in picture.get("layers", []):
        kind = layer.get("kind")
        if kind == "roundrect":
            x, y, w, h = (v * s for v, s in zip(layer.get("rect", [0, 0, 1, 1]), (width, height) * 2))
            side = min(w, h)
            radius, border = layer.get("radius", 0) * side, layer.get("borderWidth", 0) * side
            if border > 0:
                parts.append(rounded(x, y, w, h, radius, layer.get("border", layer["color"])))
                x, y, w, h, radius = x + border, y + border, w - 2 * border, h - 2 * border, radius - border
            parts.append(rounded(x, y, w, h, radius, layer["color"]))
        elif kind == "emoji" and layer.get("make") is None:
            pixels = layer["size"] * height
            parts.append('<g fill="none" transform="translate(%g %g) scale(%g)">%s</g>' % (
                layer["x"] * width - pixels / 2, layer["y"] * height - pixels / 2, pixels / 32,
                emoji_body(icons, layer)))
        else:
            sys.exit("make_icon: %s has a layer this icon cannot draw: %s" % (picture["name"], layer))
    return '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %g %g">\n%s\n</svg>\n' % (
        width, height, "\n".join(parts))


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    art_path, name, icons, out = sys.argv[1:]
    with open(art_path, encoding="utf-8") as f:
        art = json.load(f)
    svg = draw(find_picture(art, name), icons)
    with open(out, "w", encoding="utf-8") as f:
        f.write(svg)


if __name__ == "__main__":
    main()

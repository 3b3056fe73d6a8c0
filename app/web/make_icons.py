#!/usr/bin/python3
"""Draws the web app's icons: a tile with a fruit face on the game's green, at 192 and 512 px.

The square is filled edge to edge and the tile sits inside the central safe zone, so the same
picture serves as a maskable icon. Run with Debian's /usr/bin/python3 (PIL).
"""

import argparse
import os

from PIL import Image, ImageDraw


def icon(face, size):
    ss = 4
    big = size * ss
    img = Image.new("RGBA", (big, big), (23, 38, 28, 255))
    draw = ImageDraw.Draw(img)
    tile = int(big * 0.56)
    x0 = (big - tile) // 2
    y0 = int((big - tile * 1.12) / 2)
    depth = int(tile * 0.12)
    radius = int(tile * 0.14)
    draw.rounded_rectangle([x0, y0 + depth, x0 + tile, y0 + tile + depth], radius, fill=(170, 150, 112, 255))
    draw.rounded_rectangle([x0, y0, x0 + tile, y0 + tile], radius, fill=(255, 245, 219, 255))
    inner = int(tile * 0.8)
    face_img = face.resize((inner, inner), Image.LANCZOS)
    img.alpha_composite(face_img, (x0 + (tile - inner) // 2, y0 + (tile - inner) // 2))
    return img.resize((size, size), Image.LANCZOS)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--face", required=True, help="a fruit face picture")
    ap.add_argument("--out", required=True, help="folder for icon-192.png and icon-512.png")
    args = ap.parse_args()
    face = Image.open(args.face).convert("RGBA")
    os.makedirs(args.out, exist_ok=True)
    for size in (192, 512):
        icon(face, size).save(os.path.join(args.out, "icon-%d.png" % size), optimize=True)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""The web app's icons, as its manifest lists them: icon-N.png, the game's icon on a rounded
plate with clear corners, shown as it is ("any"), and icon-maskable-N.png, the same tile on a
square filled edge to edge with everything inside the safe zone, which a launcher cuts to its
own shape ("maskable"); and icon-tab.png, small, for the page's tab. All are drawn by the asset
build's icon code (tools/assets/app_icon.py).
"""
import argparse
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "assets"))
import app_icon  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--face", required=True, help="the fruit face the icon shows (a PNG)")
    ap.add_argument("--out", required=True, help="folder for the icons")
    ap.add_argument("--sizes", default="192,512", help="sizes, in pixels")
    ap.add_argument("--tab", type=int, default=48,
                    help="size of icon-tab.png, the page's own small icon (a browser's tab)")
    args = ap.parse_args()
    face = Image.open(args.face).convert("RGBA")
    os.makedirs(args.out, exist_ok=True)
    for size in (int(v) for v in args.sizes.split(",")):
        app_icon.icon(face, size, plate=True).save(os.path.join(args.out, "icon-%d.png" % size), optimize=True)
        app_icon.icon(face, size).save(os.path.join(args.out, "icon-maskable-%d.png" % size), optimize=True)
    # The page names a small one of its own: a browser fetches it while the program is still
    # downloading, and a tab shows it at 16 to 32 pixels.
    app_icon.icon(face, args.tab, plate=True).save(os.path.join(args.out, "icon-tab.png"), optimize=True)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Lays every picture of an asset folder out on one sheet, each labelled, for a quick look.

Usage: contact_sheet.py ASSET_DIR OUT.png [SUBSTRING]
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

CELL = 200
LABEL = 28


def main():
    root, out = sys.argv[1], sys.argv[2]
    want = sys.argv[3] if len(sys.argv) > 3 else ""
    files = sorted(
        os.path.relpath(os.path.join(d, f), root)
        for d, _, names in os.walk(root)
        for f in names
        if f.endswith(".png") and want in os.path.join(d, f)
    )
    cols = 8
    rows = (len(files) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * CELL, rows * (CELL + LABEL)), (255, 255, 255, 255))
    d = ImageDraw.Draw(sheet)
    fnt = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11)
    for i, rel in enumerate(files):
        x, y = (i % cols) * CELL, (i // cols) * (CELL + LABEL)
        # A chequer behind each picture shows its transparency.
        for cy in range(0, CELL, 16):
            for cx in range(0, CELL, 16):
                if (cx + cy) // 16 % 2:
                    d.rectangle((x + cx, y + cy, x + cx + 15, y + cy + 15), fill=(215, 215, 215, 255))
        img = Image.open(os.path.join(root, rel)).convert("RGBA")
        w, h = img.size
        img.thumbnail((CELL - 8, CELL - 8))
        sheet.alpha_composite(img, (x + (CELL - img.width) // 2, y + (CELL - img.height) // 2))
        d.text((x + 4, y + CELL + 2), rel[:-4][-30:], font=fnt, fill=(0, 0, 0, 255))
        d.text((x + 4, y + CELL + 14), "%dx%d" % (w, h), font=fnt, fill=(90, 90, 90, 255))
    sheet.convert("RGB").save(out)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Packs a folder of web assets into one package file that the page downloads in one request.

The package: the length of its index (4 bytes, little-endian), the index (UTF-8 JSON, a list of
[path, size] with paths relative to the folder, '/' between names), then every file's bytes in
the index's order. The page reads it without any other script (see web/index.html.in), each file
as soon as its bytes are in, so the order is the one that puts the menu on screen soonest: first
what is not a picture (the font, whose letters the page draws at once), then the pictures from
the largest down (the longest to decode starts first, while the rest is still coming), by name
where sizes are equal. The same files always give the same bytes, so a rebuild that changed
nothing keeps the package's address (and the returning player's copy).

Usage: pack_web_assets.py FOLDER PACKAGE
"""

import json
import os
import struct
import sys


PICTURES = (".png", ".webp", ".jpg", ".jpeg")


def files_of(folder):
    found = []
    for root, _, names in os.walk(folder):
        for name in names:
            full = os.path.join(root, name)
            found.append(os.path.relpath(full, folder).replace(os.sep, "/"))
    return found


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder, package = sys.argv[1], sys.argv[2]
    files = []
    for name in files_of(folder):
        with open(os.path.join(folder, name), "rb") as f:
            files.append((name, f.read()))
    files.sort(key=lambda f: (f[0].lower().endswith(PICTURES), -len(f[1]), f[0]))
    names = [name for name, _ in files]
    bodies = [body for _, body in files]
    index = json.dumps([[n, len(b)] for n, b in zip(names, bodies)],
                       separators=(",", ":"), ensure_ascii=False).encode("utf-8")
    temporary = package + ".tmp"
    with open(temporary, "wb") as out:
        out.write(struct.pack("<I", len(index)))
        out.write(index)
        for body in bodies:
            out.write(body)
    os.replace(temporary, package)


if __name__ == "__main__":
    main()

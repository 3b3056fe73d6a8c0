#!/usr/bin/python3
"""Makes the files of the installed game that are written from other files of the build.

  release CHANGELOG            prints "VERSION;DATE;EPOCH" of the newest entry of the changelog
                               (DATE as YYYY-MM-DD, EPOCH in seconds), for CMake
  releases CHANGELOG           prints the AppStream <release> elements of every entry
  copyright TEMPLATE CREDITS OUT --data DIR --icons PATTERN --icon-sizes N,N,...
                               the DEP-5 copyright file: TEMPLATE with a Files paragraph for each
                               group of made files that share their sources (CREDITS, written by
                               the asset build), paths as installed
  gzip IN OUT                  IN compressed as Debian wants it: at most, with no time stamp
"""
import argparse
import email.utils
import gzip
import os
import re
import sys
import textwrap
from xml.sax.saxutils import escape

HEADER = re.compile(r"^(\S+) \(([^)]+)\) [^;]+; .*$")
TRAILER = re.compile(r"^ -- (.+ <[^>]+>)  (.+)$")


def changelog_entries(path):
    """[(version, datetime, [item, ...])] of a Debian changelog, newest first."""
    entries, current = [], None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if m := HEADER.match(line):
                current = {"version": m.group(2), "items": []}
            elif current and line.startswith("  * "):
                current["items"].append(line[4:].strip())
            elif current and line.startswith("    ") and current["items"]:
                current["items"][-1] += " " + line.strip()
            elif current and (m := TRAILER.match(line)):
                when = email.utils.parsedate_to_datetime(m.group(2))
                entries.append((current["version"], when, current["items"]))
                current = None
    if not entries:
        sys.exit("package_files: %s has no whole entry" % path)
    return entries


def cmd_release(args):
    version, when, _ = changelog_entries(args.changelog)[0]
    print("%s;%s;%d" % (version, when.date().isoformat(), int(when.timestamp())), end="")


def cmd_releases(args):
    out = []
    for version, when, items in changelog_entries(args.changelog):
        out.append('    <release version="%s" date="%s">' % (version, when.date().isoformat()))
        out.append("      <description>")
        out.append("        <ul>")
        out += ["          <li>%s</li>" % escape(item) for item in items]
        out.append("        </ul>")
        out.append("      </description>")
        out.append("    </release>")
    print("\n".join(out), end="")


# The system fonts the asset build reads: what a picture made from each owes to whom.
FONT_SOURCES = {
    "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf": {
        "what": "fruit and vegetable faces cut out of Noto Color Emoji (Debian package "
                "fonts-noto-color-emoji)",
        "copyright": ["2013-2017 Google Inc.", "Arjen Nienhuis <a.g.nienhuis@gmail.com>"],
        "license": "OFL-1.1",
    },
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf": "dejavu",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf": "dejavu",
    "dejavu": {
        "what": "Latin lettering in DejaVu Sans (Debian package fonts-dejavu-core)",
        "copyright": ["2003 Bitstream, Inc. (Bitstream Vera; Bitstream Vera is a trademark of "
                      "Bitstream, Inc.)", "DejaVu changes are in the public domain"],
        "license": "bitstream-vera",
    },
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc": {
        "what": "Chinese lettering in WenQuanYi Micro Hei (Debian package fonts-wqy-microhei)",
        "copyright": ["2008-2009 The WenQuanYi Project Board of Trustees",
                      "2006-2008 Google Corporation, Steve Matteson, Ascender Corp. (Droid fonts)",
                      "2003-2004 Electronic Font Open Laboratory (/efont/)",
                      "1990-2003 Wada Laboratory, the University of Tokyo"],
        "license": "Apache-2.0 or GPL-3+ with Font exception",
    },
}
OWN = {"copyright": ["2026 The Twinpath developers"], "license": "all-rights-reserved"}


def font_source(path):
    source = FONT_SOURCES.get(path)
    if isinstance(source, str):
        source = FONT_SOURCES[source]
    if source is None:
        sys.exit("package_files: the asset build read %s, which the copyright file does not "
                 "credit: add it to FONT_SOURCES" % path)
    return source


def read_credits(path):
    """{made file: (own drawing too?, (font, ...))}."""
    credits = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            file, kind, fonts = (line.rstrip("\n").split("\t") + ["", ""])[:3]
            if kind not in ("own", "cut"):
                sys.exit("package_files: %s: not a line of credits: %r" % (path, line))
            credits[file] = (kind == "own", tuple(sorted(fonts.split())))
    return credits


def installed_paths(credits, data, icons, icon_sizes):
    """{installed path: key} for the made files the package installs."""
    out = {}
    for file, key in credits.items():
        if m := re.fullmatch(r"icons/icon-(\d+)\.png", file):
            if int(m.group(1)) in icon_sizes:
                out[icons.replace("*", "%sx%s" % (m.group(1), m.group(1)))] = key
        else:
            out[data.rstrip("/") + "/" + file] = key
    return out


def patterns(files):
    """{key: [pattern, ...]}: the files under each folder whose files all share one key are
    named by that folder's "DIR/*", the rest one by one."""
    tree = {}
    for path, key in files.items():
        node = tree
        *dirs, name = path.split("/")
        for d in dirs:
            node = node.setdefault(d + "/", {})
        node[name] = key

    def keys(node):
        return {k for v in node.values() for k in (keys(v) if isinstance(v, dict) else {v})}

    out = {}

    def walk(node, prefix):
        for name, v in sorted(node.items()):
            if not isinstance(v, dict):
                out.setdefault(v, []).append(prefix + name)
            elif len(keys(v)) == 1:
                out.setdefault(next(iter(keys(v))), []).append(prefix + name + "*")
            else:
                walk(v, prefix + name)

    walk(tree, "")
    return out


def paragraph(key, files):
    own, fonts = key
    sources = []
    for f in fonts:
        if font_source(f) not in sources:
            sources.append(font_source(f))
    parts = ([OWN] if own else []) + sources
    copyright = [c for p in parts for c in p["copyright"]]
    licenses = [p["license"] for p in parts]
    license = " and ".join("(%s)" % l if " or " in l and len(licenses) > 1 else l
                           for l in licenses)
    what = "; ".join(s["what"] for s in sources)
    comment = ("Drawn by the asset build, with " + what) if own else ("Made of " + what)
    lines = ["Files: " + "\n       ".join(files),
             "Copyright: " + "\n           ".join(copyright),
             "License: " + license,
             "Comment: " + "\n ".join(textwrap.wrap(comment + ".", 90))]
    return "\n".join(lines) + "\n"


def cmd_copyright(args):
    credits = read_credits(args.credits)
    sizes = {int(v) for v in args.icon_sizes.split(",")}
    files = installed_paths(credits, args.data, args.icons, sizes)
    # Files with nothing of a font are the project's own: the "Files: *" paragraph names them.
    groups = {k: v for k, v in patterns(files).items() if k[1]}
    body = "\n".join(paragraph(k, sorted(v)) for k, v in sorted(groups.items()))
    with open(args.template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@TP_ASSET_PARAGRAPHS@\n", body + "\n")
    for name, value in (("@TP_HOMEPAGE@", args.homepage),):
        text = text.replace(name, value)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)


def cmd_gzip(args):
    with open(args.input, "rb") as f:
        data = f.read()
    with open(args.out, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as z:
            z.write(data)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = ap.add_subparsers(dest="command", required=True)
    p = sub.add_parser("release")
    p.add_argument("changelog")
    p.set_defaults(run=cmd_release)
    p = sub.add_parser("releases")
    p.add_argument("changelog")
    p.set_defaults(run=cmd_releases)
    p = sub.add_parser("copyright")
    p.add_argument("template")
    p.add_argument("credits")
    p.add_argument("out")
    p.add_argument("--data", required=True, help="the data folder as installed, usr/share/...")
    p.add_argument("--icons", required=True, help="an installed icon, * for the NxN folder")
    p.add_argument("--icon-sizes", required=True)
    p.add_argument("--homepage", required=True)
    p.set_defaults(run=cmd_copyright)
    p = sub.add_parser("gzip")
    p.add_argument("input")
    p.add_argument("out")
    p.set_defaults(run=cmd_gzip)
    args = ap.parse_args()
    args.run(args)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""The game as a distribution installs it: the .deb, the files in it, and the program run from it.

Usage: package_test.py STEP --build B --source S --debs D --app-id ID --version V
  deb     makes the package into D as `make deb` does (the other steps read it)
  lint    lintian finds no error and no warning in it (and does in a package without copyright)
  files   its layout, icons, menu entry and AppStream metadata (validators), manual page, copyright
  paths   no folder of the build in an installed program (the package's, and make install's
          unstripped one); make install and make uninstall under DESTDIR
  run     (under Xvfb) the package unpacked into an empty folder, its program started there with
          the build and source trees out of its reach: its picture is the build's, its records go
          to the XDG data folder and nothing into the install folder
Each check is also run on a broken copy (a bad desktop key, a build folder in the program, an icon
size missing, ...) and must fail there.
"""
import argparse
import fnmatch
import glob
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

# Every size of the desktop icon theme that menus, docks and software centres look for.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
LINTIAN_INFO_EXPECTED = {
    # The UI font is a cut-down DejaVu Sans that the game alone reads from its data folder.
    "font-in-non-font-package", "font-outside-font-dir",
    # The toolchain's version notes; Debian's own strip step removes them, CPack's does not.
    "binary-has-unneeded-section",
}

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
        print("FAIL:", message)
    return ok


def run(cmd, **kw):
    kw.setdefault("capture_output", True)
    kw.setdefault("text", True)
    kw.setdefault("timeout", 300)
    return subprocess.run(cmd, **kw)


def the_deb(args):
    debs = glob.glob(os.path.join(args.debs, "twinpath_*.deb"))
    if len(debs) != 1:
        sys.exit("package_test: expected one package in %s, found %s" % (args.debs, debs))
    return debs[0]


def unpack(deb, into):
    r = run(["dpkg-deb", "-x", deb, into])
    if r.returncode != 0:
        sys.exit("dpkg-deb -x failed: " + r.stderr)
    return into


def repack(deb, change, out):
    """The package with `change(root)` applied to its unpacked tree, control files kept."""
    with tempfile.TemporaryDirectory() as tmp:
        root = os.path.join(tmp, "root")
        run(["dpkg-deb", "-R", deb, root], check=True)
        change(root)
        run(["dpkg-deb", "--root-owner-group", "-Zgzip", "-b", root, out], check=True)
    return out


# ----------------------------------------------------------------------------------------------


def step_deb(args):
    shutil.rmtree(args.debs, ignore_errors=True)
    r = run([args.cpack, "--config", os.path.join(args.build, "CPackConfig.cmake"),
             "-B", args.debs])
    print(r.stdout[-3000:], r.stderr[-3000:])
    check(r.returncode == 0, "cpack failed")
    deb = the_deb(args)
    fields = run(["dpkg-deb", "-f", deb]).stdout
    print(fields)
    want = {"Package": "twinpath", "Version": args.version, "Section": "games",
            "Priority": "optional"}
    for key, value in want.items():
        check(re.search(r"^%s: %s$" % (key, re.escape(value)), fields, re.M),
              "the package's %s is not %s" % (key, value))
    depends = re.search(r"^Depends: (.*)$", fields, re.M)
    # Found by dpkg-shlibdeps from the libraries the program links: versioned, GLFW among them.
    check(depends and re.search(r"\blibglfw3 \(>= ", depends.group(1))
          and re.search(r"\blibc6 \(>= ", depends.group(1)), "Depends not from shlibdeps")
    check(re.search(r"^Description: .+\n( .+\n)+", fields, re.M)
          and len(re.findall(r"^ ", fields, re.M)) >= 4, "no extended description")


def lintian_tags(deb):
    r = run(["lintian", "--info", "--display-info", "--pedantic", "--allow-root", deb])
    tags = re.findall(r"^([EWIPX]): \S+: (\S+)(.*)$", r.stdout, re.M)
    return r, tags


def step_lint(args):
    deb = the_deb(args)
    r, tags = lintian_tags(deb)
    print(r.stdout)
    bad = [t for t in tags if t[0] in "EWX"]
    check(not bad, "lintian: %d errors or warnings" % len(bad))
    for level, tag, where in tags:
        if level in "IP":
            check(tag in LINTIAN_INFO_EXPECTED, "lintian: a new note %s%s" % (tag, where))
    # The same package without its copyright file: lintian must say so, as an error.
    with tempfile.TemporaryDirectory() as tmp:
        broken = repack(deb, lambda root: os.remove(
            os.path.join(root, "usr/share/doc/twinpath/copyright")), os.path.join(tmp, "b.deb"))
        _, tags = lintian_tags(broken)
        check(("E", "no-copyright-file") in [(t[0], t[1]) for t in tags],
              "lintian does not find a missing copyright file: %s" % tags)


# ----------------------------------------------------------------------------------------------


def missing_files(root, app_id):
    """What the installed tree lacks of the game, as lines."""
    need = ["usr/games/twinpath", "usr/share/games/twinpath/fonts/ui.ttf",
            "usr/share/applications/%s.desktop" % app_id,
            "usr/share/metainfo/%s.metainfo.xml" % app_id,
            "usr/share/man/man6/twinpath.6.gz", "usr/share/doc/twinpath/copyright",
            "usr/share/doc/twinpath/changelog.gz"]
    out = ["no " + p for p in need if not os.path.isfile(os.path.join(root, p))]
    for size in ICON_SIZES:
        icon = os.path.join(root, "usr/share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, app_id))
        if not os.path.isfile(icon):
            out.append("no %dx%d icon" % (size, size))
        elif Image.open(icon).size != (size, size):
            out.append("the %dx%d icon is %s" % (size, size, Image.open(icon).size))
    return out


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                key, _, value = line.rstrip("\n").partition("=")
                entry[key] = value
    return entry


def validate_desktop(path):
    r = run(["desktop-file-validate", path])
    return r.returncode == 0 and not r.stdout.strip(), r.stdout + r.stderr


def validate_metainfo(path):
    r = run(["appstreamcli", "validate", "--no-net", "--pedantic", "--no-color", path])
    quiet = not re.search(r"^[EWIP]: ", r.stdout, re.M)
    return r.returncode == 0 and quiet, r.stdout + r.stderr


def edited(path, old, new, folder):
    """A copy of the file at path with old replaced by new (None, failing, if it lacks old)."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if not check(old in text, "%s has no %s to break" % (path, old)):
        return None
    out = os.path.join(folder, os.path.basename(path))
    with open(out, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, 1))
    return out


def check_menu_entry(root, app_id, tmp):
    path = os.path.join(root, "usr/share/applications/%s.desktop" % app_id)
    ok, out = validate_desktop(path)
    check(ok, "desktop-file-validate: " + out)
    entry = desktop_entry(path)
    want = {"Type": "Application", "Icon": app_id, "Exec": "/usr/games/twinpath",
            "StartupWMClass": app_id}
    for key, value in want.items():
        check(entry.get(key) == value, "menu entry: %s is %r, not %r" % (key, entry.get(key), value))
    for key in ("Name", "Comment", "Name[zh_CN]", "Comment[zh_CN]", "Keywords"):
        check(entry.get(key), "menu entry: no " + key)
    check(re.search(r"[\u4e00-\u9fff]", entry.get("Name[zh_CN]", "")), "menu entry: no Chinese name")
    check(entry.get("Categories", "").startswith("Game;"), "menu entry: not in Game")
    # A broken key: the validator must refuse it.
    for old, new in (("Type=Application", "Type=Aplication"),
                     ("Categories=Game;", "Categories=Gaem;"),
                     ("Terminal=false", "Terminal=no")):
        broken = edited(path, old, new, tmp)
        check(broken and not validate_desktop(broken)[0], "desktop-file-validate passes %s" % new)


def check_metainfo(root, app_id, version, tmp):
    path = os.path.join(root, "usr/share/metainfo/%s.metainfo.xml" % app_id)
    ok, out = validate_metainfo(path)
    check(ok, "appstreamcli: " + out)
    with open(path, encoding="utf-8") as f:
        xml = f.read()
    for needed in ("<id>%s</id>" % app_id,
                   '<launchable type="desktop-id">%s.desktop</launchable>' % app_id,
                   "<binary>twinpath</binary>", '<content_rating type="oars-1.1"',
                   '<release version="%s" date="' % version, '<url type="homepage">',
                   "<category>Game</category>", '<name xml:lang="zh_CN">'):
        check(needed in xml, "metainfo: no " + needed)
    for old, new in (("<summary>", "<summry>"),
                     ('<release version="%s" date="' % version,
                      '<release version="%s" date="yesterday' % version)):
        broken = edited(path, old, new, tmp)
        check(broken and not validate_metainfo(broken)[0], "appstreamcli passes %s" % new)


def check_manual(root, app):
    """Every option of the program's --help is in its manual page."""
    with gzip.open(os.path.join(root, "usr/share/man/man6/twinpath.6.gz"), "rt") as f:
        page = f.read().replace("\\-", "-").replace("\\fB", "").replace("\\fR", "")
    check(page.startswith('.\\" DO NOT MODIFY') and '.TH TWINPATH "6"' in page,
          "manual page: not a section 6 page")
    options = re.findall(r"^  (--[a-z-]+)", run([app, "--help"]).stdout, re.M)
    check(len(options) > 10, "--help lists %d options" % len(options))
    for option in options:
        check(option in page, "manual page: no " + option)


def dep5_paragraphs(text):
    """[(patterns, license)] of a DEP-5 file's Files paragraphs, in order."""
    out = []
    for block in text.split("\n\n"):
        files = re.search(r"^Files: (.*(?:\n {2,}.*)*)", block, re.M)
        lic = re.search(r"^License: (.*)$", block, re.M)
        if files and lic:
            out.append((files.group(1).split(), lic.group(1)))
    return out


def copyright_gaps(text, installed, credits):
    """Made files whose last matching Files paragraph does not name the licence of a font they
    were made from (credits: {installed path: licence short names})."""
    paragraphs = dep5_paragraphs(text)
    gaps = []
    for path in installed:
        match = None
        for patterns, lic in paragraphs:
            if any(fnmatch.fnmatchcase(path, p) for p in patterns):
                match = lic
        for needed in credits.get(path, ()):
            if match is None or needed not in match:
                gaps.append("%s: %s not in its licence %r" % (path, needed, match))
    return gaps


FONT_LICENSES = {"NotoColorEmoji.ttf": "OFL-1.1", "DejaVuSans.ttf": "bitstream-vera",
                 "DejaVuSans-Bold.ttf": "bitstream-vera", "wqy-microhei.ttc": "Apache-2.0"}


def check_copyright(root, build, app_id):
    with open(os.path.join(root, "usr/share/doc/twinpath/copyright"), encoding="utf-8") as f:
        text = f.read()
    check(text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"),
          "copyright: not DEP-5")
    credits = {}
    with open(os.path.join(build, "asset-credits.txt"), encoding="utf-8") as f:
        for line in f:
            file, _, fonts = line.rstrip("\n").split("\t")
            if m := re.fullmatch(r"icons/icon-(\d+)\.png", file):
                file = "usr/share/icons/hicolor/%sx%s/apps/%s.png" % (m[1], m[1], app_id)
            else:
                file = "usr/share/games/twinpath/" + file
            credits[file] = {FONT_LICENSES[os.path.basename(p)] for p in fonts.split()}
    installed = [os.path.relpath(os.path.join(d, f), root)
                 for d, _, fs in os.walk(os.path.join(root, "usr/share")) for f in fs]
    check(any(credits.get(p) for p in installed), "copyright: no made file owes a font")
    gaps = copyright_gaps(text, installed, credits)
    check(not gaps, "copyright: " + "; ".join(gaps[:5]))
    # Without the paragraph of the fruit faces, they are found uncredited.
    fruit = "Files: usr/share/games/twinpath/Sprite/Fruit/*"
    check(fruit in text and copyright_gaps(text.replace(fruit, "Files: nothing"), installed, credits),
          "copyright: a missing paragraph goes unseen")


def step_files(args):
    deb = the_deb(args)
    with tempfile.TemporaryDirectory() as tmp:
        root = unpack(deb, os.path.join(tmp, "root"))
        gaps = missing_files(root, args.app_id)
        if check(not gaps, "the package lacks: " + ", ".join(gaps)):
            # The same tree without one size of the icon is found lacking it.
            icon48 = os.path.join(root, "usr/share/icons/hicolor/48x48/apps/%s.png" % args.app_id)
            os.rename(icon48, os.path.join(tmp, "icon48.png"))
            check(missing_files(root, args.app_id) == ["no 48x48 icon"],
                  "a missing icon size goes unseen")
            os.rename(os.path.join(tmp, "icon48.png"), icon48)
        check_menu_entry(root, args.app_id, tmp)
        check_metainfo(root, args.app_id, args.version, tmp)
        check_manual(root, os.path.join(root, "usr/games/twinpath"))
        check_copyright(root, args.build, args.app_id)


# ----------------------------------------------------------------------------------------------


def build_folders_in(program, folders):
    """The folders of this machine's checkout and build named inside the program file."""
    with open(program, "rb") as f:
        data = f.read()
    return [d for d in folders if d.encode() in data]


def tree(root):
    """{relative path: (size, mtime)} of every file and folder under root."""
    out = {}
    for d, dirs, files in os.walk(root):
        for name in dirs + files:
            p = os.path.join(d, name)
            st = os.lstat(p)
            out[os.path.relpath(p, root)] = (st.st_size if name in files else 0, st.st_mtime_ns)
    return out


def step_paths(args):
    folders = [os.path.realpath(args.source), os.path.realpath(args.build)]
    with tempfile.TemporaryDirectory() as tmp:
        root = unpack(the_deb(args), os.path.join(tmp, "root"))
        packaged = os.path.join(root, "usr/games/twinpath")
        check(not build_folders_in(packaged, folders), "the package's program names %s"
              % build_folders_in(packaged, folders))
        # make install: unstripped, with its debug information, under DESTDIR.
        dest = os.path.join(tmp, "dest")
        r = run([args.cmake, "--install", args.build, "--prefix", "/opt/tp"],
                env=dict(os.environ, DESTDIR=dest))
        check(r.returncode == 0, "cmake --install: " + r.stderr)
        check(sorted(os.listdir(dest)) == ["opt"], "make install wrote outside DESTDIR/opt: %s"
              % os.listdir(dest))
        installed = os.path.join(dest, "opt/tp/games/twinpath")
        check(run(["file", installed]).stdout.find("not stripped") >= 0, "make install stripped")
        check(not build_folders_in(installed, folders), "make install's program names %s"
              % build_folders_in(installed, folders))
        # A program with a folder of the build in it is caught.
        marked = os.path.join(tmp, "marked")
        shutil.copy(installed, marked)
        with open(marked, "ab") as f:
            f.write(b"\0" + os.path.join(args.build, "assets").encode() + b"\0")
        check(build_folders_in(marked, folders), "a build folder in a program goes unseen")
        entry = desktop_entry(os.path.join(dest, "opt/tp/share/applications/%s.desktop" % args.app_id))
        check(entry.get("Exec") == "/opt/tp/games/twinpath", "menu entry Exec %s" % entry.get("Exec"))
        # make uninstall: every file gone, and the game's own folders with them.
        manifest = os.path.join(tmp, "installed-files.txt")
        with open(os.path.join(args.build, "install_manifest.txt")) as f, open(manifest, "w") as o:
            o.write("".join(dest + line for line in f))
        r = run([args.cmake, "-DMANIFEST=" + manifest, "-P",
                 os.path.join(args.build, "packaging", "Uninstall.cmake")])
        check(r.returncode == 0, "uninstall: " + r.stderr)
        left = [p for p, (size, _) in tree(dest).items() if os.path.isfile(os.path.join(dest, p))]
        check(not left, "make uninstall left %s" % left[:5])
        for own in ("opt/tp/share/games/twinpath", "opt/tp/share/doc/twinpath"):
            check(not os.path.exists(os.path.join(dest, own)), "make uninstall left " + own)


# ----------------------------------------------------------------------------------------------


def hidden_run(cmd, hide, env):
    """cmd in a mount namespace of its own in which each folder of `hide` is an empty one."""
    script = "".join('mount -t tmpfs -o size=1m tp-hidden "%s" && ' % d for d in hide)
    unshare = ["unshare", "--mount", "--propagation", "private"]
    if os.geteuid() != 0:
        unshare.append("--map-root-user")
    return run(unshare + ["sh", "-c", script + 'exec "$@"', "sh"] + cmd, env=env)


def player_env(tmp, **extra):
    env = {k: v for k, v in os.environ.items() if not k.startswith("TWINPATH_")}
    env.update(HOME=os.path.join(tmp, "home"), XDG_DATA_HOME=os.path.join(tmp, "xdg"),
               LANG="en_US.UTF-8", ALSOFT_DRIVERS="null")
    env.update(extra)
    return env


def picture_difference(a, b):
    pa = np.asarray(Image.open(a).convert("RGB")).astype(np.int32)
    pb = np.asarray(Image.open(b).convert("RGB")).astype(np.int32)
    if pa.shape != pb.shape:
        return 255
    return int(np.abs(pa - pb).max())


def outermost(folders):
    """The folders that lie in none of the others."""
    return [d for d in folders if not any(d.startswith(o + os.sep) for o in folders if o != d)]


def step_run(args):
    hide = outermost(sorted({os.path.realpath(args.source), os.path.realpath(args.build)}))
    build_app = os.path.join(args.build, "app", "twinpath")
    # The menu: what a player sees first, drawn from most of the data folder.
    shot = ["--scene", "Menu", "--frames", "30", "--fixed-dt", "--fast", "--seed", "1", "--quiet",
            "--screenshot"]
    with tempfile.TemporaryDirectory() as tmp:
        if any(tmp.startswith(d + os.sep) for d in hide):
            sys.exit("package_test: the temporary folder lies in the tree it hides")
        root = unpack(the_deb(args), os.path.join(tmp, "root"))
        app = os.path.join(root, "usr/games/twinpath")
        os.makedirs(os.path.join(tmp, "home"))
        before = tree(root)

        # The build tree is out of reach in there: its assets cannot be read.
        probe = hidden_run(["test", "-e", os.path.join(args.build, "assets", "fonts", "ui.ttf")],
                           hide, player_env(tmp))
        check(probe.returncode == 1, "the build tree is still in reach (%d)" % probe.returncode)

        ours, theirs = os.path.join(tmp, "package.png"), os.path.join(tmp, "build.png")
        r = hidden_run([app] + shot + [ours], hide, player_env(tmp))
        check(r.returncode == 0, "the package's program: %d %s" % (r.returncode, r.stderr[-2000:]))
        r = run([build_app] + shot + [theirs], env=player_env(tmp))
        check(r.returncode == 0, "the build's program: %s" % r.stderr[-2000:])
        if os.path.exists(ours) and os.path.exists(theirs):
            pixels = np.asarray(Image.open(ours).convert("RGB"))
            check(len(np.unique(pixels.reshape(-1, 3), axis=0)) > 50, "the picture is blank")
            diff = picture_difference(ours, theirs)
            print("largest difference from the build's picture: %d of 255" % diff)
            check(diff <= 8, "the package's picture differs from the build's by %d" % diff)
            shutil.copy(ours, os.path.join(args.debs, "menu.png"))  # for a person to look at

        # A whole game: its records go to the XDG data folder, nothing into the install folder.
        final = os.path.join(tmp, "final.png")
        r = hidden_run([app, "--play", "easy", "--autoplay", "--fixed-dt", "--fast", "--seed", "3",
                        "--quiet", "--shot", "final=" + final, "--exit-after-shots"],
                       hide, player_env(tmp))
        check(r.returncode == 0 and os.path.exists(final), "a whole game: %s" % r.stderr[-2000:])
        prefs = os.path.join(tmp, "xdg", "twinpath", "prefs.txt")
        check(os.path.isfile(prefs) and "RecordAllCount" in open(prefs).read(),
              "no records in the XDG data folder")
        check(tree(root) == before, "the program changed its install folder: %s"
              % sorted(set(tree(root).items()) ^ set(before.items()))[:5])
        check(not os.listdir(os.path.join(tmp, "home")), "the program wrote into HOME")

        # Its data folder gone: a clear error naming where it looked; TWINPATH_ASSETS still wins.
        data = os.path.realpath(os.path.join(root, "usr/share/games/twinpath"))
        os.rename(data, data + ".away")
        r = hidden_run([app] + shot + [os.path.join(tmp, "none.png")], hide, player_env(tmp))
        expected = ("twinpath: no asset folder at %s (give one with --assets DIR or "
                    "TWINPATH_ASSETS)" % data)
        check(r.returncode == 1 and r.stderr.splitlines()[:1] == [expected],
              "without its data: %d %r" % (r.returncode, r.stderr[:300]))
        r = hidden_run([app] + shot + [os.path.join(tmp, "env.png")], hide,
                       player_env(tmp, TWINPATH_ASSETS=data + ".away"))
        check(r.returncode == 0, "TWINPATH_ASSETS: %s" % r.stderr[-500:])


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("step", choices=["deb", "lint", "files", "paths", "run"])
    for name in ("build", "source", "debs", "app-id", "version"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--cpack", default="cpack")
    ap.add_argument("--cmake", default="cmake")
    args = ap.parse_args()
    globals()["step_" + args.step](args)
    if failures:
        print("%d checks failed" % len(failures))
        sys.exit(1)
    print("all checks passed")


if __name__ == "__main__":
    main()

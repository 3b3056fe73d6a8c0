#!/usr/bin/python3
"""The package installed as a player installs it, on a Debian system that has nothing else.

Usage: debian_root_test.py DEB_DIR ROOT [--keep]

Makes a minimal Debian root of this machine's release in ROOT with debootstrap, from the Debian
mirror this machine's apt is configured with (its sources are left as they are), then in that
root: `apt-get install ./twinpath_*.deb` must find every dependency in the archive; the
installed game, started under Xvfb (this machine's, its socket lent to the root), must draw the
menu as the build's program draws it; `apt-get purge twinpath` must leave no file of the package,
and with the dependencies purged again no file that was not there before. Prints the time of each
step and the package's size. Runs as root (debootstrap and chroot need it). ROOT is removed at
the end unless --keep is given; the downloaded packages are kept beside it for the next run.
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image

results = []  # (name, passed)


def check(name, ok, detail=""):
    results.append((name, bool(ok)))
    print(("ok   " if ok else "FAIL ") + name + (": " + detail if detail and not ok else ""))
    return ok


def sh(cmd, **kw):
    kw.setdefault("capture_output", True)
    kw.setdefault("text", True)
    return subprocess.run(cmd, **kw)


def release_and_mirror():
    """This machine's Debian release and the mirror its apt reads that release's main from."""
    with open("/etc/os-release") as f:
        codename = re.search(r"^VERSION_CODENAME=(\S+)", f.read(), re.M).group(1)
    policy = sh(["apt-cache", "policy"]).stdout
    m = re.search(r"^\s*\d+ (\S+) %s/main \S+ Packages$" % re.escape(codename), policy, re.M)
    if not m:
        sys.exit("debian_root_test: apt is configured with no mirror of %s/main" % codename)
    return codename, m.group(1)


def in_root(root, cmd, display=None, env=None):
    """cmd in the root, with /proc, /dev and (for a display) the X socket folder lent to it,
    all in a mount namespace of its own that ends with the command."""
    mounts = ('mount -t proc proc "$R/proc" && mount --rbind /dev "$R/dev" && '
              'mount -t sysfs sys "$R/sys" && ')
    if display:
        mounts += 'mkdir -p "$R/tmp/.X11-unix" && mount --bind /tmp/.X11-unix "$R/tmp/.X11-unix" && '
    base = {"PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games",
            "HOME": "/root", "LANG": "C.UTF-8", "DEBIAN_FRONTEND": "noninteractive", "R": root}
    if display:
        base["DISPLAY"] = display
    base.update(env or {})
    return sh(["unshare", "--mount", "--propagation", "private", "sh", "-c",
               mounts + 'exec chroot "$R" "$@"', "sh"] + cmd, env=base)


# The system's own records that installing any package with a system user may change: the
# previous copies of the user and group files that adding one leaves.
SYSTEM_RECORDS = {"/etc/passwd-", "/etc/group-", "/etc/shadow-", "/etc/gshadow-"}


def files_of(root):
    """Every path in the root but the system's own moving parts (/proc, /dev, /sys, /tmp, /run),
    apt's and dpkg's records and caches under /var, and SYSTEM_RECORDS."""
    skip = ("proc", "dev", "sys", "tmp", "run", "var")
    out = set()
    for d, dirs, files in os.walk(root):
        rel = os.path.relpath(d, root)
        if rel == ".":
            dirs[:] = [x for x in dirs if x not in skip]
        for name in dirs + files:
            out.add("/" + os.path.normpath(os.path.join(rel, name)))
    return out - SYSTEM_RECORDS


def start_display():
    for n in range(90, 120):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            xvfb = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1200x1200x24",
                                     "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists("/tmp/.X11-unix/X%d" % n):
                    return xvfb, ":%d" % n
                time.sleep(0.05)
            xvfb.kill()
    sys.exit("debian_root_test: no display could be started")


def timed(label, fn):
    t0 = time.monotonic()
    r = fn()
    seconds = time.monotonic() - t0
    print("time %-28s %6.1f s" % (label, seconds))
    return r, seconds


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("debs")
    ap.add_argument("root")
    ap.add_argument("--keep", action="store_true")
    args = ap.parse_args()
    if os.geteuid() != 0:
        sys.exit("debian_root_test: run as root (debootstrap and chroot need it)")
    debs = glob.glob(os.path.join(args.debs, "twinpath_*.deb"))
    if len(debs) != 1:
        sys.exit("debian_root_test: expected one package in %s, found %s" % (args.debs, debs))
    deb = os.path.abspath(debs[0])
    build_app = os.path.join(os.path.dirname(os.path.abspath(args.debs)), "app", "twinpath")
    root = os.path.abspath(args.root)
    cache = root + "-cache"
    codename, mirror = release_and_mirror()
    fields = sh(["dpkg-deb", "-f", deb, "Version", "Installed-Size", "Depends"]).stdout
    print("package %s: %d bytes\n%s" % (os.path.basename(deb), os.path.getsize(deb), fields))

    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(cache, exist_ok=True)
    r, _ = timed("debootstrap (minbase)", lambda: sh(
        ["debootstrap", "--variant=minbase", "--cache-dir=" + cache, codename, root, mirror]))
    if not check("debootstrap made a %s root" % codename, r.returncode == 0, r.stdout[-2000:] + r.stderr[-2000:]):
        return finish(args, root)
    before = files_of(root)

    shutil.copy(deb, os.path.join(root, "tmp"))
    inside = "/tmp/" + os.path.basename(deb)
    r, _ = timed("apt-get update", lambda: in_root(root, ["apt-get", "update", "-qq"]))
    check("apt-get update", r.returncode == 0, r.stderr[-2000:])
    r, _ = timed("apt-get install ./twinpath", lambda: in_root(
        root, ["apt-get", "install", "-y", "-q", inside]))
    for line in r.stdout.splitlines():
        if line.startswith(("Need to get", "After this operation")):
            print(line)
    if not check("apt-get install resolves every dependency", r.returncode == 0, r.stderr[-3000:]):
        return finish(args, root)
    listed = in_root(root, ["dpkg-query", "-L", "twinpath"]).stdout.split()
    packaged = [p for p in listed if not os.path.isdir(os.path.join(root, p.lstrip("/")))]
    check("dpkg knows the package's %d files" % len(packaged), len(packaged) > 50)

    xvfb, display = start_display()
    try:
        with tempfile.TemporaryDirectory() as tmp:
            # The menu as the game opens it, then a whole easy game played through it.
            def game(menu, final):
                return ["--play", "easy", "--autoplay", "--fixed-dt", "--fast", "--seed", "1",
                        "--quiet", "--shot", "menu=" + menu, "--shot", "final=" + final,
                        "--exit-after-shots"]

            # A player of the root, whose home (records, the GL driver's cache) is not the
            # package's and goes with the run.
            env = {"HOME": "/tmp/player", "XDG_CACHE_HOME": "/tmp/player/.cache",
                   "ALSOFT_DRIVERS": "null"}
            r, _ = timed("start, menu, a whole game", lambda: in_root(
                root, ["/usr/games/twinpath"] + game("/tmp/menu.png", "/tmp/final.png"), display,
                env))
            check("the installed game starts and plays", r.returncode == 0 and os.path.exists(
                os.path.join(root, "tmp/final.png")), r.stderr[-2000:])
            ours = os.path.join(root, "tmp", "menu.png")
            theirs = os.path.join(tmp, "build.png")
            sh([build_app] + game(theirs, os.path.join(tmp, "final.png")),
               env=dict(os.environ, DISPLAY=display, LANG="C.UTF-8", ALSOFT_DRIVERS="null",
                        HOME=os.path.join(tmp, "home"), XDG_CACHE_HOME=os.path.join(tmp, "cache")))
            if os.path.exists(ours) and os.path.exists(theirs):
                a = np.asarray(Image.open(ours).convert("RGB")).astype(int)
                b = np.asarray(Image.open(theirs).convert("RGB")).astype(int)
                diff = 255 if a.shape != b.shape else int(np.abs(a - b).max())
                colours = len(np.unique(a.reshape(-1, 3), axis=0))
                print("menu picture: %d colours, largest difference from the build's %d of 255"
                      % (colours, diff))
                check("it draws the menu as the build's program does", colours > 50 and diff <= 8)
                shutil.copy(ours, os.path.join(args.debs, "menu-in-debian-root.png"))
            else:
                check("it draws the menu", False, "no picture")
    finally:
        xvfb.kill()
        xvfb.wait()

    records = os.path.join(root, "tmp/player/.local/share/twinpath/prefs.txt")
    check("the player's records are in the player's data folder", os.path.isfile(records))
    sh(["rm", "-rf", os.path.join(root, "tmp", "player"), os.path.join(root, "tmp", "menu.png"),
        os.path.join(root, "tmp", "final.png"), os.path.join(root, "tmp", os.path.basename(deb))])
    r, _ = timed("apt-get purge twinpath", lambda: in_root(root, ["apt-get", "purge", "-y", "-q", "twinpath"]))
    check("apt-get purge twinpath", r.returncode == 0, r.stderr[-2000:])
    left = [p for p in packaged if os.path.lexists(os.path.join(root, p.lstrip("/")))]
    check("no file of the package is left", not left, " ".join(left[:10]))
    r, _ = timed("apt-get autoremove --purge", lambda: in_root(
        root, ["apt-get", "autoremove", "--purge", "-y", "-q"]))
    check("the dependencies purged again", r.returncode == 0, r.stderr[-2000:])
    new = sorted(files_of(root) - before)
    check("nothing new left outside /var", not new, " ".join(new[:20]))
    return finish(args, root)


def finish(args, root):
    if not args.keep:
        shutil.rmtree(root, ignore_errors=True)
    passed = sum(1 for _, ok in results if ok)
    print("%d passed, %d failed" % (passed, len(results) - passed))
    return 0 if passed == len(results) and results else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Proves that the build and the tests use nothing of the system that a fresh machine lacks.

Every system file the build read and every program the tests run must belong to a Debian package
that tools/ensure-deps.sh installs, or to one those packages need (Depends and Pre-Depends,
followed to the end; Recommends and Suggests are not installed, so they do not count). Packages
that Debian marks essential are on every machine and count too.

What was used is what the build recorded under BUILD:
  - the compiler's dependency file of every object (*.d): the headers it read;
  - the linker's dependency file of every program, in BUILD/deps/link: the libraries it read;
  - BUILD/deps/tools.txt: the programs the tests run, as the build found them.

Usage: check_deps.py BUILD [--packages FILE] [--source DIR]
  --packages  the allowed packages, one a line (default: tools/ensure-deps.sh --list)
  --source    the source tree, whose own files are not system files (default: this checkout)
Exit status 0 when everything is accounted for, 1 with one line per missing package otherwise.
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# CMakeScratch and CMakeTmp hold the throw-away builds of a configure step, which another test
# may be running (and removing) at the same moment.
SKIP_DIRS = {"node_modules", ".git", "CMakeScratch", "CMakeTmp"}


def dependency_records(build):
    """(compile records, link records): the dependency files the compilers and linkers wrote."""
    compiled, linked = [], []
    link_dir = os.sep + os.path.join("deps", "link")  # here and in the builds tests make
    for top, dirs, files in os.walk(build):
        dirs[:] = [d for d in dirs if d not in SKIP_DIRS]
        for f in files:
            if f.endswith(".d"):
                path = os.path.join(top, f)
                (linked if top.endswith(link_dir) else compiled).append(path)
    return compiled, linked


def paths_in_record(path):
    """The prerequisites named in a make-style dependency file (none when it has gone since)."""
    try:
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            text = f.read()
    except FileNotFoundError:
        return []
    text = text.replace("\\\n", " ").replace("\\ ", "\0")
    out = []
    for token in text.split():
        if token.endswith(":"):
            continue  # a target: the object itself, or a line that keeps make quiet
        out.append(token.replace("\0", " "))
    return out


def usrmerge_twin(path):
    """The same file under the other name of a merged /usr (/lib and /usr/lib are one folder)."""
    for short in ("/lib", "/lib64", "/bin", "/sbin"):
        if path.startswith(short + "/"):
            return "/usr" + path
        if path.startswith("/usr" + short + "/"):
            return path[len("/usr"):]
    return None


def candidates(path):
    """Names under which dpkg may know a file, the name the build used first."""
    names = [os.path.normpath(path)]
    real = os.path.realpath(path)
    if real not in names:
        names.append(real)
    for n in list(names):
        twin = usrmerge_twin(n)
        if twin and twin not in names:
            names.append(twin)
    return names


def owners_of(paths):
    """{path: [package, ...]} for every path that an installed package owns."""
    owners = {}
    if not paths:
        return owners
    r = subprocess.run(["dpkg-query", "-S", *sorted(paths)], capture_output=True, text=True,
                       errors="surrogateescape")
    for line in r.stdout.splitlines():
        if line.startswith("diversion ") or ": " not in line:
            continue
        pkgs, _, path = line.partition(": ")
        owners[path] = [p.strip().split(":")[0] for p in pkgs.split(",")]
    return owners


def installed_packages():
    """{package: (essential, [[alternative, ...], ...] of Depends and Pre-Depends, provides)}."""
    fmt = "${db:Status-Status}\t${Package}\t${Essential}\t${Depends}, ${Pre-Depends}\t${Provides}\n"
    r = subprocess.run(["dpkg-query", "-W", "-f", fmt], capture_output=True, text=True, check=True)

    def names(field):
        return [a.strip().split()[0].split(":")[0] for a in field.split("|") if a.strip()]

    pkgs = {}
    for line in r.stdout.splitlines():
        status, name, essential, depends, provides = (line.split("\t") + [""] * 5)[:5]
        if status != "installed":
            continue
        groups = [names(g) for g in depends.split(",") if g.strip()]
        pkgs[name] = (essential == "yes", groups, names(provides.replace(",", "|")))
    return pkgs


def allowed_closure(listed, pkgs):
    """The listed and essential packages and everything they need, as installed here."""
    providers = {}
    for name, (_, _, provides) in pkgs.items():
        for virtual in provides:
            providers.setdefault(virtual, []).append(name)
    todo = [p for p in listed if p in pkgs] + [n for n, (ess, _, _) in pkgs.items() if ess]
    seen = set()
    while todo:
        p = todo.pop()
        if p in seen:
            continue
        seen.add(p)
        for group in pkgs[p][1]:
            # Any alternative installed here satisfies the dependency; a virtual name counts
            # through the packages that provide it.
            for alt in group:
                if alt in pkgs:
                    todo.append(alt)
                todo.extend(providers.get(alt, []))
    return seen | set(listed)


def read_tools(build):
    """[(name, path or None)] of the programs the tests run, as the build found them."""
    path = os.path.join(build, "deps", "tools.txt")
    tools = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.strip():
                name, _, found = line.rstrip("\n").partition("\t")
                tools.append((name, found or None))
    return tools


def listed_packages(packages_file):
    if packages_file:
        with open(packages_file, encoding="utf-8") as f:
            return {l.strip() for l in f if l.strip() and not l.startswith("#")}
    out = subprocess.run([os.path.join(ROOT, "tools", "ensure-deps.sh"), "--list"],
                         capture_output=True, text=True, check=True).stdout
    return set(out.split())


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build")
    ap.add_argument("--packages")
    ap.add_argument("--source", default=ROOT)
    args = ap.parse_args()
    build = os.path.realpath(args.build)
    source = os.path.realpath(args.source)

    def ours(p):
        return any(p == d or p.startswith(d + os.sep) for d in (build, source))

    compiled, linked = dependency_records(build)
    if not compiled or not linked:
        print(f"deps: {build} holds no {'compiler' if not compiled else 'linker'} dependency "
              "files: build it first (with GNU ld or lld, which write them)", file=sys.stderr)
        return 1
    used = {}  # system path -> what used it: "header", "library" or "tool"
    for kind, records in (("header", compiled), ("library", linked)):
        for rec in records:
            for p in paths_in_record(rec):
                if os.path.isabs(p) and not ours(os.path.normpath(p)):
                    used.setdefault(os.path.normpath(p), kind)

    problems = []
    for name, found in read_tools(build):
        if not found:
            problems.append(f"deps: the tests run {name}, which is not installed")
        elif not ours(os.path.realpath(found)):
            used[found] = "tool"

    names = {p: candidates(p) for p in used}
    owners = owners_of({n for ns in names.values() for n in ns})
    allowed = allowed_closure(listed_packages(args.packages), installed_packages())

    missing = {}  # package -> [(kind, path)]
    for path, kind in sorted(used.items()):
        owned = next((owners[n] for n in names[path] if n in owners), None)
        if owned is None:
            problems.append(f"deps: {path} ({kind}) comes from no Debian package")
        elif not allowed.intersection(owned):
            missing.setdefault(owned[0], []).append((kind, path))
    for pkg, uses in sorted(missing.items()):
        kind, path = uses[0]
        more = f" and {len(uses) - 1} more" if len(uses) > 1 else ""
        verb = "the tests run" if kind == "tool" else f"the build read the {kind}"
        problems.append(f"deps: {pkg} is not installed by tools/ensure-deps.sh, nor needed by a "
                        f"package it installs; {verb} {path}{more}")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    counts = {k: sum(1 for v in used.values() if v == k) for k in ("header", "library", "tool")}
    print(f"deps: {counts['header']} headers, {counts['library']} libraries and "
          f"{counts['tool']} programs, all from packages tools/ensure-deps.sh installs")
    return 0


if __name__ == "__main__":
    sys.exit(main())

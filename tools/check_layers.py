#!/usr/bin/env python3
"""Holds every #include of the engine, the game and the programs to the table of layers.

The table (tools/layers.txt) names each folder and the folders its files may include besides its
own. The check reads every source under the top folders the table's rows lie in. It fails, naming
the file and the line, on an include of a folder that the file's own does not use; it names each
folder of sources that has no row (a new folder is placed in the table before it is used); and it
names each use a row lists that none of the folder's files includes, so the table claims no
dependency the code does not have.
Exits 1 on any of these.
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = ('.h', '.cpp')


class Table:
    """The rows of tools/layers.txt: folder -> (kind, library, folders it uses)."""

    def __init__(self, path):
        self.rows = {}
        for n, line in enumerate(pathlib.Path(path).read_text(encoding='utf-8').splitlines(), 1):
            words = line.split('#', 1)[0].split()
            if not words:
                continue
            if len(words) < 4:
                raise SystemExit(f'{path}:{n}: a row is: folder kind library uses...')
            folder, kind, library, uses = words[0], words[1], words[2], words[3:]
            self.rows[folder] = (kind, library, [] if uses == ['-'] else uses)
        for folder, (_, _, uses) in self.rows.items():
            for used in uses:
                if used not in self.rows:
                    raise SystemExit(f'{path}: {folder} uses {used}, which has no row of its own')

    @staticmethod
    def folder_of(path):
        """The folder of a file or an include: 'platform/gl/DrawList.h' -> 'platform/gl'."""
        return path.rsplit('/', 1)[0]

    def uses(self, folder):
        return self.rows[folder][2]

    def roots(self):
        """The top folders of the source tree that hold the table's folders."""
        return sorted({f.split('/')[0] for f in self.rows})


def check(root, table):
    """Lines naming each include against the table, each folder missing from it, and each use
    listed that no include makes."""
    broken, unknown = [], set()
    included = {folder: set() for folder in table.rows}
    for top in table.roots():
        for f in sorted((root / top).rglob('*')):
            if f.suffix not in SOURCES:
                continue
            rel = f.relative_to(root).as_posix()
            owner = table.folder_of(rel)
            if owner not in table.rows:
                unknown.add(owner)
                continue
            for n, line in enumerate(f.read_text(encoding='utf-8').splitlines(), 1):
                m = INCLUDE.match(line)
                if not m or '/' not in m.group(1):
                    continue
                target = table.folder_of(m.group(1))
                if target == owner:
                    continue
                included[owner].add(target)
                if target not in table.uses(owner):
                    broken.append(f'{rel}:{n}: {owner} must not include {m.group(1)} ({target} is '
                                  f'not among what {owner} uses in the table)')
    problems = broken
    problems += [f'{folder}: a folder of sources in no row of the table' for folder in sorted(unknown)]
    for folder in table.rows:
        for used in table.uses(folder):
            if used not in included[folder]:
                problems.append(f'{folder}: the table says it uses {used}, but none of its files '
                                f'includes {used}: take {used} off its row')
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--root', required=True, help='the source tree')
    ap.add_argument('--table', required=True, help='the table of layers (tools/layers.txt)')
    ap.add_argument('--stamp', help='a file written when the check passes')
    args = ap.parse_args()
    problems = check(pathlib.Path(args.root), Table(args.table))
    if problems:
        print(f'Includes against the layers of {args.table}:', file=sys.stderr)
        for p in problems:
            print('  ' + p, file=sys.stderr)
        return 1
    if args.stamp:
        pathlib.Path(args.stamp).write_text('ok\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Holds every #include of the engine, the game and the programs to the direction of the layers.

Rules, from the bottom up:
  platform/*.h            the engine's interface: includes only itself
  platform/core/          the engine: its interface and itself
  platform/<backend>/     a backend: the engine, other backends; never the game
  game layers (in order)  the engine's interface and the layers below; never a backend
  app/common/             what the programs share: the engine and its backends
  app/<program>/          anything but the headless backend (a test stand-in), tools/ and another
                          program
Exits 1 and names each file and line that breaks a rule.
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def top(path):
    """The folder an include path names: 'board', 'platform', 'platform/core', ..."""
    parts = path.split('/')
    if parts[0] == 'platform':
        return 'platform' if len(parts) == 2 else 'platform/' + parts[1]
    if parts[0] == 'app' and len(parts) > 2:
        return 'app/' + parts[1]
    return parts[0]


def allowed(owner, target, layers):
    """Whether a file of folder `owner` may include a header of folder `target`."""
    if owner == target:
        return True
    if owner == 'platform':
        return False
    if owner == 'platform/core':
        return target == 'platform'
    if owner.startswith('platform/'):
        return target == 'platform' or target.startswith('platform/')
    if owner in layers:
        below = layers[:layers.index(owner)]
        return target == 'platform' or target in below
    if owner == 'app/common':
        return target == 'platform' or (target.startswith('platform/') and target != 'platform/headless')
    if owner.startswith('app/'):
        # A program may use what the programs share, never another program or a test stand-in.
        return target not in ('platform/headless', 'tools', 'tests') and (
            not target.startswith('app/') or target == 'app/common')
    return True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--root', required=True)
    ap.add_argument('--layers', nargs='+', required=True)
    ap.add_argument('--stamp')
    args = ap.parse_args()
    root = pathlib.Path(args.root)
    folders = ['platform', 'app'] + args.layers
    broken = []
    for folder in folders:
        for f in sorted((root / folder).rglob('*')):
            if f.suffix not in ('.h', '.cpp'):
                continue
            rel = f.relative_to(root).as_posix()
            owner = top(rel)
            for n, line in enumerate(f.read_text(encoding='utf-8').splitlines(), 1):
                m = INCLUDE.match(line)
                if not m or '/' not in m.group(1):
                    continue
                target = top(m.group(1))
                if not allowed(owner, target, args.layers):
                    broken.append(f'{rel}:{n}: {owner} must not include {m.group(1)} ({target})')
    if broken:
        print('Includes against the direction of the layers:', file=sys.stderr)
        for b in broken:
            print('  ' + b, file=sys.stderr)
        return 1
    if args.stamp:
        pathlib.Path(args.stamp).write_text('ok\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())

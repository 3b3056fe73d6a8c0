#!/usr/bin/env python3
"""The layer check must fail where an include goes against the direction, and pass the real tree.

A small tree is written for each case; the check's exit status and its message are held against
what the case expects.
"""
import pathlib
import subprocess
import sys
import tempfile

# Arguments: the source folder, then the build's layers, lowest first.
ROOT = pathlib.Path(sys.argv[1])
CHECK = ROOT / 'tools' / 'check_layers.py'
LAYERS = ['state', 'effects', 'board', 'play']

# (what, file, include, fails)
CASES = [
    ('a behaviour includes a layer below', 'play/A.cpp', 'board/B.h', False),
    ('a behaviour includes its own folder', 'board/A.cpp', 'board/B.h', False),
    ('a behaviour includes the engine interface', 'effects/A.cpp', 'platform/Engine.h', False),
    ('a behaviour includes a layer above', 'board/A.cpp', 'play/P.h', True),
    ('a behaviour includes a backend', 'board/A.cpp', 'platform/gl/GlRenderer.h', True),
    ('the game state includes a behaviour', 'state/S.h', 'effects/E.h', True),
    ('the engine includes the game', 'platform/core/Engine.cpp', 'state/S.h', True),
    ('a backend includes the game', 'platform/web/W.cpp', 'board/B.h', True),
    ('a program includes the headless backend', 'app/desktop/main.cpp', 'platform/headless/H.h', True),
    ('a program includes another program', 'app/web/main.cpp', 'app/desktop/D.h', True),
    ('a program includes what programs share', 'app/web/main.cpp', 'app/common/C.h', False),
]


def run_case(what, file, include, fails):
    with tempfile.TemporaryDirectory() as d:
        root = pathlib.Path(d)
        for folder in ['platform', 'app'] + LAYERS:
            (root / folder).mkdir(parents=True, exist_ok=True)
        f = root / file
        f.parent.mkdir(parents=True, exist_ok=True)
        f.write_text(f'#include <vector>\n#include "{include}"\n')
        r = subprocess.run([sys.executable, str(CHECK), '--root', d, '--layers', *LAYERS],
                           capture_output=True, text=True)
        failed = r.returncode != 0
        if failed != fails:
            return f'{what}: exit {r.returncode}, expected {"failure" if fails else "success"}'
        if fails and f'{file}:2:' not in r.stderr:
            return f'{what}: the message does not name {file}:2: {r.stderr!r}'
    return None


def main():
    problems = [p for p in (run_case(*c) for c in CASES) if p]
    real = subprocess.run([sys.executable, str(CHECK), '--root', str(ROOT), '--layers',
                           *sys.argv[2:]], capture_output=True, text=True)
    if real.returncode != 0:
        problems.append('the real tree: ' + real.stderr)
    for p in problems:
        print('FAILED: ' + p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())

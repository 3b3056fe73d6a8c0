#!/usr/bin/env python3
"""The layer check against the real table of layers: it passes the real tree, and fails where one
file more includes what its folder does not use, where a folder of sources has no row, and where
the table claims a use that no include makes.

The sources of the table's folders are copied once; each case adds one file (or changes the
table) in the copy, runs the check, and holds its exit status and message to what it expects.
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

# Argument: the source folder.
ROOT = pathlib.Path(sys.argv[1])
CHECK = ROOT / 'tools' / 'check_layers.py'
TABLE = ROOT / 'tools' / 'layers.txt'

# (what, file added, what it includes, fails)
INCLUDES = [
    ('a behaviour includes a folder it uses', 'play/LayerCase.cpp', 'board/MakeCube.h', False),
    ('a behaviour includes its own folder', 'board/LayerCase.cpp', 'board/MakeCube.h', False),
    ('a behaviour includes the engine interface', 'effects/LayerCase.cpp', 'platform/Engine.h', False),
    ('a behaviour includes a folder above', 'board/LayerCase.cpp', 'play/PlayScript.h', True),
    ('the bonus includes the play screen', 'bonus/LayerCase.cpp', 'play/PlayScript.h', True),
    ('the bonus includes the board', 'bonus/LayerCase.cpp', 'board/MakeCube.h', True),
    ('the autoplayer includes the scenes', 'autoplay/LayerCase.cpp', 'scenes/Boot.h', True),
    ('a behaviour includes a backend', 'board/LayerCase.cpp', 'platform/gl/GlRenderer.h', True),
    ('the game state includes a behaviour', 'state/LayerCase.h', 'effects/Shake.h', True),
    ('the engine includes the game', 'platform/core/LayerCase.cpp', 'state/GameState.h', True),
    ('a backend includes the game', 'platform/web/LayerCase.cpp', 'board/MakeCube.h', True),
    ('a backend includes the headless backend', 'platform/gl/LayerCase.cpp',
     'platform/headless/Headless.h', True),
    ('a backend includes a backend it uses', 'platform/web/LayerCase.cpp', 'platform/gl/DrawList.h',
     False),
    ('a program includes the headless backend', 'app/desktop/LayerCase.cpp',
     'platform/headless/Headless.h', True),
    ('a program includes another program', 'app/web/LayerCase.cpp', 'app/desktop/Options.h', True),
    ('a program includes what programs share', 'app/web/LayerCase.cpp', 'app/common/ProgramClock.h',
     False),
    ('the player\'s page includes a test query', 'app/web/LayerCase.cpp',
     'tests/browser/page/TestQuery.h', True),
    ('a behaviour includes a tool', 'scenes/LayerCase.cpp', 'tools/sim/SimSession.h', True),
]


def run(root):
    r = subprocess.run([sys.executable, str(CHECK), '--root', str(root), '--table',
                        str(root / 'tools' / 'layers.txt')], capture_output=True, text=True)
    return r.returncode, r.stderr


def include_case(copy, what, file, include, fails):
    f = copy / file
    f.parent.mkdir(parents=True, exist_ok=True)
    f.write_text(f'#include <vector>\n#include "{include}"\n')
    try:
        status, err = run(copy)
    finally:
        f.unlink()
    if (status != 0) != fails:
        return f'{what}: exit {status}, expected {"failure" if fails else "success"}: {err}'
    if fails and f'{file}:2:' not in err:
        return f'{what}: the message does not name {file}:2: {err!r}'
    return None


def row_of(table, folder):
    return next(line for line in table.splitlines() if line.split()[:1] == [folder])


def table_cases():
    """Changes of the table or of the folders: (what, table, file added, words of the message)."""
    table = TABLE.read_text()
    menu = row_of(table, 'menu')
    yield ('a folder of sources with no row', table, 'platform/newbackend/LayerCase.cpp',
           'platform/newbackend: a folder of sources in no row')
    bonus = row_of(table, 'bonus')
    yield ('the table claims the bonus uses the play screen', table.replace(bonus, bonus + ' play'),
           None, 'bonus: the table says it uses play, but none of its files includes play')
    yield ('a row uses a folder with no row', table.replace(menu, menu + ' nowhere'), None,
           'menu uses nowhere, which has no row')


def main():
    problems = []
    status, err = run(ROOT)
    if status != 0:
        problems.append('the real tree: ' + err)
    with tempfile.TemporaryDirectory() as d:
        copy = pathlib.Path(d)
        roots = {line.split()[0].split('/')[0] for line in TABLE.read_text().splitlines()
                 if line.strip() and not line.startswith('#')}
        for root in roots:
            shutil.copytree(ROOT / root, copy / root,
                            ignore=lambda _, names: [n for n in names if '.' in n and
                                                     not n.endswith(('.h', '.cpp'))])
        (copy / 'tools').mkdir(exist_ok=True)
        shutil.copy(TABLE, copy / 'tools' / 'layers.txt')
        status, err = run(copy)
        if status != 0:
            problems.append('the copy of the real tree fails: ' + err)
        for case in INCLUDES:
            problems.append(include_case(copy, *case))
        cases = len(INCLUDES)
        for what, table, file, words in table_cases():
            (copy / 'tools' / 'layers.txt').write_text(table)
            if file is not None:
                (copy / file).parent.mkdir(parents=True, exist_ok=True)
                (copy / file).write_text('#include <vector>\n')
            status, err = run(copy)
            if file is not None:
                (copy / file).unlink()
            shutil.copy(TABLE, copy / 'tools' / 'layers.txt')
            if status == 0 or words not in err:
                problems.append(f'{what}: exit {status}, message {err!r}, expected one naming '
                                f'"{words}"')
            cases += 1
    problems = [p for p in problems if p]
    for p in problems:
        print('FAILED: ' + p)
    print(f'{cases + 1 - len(problems)} passed, {len(problems)} failed')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())

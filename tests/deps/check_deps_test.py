"""The dependency check, run on the real build with package lists that lack one package, and on
small build folders of its own making.

Usage: check_deps_test.py CHECK_DEPS BUILD DESKTOP(ON|OFF)
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK, BUILD, DESKTOP = sys.argv[1], sys.argv[2], sys.argv[3] == "ON"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(CHECK))))
LISTED = subprocess.run([os.path.join(ROOT, "tools", "ensure-deps.sh"), "--list"],
                        capture_output=True, text=True, check=True).stdout.split()


def tools_of_the_tests():
    with open(os.path.join(BUILD, "deps", "tools.txt"), encoding="utf-8") as f:
        return {l.split("\t")[1].strip() for l in f if "\t" in l}


def system_paths(record):
    """The files outside this checkout and its build that a real dependency file names."""
    with open(record, encoding="utf-8") as f:
        words = f.read().replace("\\\n", " ").split()
    ours = (os.path.realpath(BUILD) + os.sep, ROOT + os.sep)
    return sorted({w for w in words if w.startswith("/") and not w.endswith(":")
                   and not os.path.realpath(w).startswith(ours)})


def run(build, without=(), extra_args=()):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("\n".join(p for p in LISTED if p not in without) + "\n")
    try:
        r = subprocess.run([sys.executable, CHECK, build, "--packages", f.name, *extra_args],
                           capture_output=True, text=True, timeout=60)
    finally:
        os.unlink(f.name)
    return r.returncode, r.stdout + r.stderr


class RealBuild(unittest.TestCase):
    def test_lists(self):
        # (packages taken off the list, what the message must name; None: passes)
        cases = [((), None)]
        if DESKTOP:
            # GLFW's native header reads XRandR's, which libglfw3-dev only recommends.
            cases.append((("libxrandr-dev",),
                          ["libxrandr-dev", "/usr/include/X11/extensions/Xrandr.h"]))
            cases.append((("libglfw3-dev",), ["libglfw3-dev", "/usr/include/GLFW/glfw3.h"]))
        if "/usr/bin/xdotool" in tools_of_the_tests():
            cases.append((("xdotool",), ["xdotool", "the tests run /usr/bin/xdotool"]))
        for without, named in cases:
            with self.subTest(without=without):
                status, out = run(BUILD, without)
                if named is None:
                    self.assertEqual(status, 0, out)
                    self.assertIn("all from packages tools/ensure-deps.sh installs", out)
                else:
                    self.assertEqual(status, 1, out)
                    line = next((l for l in out.splitlines() if named[0] + " is not" in l), "")
                    for word in named:
                        self.assertIn(word, line, out)


class MadeBuild(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.build = os.path.join(self.dir, "build")
        os.makedirs(os.path.join(self.build, "deps", "link"))
        open(os.path.join(self.build, "deps", "tools.txt"), "w").close()
        self.stray = os.path.join(self.dir, "elsewhere", "stray.h")  # no package's file
        os.makedirs(os.path.dirname(self.stray))
        open(self.stray, "w").close()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def write(self, name, text):
        with open(os.path.join(self.build, name), "w", encoding="utf-8") as f:
            f.write(text)

    def test_refusals(self):
        real_link = sorted(glob.glob(os.path.join(BUILD, "deps", "link", "*.d")))
        self.assertTrue(real_link, "the build wrote no link records")
        # (compile record, with a link record, tools, what the message must say)
        cases = [
            ("a.o: /usr/include/stdio.h\n", False, "", "holds no linker dependency files"),
            ("a.o: \\\n /usr/include/stdio.h \\\n " + self.stray + "\n", True, "",
             self.stray + " (header) comes from no Debian package"),
            ("a.o: /usr/include/stdio.h\n", True, "frobnicate\t\n",
             "the tests run frobnicate, which is not installed"),
        ]
        for record, linked, tools, said in cases:
            with self.subTest(said=said):
                self.write("a.o.d", record)
                self.write(os.path.join("deps", "tools.txt"), tools)
                link = os.path.join(self.build, "deps", "link", "prog.d")
                if linked:
                    self.write(link, "prog: " + " ".join(system_paths(real_link[0])) + "\n")
                elif os.path.exists(link):
                    os.unlink(link)
                status, out = run(self.build, extra_args=["--source", self.build])
                self.assertEqual(status, 1, out)
                self.assertIn(said, out)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

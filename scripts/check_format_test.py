#!/usr/bin/env python3
"""The format check on small trees of its own: a tree laid out as .clang-format says passes, and
one badly laid out file fails it, named."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "check_format.py")
STYLE = os.path.join(os.path.dirname(HERE), ".clang-format")

GOOD = "int Add(int a, int b) {\n    return a + b;\n}\n"
BAD = "int Add(int a,int b){return a+b;}\n"


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        shutil.copy(STYLE, os.path.join(root, ".clang-format"))
        for rel, text in tree.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        clang_format = os.environ.get("EYELET_CLANG_FORMAT", "clang-format")
        p = subprocess.run([sys.executable, CHECKER, root, "--clang-format", clang_format],
                           capture_output=True, text=True)
        return p.returncode, p.stdout


class FormatCheck(unittest.TestCase):
    def test_a_tree_laid_out_passes(self):
        code, out = run({"engine/Math.cpp": GOOD, "game/Game.h": "#pragma once\n" + GOOD,
                         "build/x.cpp": BAD, "web/node_modules/y.cpp": BAD})
        self.assertEqual(code, 0, out)

    def test_a_badly_laid_out_file_fails_named(self):
        code, out = run({"engine/Math.cpp": GOOD, "tools/Sim.cpp": BAD})
        self.assertEqual(code, 1, out)
        self.assertIn("tools/Sim.cpp", out)
        self.assertNotIn("engine/Math.cpp", out)


if __name__ == "__main__":
    unittest.main()

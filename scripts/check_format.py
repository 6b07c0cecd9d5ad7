#!/usr/bin/env python3
"""Checks that the C++ sources are as the checked-in .clang-format lays them out.

Usage: check_format.py [ROOT] [--clang-format PROGRAM]
Runs `clang-format --dry-run -Werror` over every .cpp and .h file below ROOT's source folders
(build folders and node_modules left out), prints what it says, and exits 1 when any file would
change. `clang-format -i FILE` lays a file out.
"""
import argparse
import os
import subprocess
import sys

FOLDERS = ("app", "engine", "game", "tools", "tests", "bench", "fuzzers", "web")
SKIP = {"node_modules"}


def sources(root):
    for folder in FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames[:] = sorted(d for d in dirnames if d not in SKIP and not d.startswith("build"))
            for name in sorted(filenames):
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(dirpath, name)


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("root", nargs="?", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument("--clang-format", default="clang-format")
    args = ap.parse_args(argv[1:])
    files = list(sources(args.root))
    if not files:
        print("%s: no sources here" % args.root)
        return 2
    # --style=file takes the .clang-format nearest each file: the root's.
    p = subprocess.run([args.clang_format, "--dry-run", "-Werror", "--style=file"] + files,
                       capture_output=True, text=True)
    if p.returncode != 0:
        # Every misplaced token is a message of three lines: the first few files' are enough to see.
        sys.stdout.write("\n".join(p.stderr.splitlines()[:60]) + "\n")
        bad = sorted({line.split(":", 1)[0] for line in p.stderr.splitlines()
                      if line.startswith(args.root) and ": error:" in line})
        print("%d file(s) not laid out as .clang-format says (clang-format -i FILE): %s"
              % (len(bad), " ".join(os.path.relpath(b, args.root) for b in bad)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

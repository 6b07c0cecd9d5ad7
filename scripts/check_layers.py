#!/usr/bin/env python3
"""Checks what may know what: the engine names no game thing and includes nothing of the game,
the app or the tools; the game includes no backend header and nothing of the app or the tools;
the game's rules (game/rules) include nothing but each other and the standard library; the app
(the game's programs and scene) includes nothing of the tools built on it; and each library's
include folder in CMakeLists.txt (eyelet_layer_folder) holds only the folders its layer may use.

Usage: check_layers.py [ROOT]   (ROOT: the source tree, by default this script's parent folder)
Prints one line per fault (file:line: what) and exits 1 when there is any.

A game word is caught as a whole word of an identifier or of the text, case-insensitive, plurals
too: `lockedTile`, `box3`, `laces` and `Tiles` are caught, `placement`, `percentile` and
`keyboard` are not. A few words are caught anywhere, even inside another word (`Shoebox`,
`shoes`, `ColorBlind`, `colour-blind`). Words that are plain English or C++ as well as the
game's ("hand", "slot", "merge") are left out; so are `std::swap`, a container's `.swap(`, swap
buffers and swap intervals, and the names of the stb libraries' functions.
"""
import os
import re
import sys

# Whole words of identifiers and text.
GAME_WORDS = {
    "shoe", "lace", "box", "tile", "board", "booster", "hammer", "swap", "shuffle", "coin", "dock",
    "level", "eyelet", "tutorial", "rainbow", "goal",
}
# Caught inside any word.
GAME_STEMS = [re.compile(p, re.IGNORECASE) for p in (r"shoe", r"eyelet", r"booster", r"hammer", r"colou?r[\s_-]*blind")]
# The vocabulary of C++, GL and the libraries that happens to share a game word.
ALLOWED = [re.compile(p) for p in (r"\bstd::swap\b", r"\.swap\(", r"(?i)swap_?(buffers|interval)", r"\bstbtt_\w+")]

ENGINE_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"](game|app|tools)/')
GAME_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"](engine/backend/|GLES\d*/|GL/|EGL/|GLFW/|AL/|emscripten)')
GAME_UP_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"](app|tools)/')
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]*)[>"]')
# The folders each layer's include folder may link to (CMakeLists.txt, eyelet_layer_folder).
LAYER_FOLDERS = {
    "engine": {"engine"},
    "rules": {"game/rules"},
    "game": {"engine", "game"},
    "app": {"engine", "game", "app"},
    "look": {"engine", "app"},
}
LAYER_FOLDER_CALL = re.compile(r"^\s*eyelet_layer_folder\(\s*(\w+)([^)]*)\)", re.MULTILINE)
APP_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"](tools)/')

IDENTIFIER = re.compile(r"[A-Za-z0-9]+")
# Splits an identifier at its word boundaries: lowerUpper, UPPERLower, letters and digits.
PARTS = re.compile(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+|[0-9]+")


def words(line):
    for run in IDENTIFIER.findall(line):
        for part in PARTS.findall(run):
            yield part.lower()


def game_word(word):
    for w in GAME_WORDS:
        if word == w or word == w + "s" or word == w + "es":
            return w
    return None


def check_engine_line(line):
    """What a line of engine code names that it must not, as a list of reasons."""
    faults = []
    if ENGINE_INCLUDE.search(line):
        faults.append("includes from " + ENGINE_INCLUDE.search(line).group(1) + "/")
    text = line
    for a in ALLOWED:
        text = a.sub(" ", text)
    named = set()
    for stem in GAME_STEMS:
        m = stem.search(text)
        if m:
            named.add(m.group(0).lower())
    for w in words(text):
        g = game_word(w)
        if g:
            named.add(g)
    # A stem inside a caught word says the same thing twice.
    for n in sorted(named):
        if not any(n != o and n in o for o in named):
            faults.append('names the game\'s "%s"' % n)
    return faults


def check_game_line(line):
    m = GAME_INCLUDE.search(line)
    if m:
        return ["includes the backend header " + m.group(1)]
    m = GAME_UP_INCLUDE.search(line)
    return ["includes from " + m.group(1) + "/"] if m else []


def check_rules_line(line):
    """The rules are plain functions: the standard library and each other, nothing else."""
    m = ANY_INCLUDE.search(line)
    if not m:
        return []
    bracket, name = m.groups()
    if bracket == '"' and not name.startswith("game/rules/"):
        return ["the rules include " + name + " (only game/rules/ and the standard library)"]
    if bracket == "<" and "/" in name:
        return ["the rules include <" + name + "> (only game/rules/ and the standard library)"]
    return []


def check_layer_folders(root):
    """Each library's include folder links only the folders its layer may use."""
    path = os.path.join(root, "CMakeLists.txt")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    faults = []
    seen = set()
    for m in LAYER_FOLDER_CALL.finditer(text):
        name, folders = m.group(1), set(m.group(2).split())
        line = text.count("\n", 0, m.start()) + 1
        seen.add(name)
        allowed = LAYER_FOLDERS.get(name)
        if allowed is None:
            faults.append("CMakeLists.txt:%d: the include folder %s is not a layer the check knows" % (line, name))
            continue
        for extra in sorted(folders - allowed):
            faults.append("CMakeLists.txt:%d: the %s layer's include folder links %s" % (line, name, extra))
    for name in sorted(set(LAYER_FOLDERS) - seen) if seen else []:
        faults.append("CMakeLists.txt: no include folder for the %s layer" % name)
    return faults


def check_app_line(line):
    m = APP_INCLUDE.search(line)
    return ["includes from " + m.group(1) + "/"] if m else []


def source_files(folder):
    for dirpath, dirnames, filenames in os.walk(folder):
        dirnames.sort()
        for name in sorted(filenames):
            yield os.path.join(dirpath, name)


def check_tree(root):
    faults = []
    for part, check in (("engine", check_engine_line), ("game", check_game_line), ("game/rules", check_rules_line),
                        ("app", check_app_line)):
        for path in source_files(os.path.join(root, part)):
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    lines = f.read().split("\n")
            except OSError as e:
                faults.append("%s: unreadable: %s" % (path, e))
                continue
            # The path names things too (engine/backend/gl/TileMeshes.cpp).
            rel = os.path.relpath(path, root)
            if part == "engine":
                for what in check_engine_line(rel):
                    faults.append("%s: file name %s" % (rel, what))
            for n, line in enumerate(lines, 1):
                for what in check(line):
                    faults.append("%s:%d: %s" % (rel, n, what))
    return faults + check_layer_folders(root)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if not os.path.isdir(os.path.join(root, "engine")) or not os.path.isdir(os.path.join(root, "game")):
        print("%s: no engine/ and game/ folders here" % root)
        return 2
    faults = check_tree(root)
    for f in faults:
        print(f)
    if faults:
        print("%d layering fault(s): the engine names no game thing and includes nothing above it; "
              "the game includes no backend header and nothing of the app or the tools; the rules include "
              "only each other and the standard library; the app includes nothing of the tools; each "
              "library's include folder links only its layer's folders" % len(faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

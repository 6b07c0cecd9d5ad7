#!/usr/bin/env python3
"""Checks what may know what: the engine names no game thing and includes nothing of the game,
the app or the tools; the game includes no backend header and nothing of the app or the tools;
the game's rules (game/rules) include nothing but each other and the standard library; inside the
game, the shared headers include only the rules and each other, a folder's headers include only
the shared headers and the headers of its own folder and the folders below it (GAME_ORDER), and a
source file may in addition include the header of any manager the registry holds, and no file but
the registry keeps a manager or finds one in the scene; the app (the game's programs and scene)
includes nothing of the tools built on it; and each library's include folder in CMakeLists.txt
(eyelet_layer_folder) holds only the folders its layer may use.

Usage: check_layers.py [ROOT]   (ROOT: the source tree, by default this script's parent folder)
Prints one line per fault (file:line: what) and exits 1 when there is any.
       check_layers.py --figures [--order a,b,...] [ROOT]
Prints how game/'s folders include each other: the ordered pairs of folders with an include
between them, and the includes that run up against the order (by default GAME_ORDER), with those
that are a source file reaching a manager through the registry counted apart.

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

# Inside the game, the manager folders from the bottom up: a folder's headers include only the
# shared headers and its own folder's and lower folders' headers.
GAME_ORDER = ["expert", "board", "play", "shoes", "input", "flow"]
# The shared level: the files directly in game/, and the registry and the pooled components, which
# stay in their subsystem's folder.
SHARED_FILED = {"game/flow/Managers.h", "game/shoes/Shoes.h", "game/shoes/Slot.h", "game/shoes/Lace.h",
                "game/play/Shoebox.h"}
REGISTRY = "game/flow/Managers"
# The eight managers the registry holds; a source file anywhere in the game may include their
# headers, and reaches them through Managers::.
MANAGERS = {
    "SceneManager": "game/flow/SceneManager.h",
    "SoundManager": "game/flow/SoundManager.h",
    "CharacterManager": "game/input/CharacterManager.h",
    "CameraManager": "game/flow/CameraManager.h",
    "LevelManager": "game/board/LevelManager.h",
    "ThemeManager": "game/flow/ThemeManager.h",
    "ShoeManager": "game/play/ShoeManager.h",
    "LaceManager": "game/shoes/LaceManager.h",
}
GAME_HEADER_INCLUDE = re.compile(r'^\s*#\s*include\s*"(game/[^"]*)"')
_MANAGER = "(?:" + "|".join(MANAGERS) + ")"
# A manager found in the scene instead of through the registry.
MANAGER_SEARCH = re.compile(r"\b(?:Get|GetInChildren|FindObjectOfType)\s*<\s*(?:game::)?" + _MANAGER + r"\s*>")
# A manager kept: a field or variable of a manager's pointer or reference type, declared in a
# header, or static in a source file, or filled from anything but the registry.
MANAGER_KEPT_HEADER = re.compile(r"\b" + _MANAGER + r"\s*[*&]\s*\w+\s*(?:[;={]|$)")
MANAGER_KEPT_SOURCE = re.compile(r"(?:\bstatic\b[^;(]*\b" + _MANAGER + r"\s*[*&]\s*\w+\s*(?:[;={]|$)|\b" +
                                 _MANAGER + r"\s*[*&]\s*\w+\s*=(?!\s*\*?\s*(?:game::)?Managers::))")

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


def game_level(path):
    """Where a game file stands: "rules", "shared", a folder of GAME_ORDER, or None (not placed)."""
    parts = path.split("/")
    if len(parts) >= 2 and parts[1] == "rules":
        return "rules"
    if len(parts) == 2 or path in SHARED_FILED:
        return "shared"
    return parts[1] if parts[1] in GAME_ORDER else None


def check_game_order(rel, lines):
    """The order inside the game (not the rules), for the file rel (game/...)."""
    faults = []
    level = game_level(rel)
    header = rel.endswith(".h")
    registry = rel.startswith(REGISTRY + ".")
    if level is None:
        return ["%s: game/%s/ is not in the game's order (GAME_ORDER in scripts/check_layers.py)" %
                (rel, rel.split("/")[1])]
    rank = GAME_ORDER.index(level) if level in GAME_ORDER else -1
    for n, line in enumerate(lines, 1):
        m = GAME_HEADER_INCLUDE.search(line)
        if m:
            target = m.group(1)
            to = game_level(target)
            if to in ("rules", "shared"):
                pass
            elif to is None:
                faults.append("%s:%d: includes %s, of a folder not in the game's order" % (rel, n, target))
            elif level == "shared" and header:
                faults.append("%s:%d: the shared header includes %s (shared headers include only the rules and "
                              "each other)" % (rel, n, target))
            elif to is not None and GAME_ORDER.index(to) <= rank:
                pass
            elif not header and target in MANAGERS.values():
                pass  # a manager, reached through the registry
            elif header:
                faults.append("%s:%d: the header includes %s, of %s/ above %s/ (a header includes only the shared "
                              "headers and its own or lower folders' headers)" % (rel, n, target, to, level))
            else:
                faults.append("%s:%d: includes %s, of %s/ above %s (a source file reaches a folder above only "
                              "through the registry's managers)" % (rel, n, target, to,
                                                                     "the shared level" if level == "shared" else
                                                                     level + "/"))
        if registry:
            continue
        if MANAGER_SEARCH.search(line):
            faults.append("%s:%d: finds a manager in the scene (only the registry, Managers, does)" % (rel, n))
        elif (MANAGER_KEPT_HEADER if header else MANAGER_KEPT_SOURCE).search(line):
            faults.append("%s:%d: keeps a manager of its own (the game reaches them through Managers::)" % (rel, n))
    return faults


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
    # The build compiles each game header seeing only what its level may include: its order and
    # its shared level must be this check's.
    for var, ours in (("EYELET_GAME_ORDER", GAME_ORDER), ("EYELET_SHARED_FILED", sorted(SHARED_FILED))):
        sets = list(re.finditer(r"^\s*set\(\s*%s\b([^)]*)\)" % var, text, re.MULTILINE))
        if not sets and seen:
            faults.append("CMakeLists.txt: no %s (the game's order for its headers)" % var)
        for m in sets:
            theirs = m.group(1).split()
            if var == "EYELET_SHARED_FILED":
                theirs = sorted(theirs)
            if theirs != list(ours):
                line = text.count("\n", 0, m.start()) + 1
                faults.append("CMakeLists.txt:%d: %s is %s, the layering check's is %s" %
                              (line, var, " ".join(theirs), " ".join(ours)))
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
            if part == "game" and not rel.startswith("game/rules/") and rel.endswith((".h", ".cpp")):
                faults.extend(check_game_order(rel.replace(os.sep, "/"), lines))
    return faults + check_layer_folders(root)


def figures(root, order):
    """How game/'s folders include each other, against an order (bottom first)."""
    rank = {f: i for i, f in enumerate(order)}
    pairs = set()
    up = []
    for path in source_files(os.path.join(root, "game")):
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        parts = rel.split("/")
        if len(parts) < 3 or parts[1] not in rank:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = GAME_HEADER_INCLUDE.search(line)
                if not m:
                    continue
                target = m.group(1).split("/")
                if len(target) < 3 or target[1] not in rank or target[1] == parts[1]:
                    continue
                pairs.add((parts[1], target[1]))
                if rank[target[1]] > rank[parts[1]]:
                    up.append((rel, m.group(1)))
    shared = [u for u in up if game_level(u[1]) == "shared"]
    through = [u for u in up if u not in shared and not u[0].endswith(".h") and u[1] in MANAGERS.values()]
    rest = sorted(set(up) - set(shared) - set(through))
    up_pairs = {(a.split("/")[1], b.split("/")[1]) for a, b in up}
    lines = ["order (bottom first): " + " < ".join(order),
             "ordered pairs of folders with an include between them: %d of %d" % (len(pairs),
                                                                                    len(order) * (len(order) - 1)),
             "includes up against the order: %d (in %d pairs of folders)" % (len(up), len(up_pairs)),
             "  of a shared header filed in a folder (the registry, the pooled components): %d" % len(shared),
             "  a source file including a registry manager's header: %d" % len(through),
             "  the rest, against the order: %d" % len(rest)]
    for rel, target in rest:
        lines.append("    %s -> %s" % (rel, target))
    return lines


def main(argv):
    args = argv[1:]
    want_figures = "--figures" in args
    order = GAME_ORDER
    if want_figures:
        args.remove("--figures")
    if "--order" in args:
        i = args.index("--order")
        order = args[i + 1].split(",")
        del args[i:i + 2]
    root = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if not os.path.isdir(os.path.join(root, "engine")) or not os.path.isdir(os.path.join(root, "game")):
        print("%s: no engine/ and game/ folders here" % root)
        return 2
    if want_figures:
        print("\n".join(figures(root, order)))
        return 0
    faults = check_tree(root)
    for f in faults:
        print(f)
    if faults:
        print("%d layering fault(s): the engine names no game thing and includes nothing above it; "
              "the game includes no backend header and nothing of the app or the tools; the rules include "
              "only each other and the standard library; inside the game a header includes only the shared "
              "headers and its own or lower folders', a source file also the registry's managers, and only "
              "the registry keeps or finds a manager; the app includes nothing of the tools; each "
              "library's include folder links only its layer's folders" % len(faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

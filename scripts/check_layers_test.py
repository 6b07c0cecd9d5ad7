#!/usr/bin/env python3
"""The layering check on small trees of its own: a clean tree passes, and each kind of fault, put
in alone, fails it with a message that names the file, the line and the fault."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

CLEAN = {
    "engine/Physics.cpp": "// Ray casts against oriented cuboid colliders.\n"
                          "#include \"engine/Physics.h\"\n"
                          "void F(int& a, int& b) { std::swap(a, b); events.swap(queue); }\n"
                          "Vec3 placement; float percentile, keyboard; volatile int handle;\n",
    "engine/backend/gl/Window.cpp": "void Window::SwapBuffers() { glfwSwapBuffers(w); glfwSwapInterval(1); }\n",
    "engine/backend/gl/Font.cpp": "stbtt_GetCodepointBox(&info, 'H', &a, &b, &c, &d);\n",
    "game/play/ShoeManager.cpp": "#include \"engine/Engine.h\"\n#include \"game/play/ShoeManager.h\"\n"
                                 "// The shoes go into their box.\n",
    "app/main_native.cpp": "#include \"app/Game.h\"\n#include \"engine/backend/gl/Window.h\"\n"
                           "// eyelet: the shoes in a window, drawn by engine/backend/gl.\n",
    "game/rules/Merge.cpp": "#include \"game/rules/Merge.h\"\n#include <algorithm>\n// the shoes' laces\n",
    # The order inside the game: the shared level (game/'s own files, the registry, the pooled
    # components), then the folders from the bottom up: expert, board, play, shoes, input, flow.
    "game/Booster.h": "#pragma once\n#include \"game/rules/Boosters.h\"\n",
    "game/Daily.cpp": "#include \"game/Daily.h\"\n#include \"game/board/LevelManager.h\"\n"
                      "#include \"game/play/Shoebox.h\"\n",
    "game/flow/Managers.h": "#pragma once\nclass LevelManager;\nclass ShoeManager;\n"
                            "struct Managers { static inline LevelManager* levelManager = nullptr; };\n",
    "game/flow/Managers.cpp": "#include \"game/flow/Managers.h\"\n#include \"game/board/LevelManager.h\"\n"
                              "void Find() { Managers::levelManager = o->Get<LevelManager>(); }\n",
    "game/board/LevelManager.h": "#pragma once\n#include \"game/Booster.h\"\n#include \"game/board/LevelImage.h\"\n"
                                 "#include \"game/shoes/Shoes.h\"\nclass SceneManager;\n"
                                 "void Hand(SceneManager* scm, ShoeManager& sm);\n",
    "game/board/LevelManager.cpp": "#include \"game/board/LevelManager.h\"\n#include \"game/expert/Search.h\"\n"
                                   "#include \"game/flow/SceneManager.h\"\n#include \"game/play/ShoeManager.h\"\n"
                                   "void F() { SceneManager* scm = Managers::sceneManager; scm->Go(); }\n",
    "game/play/ShoeManager.h": "#pragma once\n#include \"game/shoes/Lace.h\"\n#include \"game/rules/Deal.h\"\n",
    "game/play/Tips.h": "#pragma once\n#include \"game/CellView.h\"\n",
    "game/play/Tips.cpp": "#include \"game/play/Tips.h\"\n#include \"game/input/CharacterManager.h\"\n",
    "game/shoes/Shoes_Motion.cpp": "#include \"game/shoes/Shoes.h\"\n#include \"game/play/RulesReplay.h\"\n"
                                   "#include \"game/flow/SoundManager.h\"\n"
                                   "const ShoeManager* sm = Managers::shoeManager;\n"
                                   "SceneManager& scm = *game::Managers::sceneManager;\n"
                                   "static LevelManager* Level() { return Managers::levelManager; }\n",
    "CMakeLists.txt": "eyelet_layer_folder(engine engine)\neyelet_layer_folder(rules game/rules)\n"
                      "eyelet_layer_folder(game engine game)\neyelet_layer_folder(app engine game app)\n"
                      "eyelet_layer_folder(look engine app)\n"
                      "set(EYELET_GAME_ORDER expert board play shoes input flow)\n"
                      "set(EYELET_SHARED_FILED game/flow/Managers.h game/shoes/Shoes.h game/shoes/Slot.h\n"
                      "    game/shoes/Lace.h game/play/Shoebox.h)\n",
}


def run(tree, *options):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in tree.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        p = subprocess.run([sys.executable, CHECKER, *options, root], capture_output=True, text=True)
        return p.returncode, p.stdout + p.stderr


class LayeringCheck(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        code, out = run(CLEAN)
        self.assertEqual(code, 0, out)
        self.assertEqual(out, "")

    def test_each_fault_alone_fails_with_its_place_and_reason(self):
        cases = [
            # (file, line put at its end, what the message must say)
            ("engine/backend/gl/GlRenderer.cpp", 'if (r.mesh == "shoeboxLid") lid();', 'names the game\'s "shoe"'),
            ("engine/backend/gl/GlRenderer.cpp", "int Shoebox;", 'names the game\'s "shoe"'),
            ("engine/backend/gl/GlRenderer.cpp", "// shoes fly", 'names the game\'s "shoe"'),
            ("engine/backend/gl/GlRenderer.cpp", "bool lockedTile;", 'names the game\'s "tile"'),
            ("engine/backend/gl/GlRenderer.cpp", 'ColorIdFromName(name, "laceFinished");', 'names the game\'s "lace"'),
            ("engine/backend/gl/GlRenderer.cpp", 'mark = Id("box3");', 'names the game\'s "box"'),
            ("engine/backend/gl/GlRenderer.cpp", 'if (m->name == "boxRainbow")', 'names the game\'s "rainbow"'),
            ("engine/backend/gl/GlRenderer.cpp", 'GetInt("ColorBlind")', 'names the game\'s "colorblind"'),
            ("engine/backend/gl/Shaders.cpp", "// colour-blind motifs", 'names the game\'s "colour-blind"'),
            ("engine/Physics.cpp", '{"Shoes", 8}, {"Board", 10}', 'names the game\'s "board"'),
            ("engine/Scene.cpp", "int COIN_COUNT;", 'names the game\'s "coin"'),
            ("engine/Scene.cpp", "void SwapBoosters();", 'names the game\'s "booster"'),
            ("engine/Scene.cpp", "float dockStand;", 'names the game\'s "dock"'),
            ("engine/Scene.cpp", "// every level image", 'names the game\'s "level"'),
            ("engine/Scene.cpp", "// one swap of two cells", 'names the game\'s "swap"'),
            ("engine/backend/core/FilePrefs.cpp", 'dir = base + "/eyelet";', 'names the game\'s "eyelet"'),
            ("engine/Scene.cpp", '#include "game/play/ShoeManager.h"', "includes from game/"),
            ("engine/Scene.cpp", '#include "app/Game.h"', "includes from app/"),
            ("engine/Scene.cpp", '#include "tools/SimScript.h"', "includes from tools/"),
            ("game/play/ShoeManager.cpp", '#include "engine/backend/gl/GlRenderer.h"',
             "includes the backend header engine/backend/"),
            ("game/play/ShoeManager.cpp", "#include <GLFW/glfw3.h>", "includes the backend header GLFW/"),
            ("game/play/ShoeManager.cpp", "#include <GLES3/gl3.h>", "includes the backend header GLES3/"),
            ("game/play/ShoeManager.cpp", "#include <AL/al.h>", "includes the backend header AL/"),
            ("game/play/ShoeManager.cpp", '#include "app/Driver.h"', "includes from app/"),
            ("game/CellView.cpp", '#include "tools/bot/Board.h"', "includes from tools/"),
            ("game/rules/Merge.cpp", '#include "engine/Engine.h"',
             "the rules include engine/Engine.h (only game/rules/ and the standard library)"),
            ("game/rules/Merge.cpp", '#include "game/play/ShoeManager.h"',
             "the rules include game/play/ShoeManager.h (only game/rules/ and the standard library)"),
            ("game/rules/Merge.cpp", "#include <GLES3/gl3.h>",
             "the rules include <GLES3/gl3.h> (only game/rules/ and the standard library)"),
            ("CMakeLists.txt", "eyelet_layer_folder(game engine game app)", "the game layer's include folder links app"),
            ("CMakeLists.txt", "eyelet_layer_folder(rules game/rules engine)",
             "the rules layer's include folder links engine"),
            # Inside the game: headers stay at or below their folder, sources reach up only to the
            # registry's managers, and only the registry keeps or finds a manager.
            ("game/board/LevelManager.h", '#include "game/flow/SceneManager.h"',
             "the header includes game/flow/SceneManager.h, of flow/ above board/"),
            ("game/play/Tips.h", '#include "game/shoes/Shoes_Internal.h"',
             "the header includes game/shoes/Shoes_Internal.h, of shoes/ above play/"),
            ("game/Booster.h", '#include "game/board/LevelManager.h"',
             "the shared header includes game/board/LevelManager.h"),
            ("game/flow/Managers.h", '#include "game/board/LevelManager.h"',
             "the shared header includes game/board/LevelManager.h"),
            ("game/board/LevelManager.cpp", '#include "game/play/Tips.h"',
             "includes game/play/Tips.h, of play/ above board/"),
            ("game/play/Tips.cpp", '#include "game/input/KeyCursor.h"',
             "includes game/input/KeyCursor.h, of input/ above play/"),
            ("game/Daily.cpp", '#include "game/play/Tips.h"',
             "includes game/play/Tips.h, of play/ above the shared level"),
            ("game/shoes/Shoes_Motion.cpp", 'auto* lm = GetScene().Find("levelManager")->Get<LevelManager>();',
             "finds a manager in the scene"),
            ("game/shoes/Shoes_Motion.cpp", "LaceManager* lm = obj->GetInChildren<game::LaceManager>();",
             "finds a manager in the scene"),
            ("game/play/Tips.h", "    ShoeManager* owner = nullptr;", "keeps a manager of its own"),
            ("game/play/Tips.h", "    LevelManager& level;", "keeps a manager of its own"),
            ("game/play/Tips.cpp", "static LevelManager* cached;", "keeps a manager of its own"),
            ("game/play/Tips.cpp", "LevelManager* lm = cachedLevel;", "keeps a manager of its own"),
            ("CMakeLists.txt", "set(EYELET_GAME_ORDER board expert play shoes input flow)",
             "EYELET_GAME_ORDER is board expert play shoes input flow, the layering check's is "
             "expert board play shoes input flow"),
            ("CMakeLists.txt", "set(EYELET_SHARED_FILED game/flow/Managers.h game/flow/SceneManager.h)",
             "EYELET_SHARED_FILED is game/flow/Managers.h game/flow/SceneManager.h, the layering check's is"),
            ("app/main_native.cpp", '#include "tools/SimScript.h"', "includes from tools/"),
            ("app/look/GameLook.cpp", '#include "tools/bot/Board.h"', "includes from tools/"),
        ]
        for rel, line, reason in cases:
            with self.subTest(line=line):
                tree = dict(CLEAN)
                tree[rel] = tree.get(rel, "") + line + "\n"
                code, out = run(tree)
                self.assertEqual(code, 1, out)
                lineno = tree[rel].count("\n")
                self.assertIn("%s:%d: %s" % (rel, lineno, reason), out)

    def test_a_game_folder_outside_the_order_fails(self):
        tree = dict(CLEAN)
        tree["game/sound/Voice.cpp"] = "#include \"game/sound/Voice.h\"\n"
        tree["game/board/LevelManager.cpp"] += "#include \"game/sound/Voice.h\"\n"
        code, out = run(tree)
        self.assertEqual(code, 1, out)
        self.assertIn("game/sound/Voice.cpp: game/sound/ is not in the game's order", out)
        self.assertIn("game/board/LevelManager.cpp:6: includes game/sound/Voice.h, of a folder not in the game's order",
                      out)

    def test_the_figures_count_includes_up_against_an_order(self):
        # Against shoes < board < play, with Shoes_Motion.cpp reaching LevelManager too: five of the
        # six pairs include each other (only play's files never reach the board); three includes run
        # up: LevelManager.cpp and Shoes_Motion.cpp reach a manager through the registry, and
        # Shoes_Motion.cpp includes play's RulesReplay.h.
        tree = dict(CLEAN)
        tree["game/shoes/Shoes_Motion.cpp"] += '#include "game/board/LevelManager.h"\n'
        code, out = run(tree, "--figures", "--order", "shoes,board,play")
        self.assertEqual(code, 0, out)
        self.assertIn("ordered pairs of folders with an include between them: 5 of 6", out)
        self.assertIn("includes up against the order: 3 (in 3 pairs of folders)", out)
        self.assertIn("a source file including a registry manager's header: 2", out)
        self.assertIn("the rest, against the order: 1\n    game/shoes/Shoes_Motion.cpp -> game/play/RulesReplay.h", out)

    def test_a_file_named_for_the_game_fails(self):
        tree = dict(CLEAN)
        tree["engine/backend/gl/TileMeshes.h"] = "#pragma once\n"
        code, out = run(tree)
        self.assertEqual(code, 1, out)
        self.assertIn("engine/backend/gl/TileMeshes.h: file name", out)


if __name__ == "__main__":
    unittest.main()

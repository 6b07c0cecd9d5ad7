// eyelet-sim: builds the real scene with null backends and plays a script of pointer actions.
#include "tools/SimScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "app/SharedLink.h"
#include "engine/backend/core/FilePrefs.h"
#include "game/CellView.h"
#include "game/Daily.h"
#include "game/board/LevelManager.h"
#include "game/flow/CameraManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/shoes/Lace.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"
#include "tools/HintBench.h"

namespace tools {

using engine::Json;

namespace {

// Starting from Json::Array keeps an empty vector a list in the dump.
Json Numbers(const std::vector<int>& v) {
    Json l = Json::Array();
    for (const int x : v) l.PushBack(x);
    return l;
}

// The shoe must not be null. Colours keep the order of the shoe's own lace list, so two dumps
// differ if the same laces are ordered differently.
Json LacesOf(const game::Shoes* s) {
    Json l = Json::Array();
    for (const auto* lace : s->laces) l.PushBack(lace->colorID);
    return l;
}

// Used for shoes on the board and for finished ones. The shoe must not be null; DumpState writes
// an empty cell itself.
Json ShoeJson(const game::Shoes* s) {
    Json j;
    j["laces"] = LacesOf(s);
    j["finished"] = s->finished;
    j["colorID"] = s->colorID;
    return j;
}

// Friendly names of the controls, mapped to their object names.
std::string ControlName(const std::string& n) {
    // A booster's button is named by its number.
    for (size_t b = 0; b < game::kBoosters.size(); ++b)
        if (n == game::kBoosters[b].name) return std::to_string(b);
    // Booster names are tried before this table, so a booster's name would win over an equal entry
    // here. Two names may lead to one object, as play and next do.
    static const std::map<std::string, std::string> names = {{"cancel", "btnCancelBooster"},
                                                             {"settings", "btnSettings"},
                                                             {"restart", "btnRestart"},
                                                             {"confirm", "btnConfirmRestart"},
                                                             {"keep", "btnCancelRestart"},
                                                             {"sound", "btnSound"},
                                                             {"haptics", "btnHaptic"},
                                                             {"colorblind", "btnColorBlind"},
                                                             {"play", "btnPlay"},
                                                             {"next", "btnPlay"},
                                                             {"tl", "cornerTL"},
                                                             {"tr", "cornerTR"},
                                                             {"br", "cornerBR"},
                                                             {"bl", "cornerBL"},
                                                             {"unlockok", "btnCloseUnlock"},
                                                             {"field", "inputField"}};
    // A name that is not in the table is passed on unchanged, so a script can also give an
    // object's own name, such as btnShare.
    auto it = names.find(n);
    return it == names.end() ? n : it->second;
}

// Reads where a pointer command acts: "cell 5", "dock 2", or a plain point such as "640 360". On
// failure it returns false with the reason in error, and p may be half written, so the caller must
// not use it then.
bool ParseTarget(app::Driver& d, std::istringstream& in, engine::Vec2& p, std::string* error) {
    std::string a;
    in >> a;
    if (a == "cell" || a == "dock") {
        int k = -1;
        if (!(in >> k)) {
            *error = "expected a number after " + a;
            return false;
        }
        // The driver turns the number into a point on the screen, so a script with cells and docks
        // does not depend on the screen size.
        p = a == "cell" ? d.CellPoint(k) : d.DockPoint(k);
        return true;
    }
    // stof throws when the word is not a number or is missing, and that has to become a script
    // error instead of ending the program.
    try {
        p.x = std::stof(a);
    } catch (...) {
        *error = "expected X Y, cell N or dock N";
        return false;
    }
    if (!(in >> p.y)) {
        *error = "expected X Y";
        return false;
    }
    return true;
}

}  // namespace

// Gathers the game's static state, the managers' objects and the driver's records into one object.
// The level and shoe managers are used without a null check, so the driver must have been built
// with Ok() true. ReducedMotionTest compares whole dumps of the same replay, so a value that
// varies between equal runs, such as a wall clock time, must not be added.
Json DumpState(app::Driver& d) {
    using game::LevelManager;
    using game::ShoeManager;
    Json j;
    j["gameState"] = game::SceneManager::gameState;
    j["session"] = game::SceneManager::session;
    j["frame"] = d.Engine().frameCount;
    j["time"] = d.Engine().time;
    j["currentLevel"] = LevelManager::currentLevel;
    j["attempt"] = LevelManager::attempt;
    j["width"] = LevelManager::width;
    j["height"] = LevelManager::height;
    j["tileCount"] = LevelManager::tileCount;
    j["availableTileCount"] = LevelManager::availableTileCount;
    j["disabledTiles"] = Numbers(LevelManager::disabledTiles);
    Json cells = Json::Array();
    // A locked cell is written as an object with its count, for example {"locked": 3}, while the
    // other kinds are written as a plain name. A reader has to expect both forms in the list.
    for (int i = 0; i < game::CellCount(); ++i) {
        const game::CellView c = game::ViewCell(i);
        if (c.kind == game::CellKind::Locked)
            cells.PushBack(Json::Object({{"locked", c.lockCount}}));
        else
            cells.PushBack(game::CellKindName(c.kind));
    }
    j["cells"] = cells;
    auto* lm = game::Managers::levelManager;
    j["coin"] = LevelManager::coin;
    // The text objects may be null, and then an empty text is written so that the key is still
    // there.
    j["coinText"] = lm->coinText ? lm->coinText->text : "";
    j["levelText"] = lm->levelText ? lm->levelText->text : "";
    j["progressText"] = lm->progressText ? lm->progressText->text : "";
    j["totalGoalCount"] = LevelManager::totalGoalCount;
    j["totalGoalFinished"] = LevelManager::totalGoalFinished;
    j["finished"] = LevelManager::finished;
    j["availableColorIDs_ForShoeboxes"] = Numbers(ShoeManager::availableColorIDs_ForShoeboxes);
    Json prefs = Json::Object();
    for (const auto& [k, v] : d.Engine().prefs->All()) prefs[k] = v;
    j["prefs"] = prefs;
    Json active = Json::Array();
    // An empty cell is written as an empty Json value and not left out, so that an entry's place
    // in the list remains its cell's number.
    for (const auto* s : ShoeManager::activeShoes) active.PushBack(s ? ShoeJson(s) : Json());
    j["activeShoes"] = active;
    Json dock = Json::Array();
    for (const auto* s : ShoeManager::dockShoes) {
        Json ds;
        // The slot is written with each shoe, so a reader need not take it from the shoe's place
        // in the list.
        ds["dockIndex"] = s->dockIndex;
        ds["laces"] = LacesOf(s);
        // A shoe without a collider counts as not pickable, the same as one whose collider is
        // switched off.
        ds["pickable"] = s->collider && s->collider->enabled;
        dock.PushBack(ds);
    }
    j["dockShoes"] = dock;
    j["shoesInDock"] = ShoeManager::shoesInDock;
    j["shoesOnBoard"] = ShoeManager::shoesOnBoard;
    j["landedShoeCount"] = ShoeManager::landedShoeCount;
    Json boxes = Json::Array();
    for (const auto* b : game::Managers::shoeManager->shoeboxes) {
        Json bj;
        bj["colorID"] = b->colorID;
        bj["ready"] = b->ready;
        boxes.PushBack(bj);
    }
    j["shoeboxes"] = boxes;
    Json fin = Json::Array();
    for (const auto* s : ShoeManager::finishedShoes) fin.PushBack(ShoeJson(s));
    j["finishedShoes"] = fin;
    j["movingLaceCount"] = game::LaceManager::movingLaceCount;
    j["isAlive"] = game::CharacterManager::isAlive;
    j["canTouch"] = game::CharacterManager::canTouch;
    j["boosterCounts"] = Numbers(LevelManager::boosterCounts);
    j["activatingBoosterIndex"] = LevelManager::activatingBoosterIndex;
    j["swapIndex0"] = LevelManager::swapIndex0;
    j["swapIndex1"] = LevelManager::swapIndex1;
    j["settingsShown"] = LevelManager::settingsShown;
    j["soundOff"] = game::SoundManager::soundOff;
    j["hapticOff"] = game::SceneManager::hapticOff;
    auto* cam = game::Managers::cameraManager;
    // Either the manager or its camera may be null, and 0 is written then. The material below is
    // handled the same way.
    j["fieldOfView"] = cam && cam->camera ? cam->camera->fieldOfView : 0.0f;
    j["_Intensity"] = cam && cam->grayScaleMat ? cam->grayScaleMat->GetFloat("_Intensity") : 0.0f;
    Json events = Json::Array();
    // Reading the events does not clear them, so one already shown in an earlier dump can appear
    // again in a later one.
    for (const auto& e : d.Analytics().events) {
        Json ej;
        ej["name"] = e.name;
        Json args = Json::Object();
        for (const auto& [k, v] : e.args) args[k] = v;
        ej["args"] = args;
        events.PushBack(ej);
    }
    j["events"] = events;
    return j;
}

// Plays the script one line at a time and stops at the first line it can't carry out. The lines
// before it have then already been played and their dumps written to out, so a false result does
// not mean that nothing happened. The error pointer is written without a check and must not be
// null.
bool RunScript(app::Driver& d, std::istream& script, std::ostream& out, std::string* error) {
    std::string line;
    int lineNo = 0;
    while (std::getline(script, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the script file.
        ++lineNo;
        // The cut is made wherever the sign stands, before the command is known. "type #5"
        // therefore types nothing, and text containing this sign can't be typed by a script.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string cmd;
        if (!(in >> cmd)) continue;
        std::string why;
        // Returns false so that a command can set its message, with the line number, and end the
        // script in one statement.
        auto fail = [&](const std::string& w) {
            *error = "line " + std::to_string(lineNo) + ": " + w;
            return false;
        };
        if (cmd == "wait") {
            std::string amount;
            in >> amount;
            // The shortest valid amount is one digit and its unit, such as 5f.
            if (amount.size() < 2) return fail("wait needs a count like 30f or 1.5s");
            const char unit = amount.back();
            double v = 0;
            try {
                // Everything but the last character is the number: 1.5s gives 1.5 and the unit s.
                // stod throws on text and on numbers too large for a double, such as 1e999.
                v = std::stod(amount.substr(0, amount.size() - 1));
            } catch (...) {
                return fail("wait needs a count like 30f or 1.5s");
            }
            if (unit != 'f' && unit != 's') return fail("wait unit must be f (frames) or s (seconds)");
            // NaN and infinity parse as numbers; neither is a count. A day of game time is more
            // than any script needs, and keeps the frame count an int.
            constexpr double kDay = 24 * 60 * 60;
            // Frames are turned into seconds so that one limit serves both units: at 60 frames a
            // second, 90f is 1.5 seconds.
            const double seconds = unit == 'f' ? v * static_cast<double>(d.Dt()) : v;
            // Finiteness has to be tested as well as the sign, because every comparison with NaN
            // is false and it would pass both this sign test and the limit below.
            if (!std::isfinite(v) || v < 0) return fail("wait needs a count of 0 or more, like 30f or 1.5s");
            // The second test matters for a very small step. With a --dt of 0.00001, 3000000000
            // frames are only 30000 seconds, well within a day, but more than an int holds, and
            // the cast below would be undefined.
            if (seconds > kDay || v > std::numeric_limits<int>::max())
                return fail("wait of " + amount + " is beyond a day of game time");
            if (unit == 'f')
                d.Step(static_cast<int>(v));
            else
                d.StepSeconds(static_cast<float>(v));
        } else if (cmd == "press" || cmd == "move" || cmd == "release" || cmd == "tap") {
            // Each of these commands is one pointer action, so a gesture can be spread over
            // several lines with waits between its press, moves and release.
            engine::Vec2 p;
            if (!ParseTarget(d, in, p, &why)) return fail(why);
            if (cmd == "press")
                d.Press(p);
            else if (cmd == "move")
                d.Move(p);
            else if (cmd == "release")
                d.Release(p);
            else
                d.Tap(p);
        } else if (cmd == "drag") {
            std::string kind, to;
            int from = -1, cell = -1;
            // The third word must be cell, since a drag ends only on a cell. "drag dock 2 to 5"
            // reads all four values but is refused for its "to".
            if (!(in >> kind >> from >> to >> cell) || (kind != "dock" && kind != "cell") || to != "cell")
                return fail("drag needs: drag dock K cell N, or drag cell M cell N");
            const engine::Vec2 start = kind == "dock" ? d.DockPoint(from) : d.CellPoint(from);
            d.DragTo(start, cell);
        } else if (cmd == "button") {
            std::string name;
            in >> name;
            if (!d.PressButton(ControlName(name))) return fail("no visible control named " + name);
        } else if (cmd == "key") {
            // One or more keys, all pressed before one frame: key up, key 2 enter, key shift-tab.
            static const std::pair<const char*, engine::Key> kKeys[] = {
                {"left", engine::Key::Left},   {"right", engine::Key::Right},    {"up", engine::Key::Up},
                {"down", engine::Key::Down},   {"enter", engine::Key::Activate}, {"space", engine::Key::Activate},
                {"escape", engine::Key::Back}, {"tab", engine::Key::Next},       {"shift-tab", engine::Key::Previous},
                {"1", engine::Key::Digit1},    {"2", engine::Key::Digit2},       {"3", engine::Key::Digit3}};
            // The whole line is read before any key is sent, so an unknown name later in the line
            // means that none of them is pressed. "key 2 enter" is sent as Digit2 and Activate in
            // one call.
            std::vector<engine::Key> keys;
            for (std::string name; in >> name;) {
                const auto it =
                    std::find_if(std::begin(kKeys), std::end(kKeys), [&](const auto& k) { return name == k.first; });
                if (it == std::end(kKeys)) return fail("unknown key " + name);
                keys.push_back(it->second);
            }
            if (keys.empty())
                return fail("key needs a key: left, right, up, down, enter, space, escape, tab, shift-tab, 1, 2 or 3");
            d.Keys(std::move(keys));
        } else if (cmd == "type") {
            // Takes the rest of the line as one text, not word by word. Only the spaces in front
            // are dropped, so "type   ab c" gives "ab c" with its inner space kept.
            std::string rest;
            std::getline(in, rest);
            const auto b = rest.find_first_not_of(' ');
            d.Type(b == std::string::npos ? "" : rest.substr(b));
        } else if (cmd == "daily") {
            // As the daily's button does, from whatever screen the game shows.
            game::CharacterManager::isAlive = false;
            game::Daily::Open();
            // The daily has to be opened before the scene is loaded, the order ReplayPlaybackTest
            // uses too.
            game::Managers::sceneManager->LoadScene();
            // Just one frame is run here, so a script that needs the level in play should follow
            // this command with a wait of its own.
            d.Step();
        } else if (cmd == "dump") {
            // Each dump must stay on a single line, because the tests split the output with
            // getline and parse every line by itself.
            out << DumpState(d).Dump(-1, true) << "\n";
        } else {
            return fail("unknown command " + cmd);
        }
    }
    return true;
}

// Returns 0 on success, 2 for a bad option, and 1 when the game can't be built, the script can't
// be read or a line of it fails. Dumps go to standard output and messages to standard error, so
// the output can be parsed without filtering. An option given twice keeps its last value, except
// that --pref adds up over different keys.
int SimMain(int argc, char** argv) {
    app::Driver::Options o;
    std::string scriptFile, link;
    int benchHint = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i past the value it returns, so that the loop does not take the value for an
        // option. At the end of the arguments it returns an empty string instead of reading beyond
        // argv.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--seed") {
            o.game.seed = std::strtoull(next().c_str(), nullptr, 10);
        } else if (a == "--screen") {
            const std::string s = next();
            const auto x = s.find('x');
            if (x == std::string::npos) {
                std::cerr << "eyelet-sim: --screen wants WIDTHxHEIGHT\n";
                return 2;
            }
            // For 1170x2532 the x is at index 4, so the width is read from "1170" and the height
            // from "2532".
            o.game.screenWidth = std::atoi(s.substr(0, x).c_str());
            o.game.screenHeight = std::atoi(s.substr(x + 1).c_str());
            // atoi gives 0 for text that is not a number, so the lower bound refuses that as well
            // as tiny screens.
            if (o.game.screenWidth < 16 || o.game.screenHeight < 16 || o.game.screenWidth > 16384 ||
                o.game.screenHeight > 16384) {
                std::cerr << "eyelet-sim: screen size out of range\n";
                return 2;
            }
        } else if (a == "--dt") {
            o.dt = std::strtof(next().c_str(), nullptr);
            // Written as the negation of the valid range so that NaN, for which both comparisons
            // are false, is refused too.
            if (!(o.dt > 0 && o.dt < 1)) {
                std::cerr << "eyelet-sim: --dt must be between 0 and 1 second\n";
                return 2;
            }
        } else if (a == "--pref") {
            const std::string kv = next();
            const auto eq = kv.find('=');
            int value = 0;
            // The missing sign is tested first, since the other two checks cut the text at eq. For
            // CurrentLevel=23, eq is 12, which leaves the key CurrentLevel and the value 23.
            if (eq == std::string::npos || !engine::backend::ValidPrefKey(kv.substr(0, eq)) ||
                !engine::backend::ParsePrefValue(kv.substr(eq + 1), value)) {
                std::cerr << "eyelet-sim: --pref wants Key=Value with a whole number in int's range\n";
                return 2;
            }
            o.prefs[kv.substr(0, eq)] = value;
        } else if (a == "--assets") {
            o.game.assetsDir = next();
        } else if (a == "--script") {
            scriptFile = next();
        } else if (a == "--bench-hint") {
            benchHint = std::atoi(next().c_str());
            // The lower bound also catches text that is not a number, which atoi turns into 0. It
            // keeps benchHint above 0, the value that means no benchmark below.
            if (benchHint < 1 || benchHint > 100000) {
                std::cerr << "eyelet-sim: --bench-hint wants a number of positions (1 to 100000)\n";
                return 2;
            }
        } else if (a == "--link") {
            link = next();
        } else if (a == "-h" || a == "--help") {
            std::cout << "usage: eyelet-sim [--seed N] [--screen WxH] [--dt S] [--pref Key=Value]... [--assets DIR] "
                         "[--script FILE] [--link '#r=...'] [--bench-hint N]\n(the script is read from standard input "
                         "without --script; "
                         "see docs/sim.md)\n";
            return 0;
        } else {
            std::cerr << "eyelet-sim: unknown option " << a << "\n";
            return 2;
        }
    }
    // The benchmark runs before a driver is built here, because HintBench builds one for each
    // level from these options. Any script or link given with it is not used.
    if (benchHint > 0) return HintBench(o, benchHint);
    app::Driver d(o);
    // Must come before anything that touches the game, since the link, the script and DumpState
    // all need a scene that was built.
    if (!d.Ok()) {
        std::cerr << "eyelet-sim: " << d.Error() << "\n";
        return 1;
    }
    // A shared link's win is played back from the first level start, as the page plays it.
    // (Its saves are held in memory anyway; the first start's writes go there too.)
    if (const std::string line = app::PrepareSharedLink(d.Engine(), link); !line.empty())
        std::cerr << "eyelet-sim: " << line << "\n";
    // Called after the link is prepared and before the script's first line is played. A message
    // from the preparation is only printed, and the run goes on.
    app::StartSharedLink();
    std::string error;
    bool ok;
    if (!scriptFile.empty()) {
        std::ifstream f(scriptFile);
        if (!f) {
            std::cerr << "eyelet-sim: cannot read " << scriptFile << "\n";
            return 1;
        }
        ok = RunScript(d, f, std::cout, &error);
    } else {
        ok = RunScript(d, std::cin, std::cout, &error);
    }
    // On a failed script the closing dump is left out, so standard output then ends with the last
    // dump the script itself asked for.
    if (!ok) {
        std::cerr << "eyelet-sim: " << error << "\n";
        return 1;
    }
    // The final state is printed after every script that succeeds, so even one without a dump
    // command gives a line of output. A script that ends in dump shows that state twice.
    std::cout << DumpState(d).Dump(-1, true) << "\n";
    return 0;
}

}  // namespace tools

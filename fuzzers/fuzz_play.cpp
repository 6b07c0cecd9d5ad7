// Random pointer actions on the headless game: the first bytes choose the level, the purse and
// the seed; every further group of four bytes is one action (a press, move or release at a
// screen point, a board cell or a dock slot, a tap on a control, a drag from the dock to a cell,
// or some frames of waiting). The invariants are checked after every frame.
#include <climits>

#include "fuzzers/FuzzGame.h"
#include "tools/bot/Invariants.h"

namespace {

const char* const kControls[] = {"0",
                                 "1",
                                 "2",
                                 "btnCancelBooster",
                                 "btnSettings",
                                 "btnRestart",
                                 "btnConfirmRestart",
                                 "btnCancelRestart",
                                 "btnSound",
                                 "btnHaptic",
                                 "btnPlay",
                                 "btnCloseUnlock",
                                 "btnRateLater",
                                 "cornerTL",
                                 "cornerTR",
                                 "cornerBR",
                                 "cornerBL"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    app::Driver::Options o;
    o.prefs = {{"CurrentLevel", 1 + data[0] % 45},
               {"Coin", data[1] * 4},
               {"BoosterCount0", data[2] % 3},
               {"BoosterCount1", (data[2] / 3) % 3},
               {"BoosterCount2", (data[2] / 9) % 3}};
    // From 243 on the third byte, a save at the edges: counters at the int limit and switches
    // that hold neither of their values.
    if (data[2] >= 243) {
        o.prefs["Coin"] = INT_MAX - data[1];
        o.prefs["Attempt"] = INT_MAX;
        o.prefs["CurrentLevel"] = data[0] & 1 ? INT_MAX : 1 + data[0] % 45;
        o.prefs["BoosterCount0"] = data[2] & 1 ? INT_MIN : INT_MAX;
        o.prefs["SoundOff"] = 5;
        o.prefs["HapticOff"] = 7;
    }
    o.game.seed = data[3];
    app::Driver d(o);
    if (!d.Ok()) fuzz::Fail("the shipped scene was refused: " + d.Error());
    bot::InvariantChecker checker;
    // Every frame, also those inside a drag: the checker's allowances (a swap settling) run from
    // the frame they begin, not from the last action.
    d.SetFrameCheck([&] {
        const auto bad = checker.Check(d.Engine().time);
        if (!bad.empty()) fuzz::Fail("frame " + std::to_string(d.Engine().frameCount) + ": " + bad.front());
    });
    auto& e = d.Engine();
    const float w = static_cast<float>(e.screenWidth), h = static_cast<float>(e.screenHeight);
    int frames = 0;
    for (size_t i = 4; i + 4 <= size && frames < 6000; i += 4) {
        const uint8_t kind = data[i] % 10, a = data[i + 1], b = data[i + 2], c = data[i + 3];
        const engine::Vec2 screen{w * static_cast<float>(a) / 255.0f, h * static_cast<float>(b) / 255.0f};
        const engine::Vec2 cell = d.CellPoint(a % 64), dock = d.DockPoint(a % 3);
        const int64_t before = e.frameCount;
        switch (kind) {
            case 0:
                d.Press(screen);
                break;
            case 1:
                d.Move(screen);
                break;
            case 2:
                d.Release(screen);
                break;
            case 3:
                d.Press(cell);
                break;
            case 4:
                d.Move(cell);
                break;
            case 5:
                d.Press(dock);
                break;
            case 6:
                d.PressButton(kControls[b % (sizeof kControls / sizeof kControls[0])]);
                break;
            case 7:
                d.DragTo(dock, b % 64, 40);
                break;
            case 8:
                d.Release(cell);
                break;
            default:
                d.Step(1 + c % 90);
                break;
        }
        frames += static_cast<int>(e.frameCount - before);
    }
    return 0;
}

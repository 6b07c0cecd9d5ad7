// Plays the headless game as a player would: waits for the shoes, asks its policy what to do,
// and does it with the pointer and the on-screen controls, one frame at a time, with a check
// that can look at the game after every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "app/Driver.h"
#include "engine/Random.h"
#include "tools/bot/Policy.h"

namespace game {
class Shoes;
}

namespace bot {

// What a level asks of the player, as seen when it starts.
struct LevelFacts {
    int width = 0, height = 0;
    int tiles = 0, forSale = 0, locked = 0, preplaced = 0;
    int goal = 0, maxColors = 0, slots = 4;
    std::string goalText;
    // The board's cells row by row from the bottom, one letter each ('#' hole, '.' free, '$' for
    // sale, 'L' locked, 'R' a shoe at the start), rows joined by '/': what tells two boards apart.
    std::string board;
};

struct LevelOutcome {
    enum class End { Won, Lost, Stuck, Restarted };
    End end = End::Stuck;
    int level = 0;
    int moves = 0;       // shoes dropped onto the board
    int misdrops = 0;    // drags that did not end on the cell aimed at
    double seconds = 0;  // game time from the level's start to its end
    int boosters = 0;    // hammers and shuffles used
    int tilesBought = 0;
    int coinsSpent = 0;
    std::string loss;  // how a lost level was lost
    // At a loss: the finished shoes still on the board (queued for a box or not) and the boxes the
    // goal still needed.
    int finishedLeft = 0, boxesLeft = 0;
    std::string stuck;  // why a level was given up as stuck
    LevelFacts facts;
};

class Player {
public:
    Player(app::Driver& driver, Policy& policy, uint64_t seed);

    // Runs after every frame the player steps (the soak's invariant check).
    void SetFrameCheck(std::function<void()> check) { check_ = std::move(check); }
    // The policy for the levels played from now on.
    void SetPolicy(Policy& policy) { policy_ = &policy; }
    // The next level is left through the settings menu's restart once this many shoes have been
    // dropped (0: played to its end).
    void RestartAfterMoves(int moves) { restartAfter_ = moves; }
    // Writes one line per action taken (frame, what, where) when set.
    void SetTrace(std::ostream* trace) { trace_ = trace; }

    // Plays the level being started or played now until it is won or lost. A level that has
    // not ended after maxSeconds of game time, or in which nothing could be done for two
    // minutes, is given up as stuck.
    LevelOutcome PlayLevel(double maxSeconds = 1800);
    // After a level: closes any popup and presses the button that starts the next (or the same)
    // level. False when no such button showed within maxSeconds.
    bool ContinueToNextLevel(double maxSeconds = 30);

    [[nodiscard]] int64_t Frames() const { return frames_; }
    engine::Random& Rng() { return rng_; }

    // Steps one frame with the pointer as it is.
    void Frame();
    // Taps a named control if it can be hit now; false (and no frame) when it cannot.
    bool TapControl(const std::string& name);
    // Whether a named control would take a press now: shown, opaque enough and on top.
    [[nodiscard]] bool ControlReady(const std::string& name, engine::Vec2& at) const;
    // Drags dock shoe number `dock` (its place in the dock list) onto the cell with the finger;
    // true when it landed there.
    bool DropShoe(int dock, int cell) { return Place({Action::Kind::Place, dock, cell}); }
    // Presses at `from` and, when that lifts a shoe, steers it over the cell and lets go there.
    // Returns the shoe that was carried (nullptr when the press lifted nothing).
    game::Shoes* Drag(engine::Vec2 from, int cell);
    // The pointer, one frame each (the frame check runs after each).
    void Press(engine::Vec2 p);
    void Move(engine::Vec2 p);
    void Release(engine::Vec2 p);
    void Tap(engine::Vec2 p);
    app::Driver& Driver() { return driver_; }

private:
    // The cell the game would drop the carried shoe on if the finger came up now.
    [[nodiscard]] int DropCell(const game::Shoes* shoe) const;
    void Act(const Action& a, LevelOutcome& out);
    bool Place(const Action& a);
    // Opens the settings, presses restart and confirms; false when a control did not show.
    bool RestartThroughMenu();
    bool WaitAndTap(const std::string& name, double maxSeconds);
    static std::string LossReason();
    static void LossCounts(LevelOutcome& out);
    static LevelFacts Facts();

    app::Driver& driver_;
    Policy* policy_;
    engine::Random rng_;
    std::function<void()> check_;
    std::ostream* trace_ = nullptr;
    int64_t frames_ = 0;
    int calmFrames_ = 0;
    int restartAfter_ = 0;
};

}  // namespace bot

// A busy level for the frame benchmarks: a player who drops a dock shoe as soon as one can be
// picked, onto the free cell where it shares most colours (so laces keep flying and boxes pack),
// with the finger on the screen as a player's would be, and who starts the level afresh once the
// board is full or the level is over. The caller steps the frames (timed) with the pointer it is
// given; starting afresh steps frames of its own (untimed).
#pragma once

#include <cstddef>
#include <vector>

#include "app/Driver.h"

namespace bot {

class BusyPlay {
public:
    struct Options {
        int level = 5;
        // Frames between letting go of one shoe and picking up the next.
        int pause = 2;
    };

    BusyPlay(app::Driver& driver, Options options);

    // Whether the level must start afresh before the next frame: the board is full and at rest,
    // the level's end (won or lost) has been played out, or nothing could be picked up for two
    // seconds of play.
    [[nodiscard]] bool NeedsRestart() const;
    // Starts the level afresh (the button after its end, else the settings' restart) and steps
    // until a shoe can be picked.
    void Restart();
    // The pointer for the next frame; call once per frame, before stepping it.
    engine::PointerState Next();

    // Laces are flying between shoes (the merge pass's flights are under way).
    [[nodiscard]] static bool LacesFlying();

    [[nodiscard]] int Drops() const { return drops_; }
    [[nodiscard]] int Restarts() const { return restarts_; }

private:
    bool PickTarget();

    app::Driver& d_;
    Options o_;
    engine::PointerState pointer_;
    int target_ = -1;  // the cell the carried shoe is taken to; -1 while nothing is carried
    int settled_ = 0;  // frames the carried shoe has been seen over its cell
    int carried_ = 0;  // frames the shoe has been carried
    int waited_ = 0;   // frames since the last drop
    int drops_ = 0, restarts_ = 0;
};

// A start shoe on every free cell, as a level's shoe pixels place them (laces and all, no
// merge): the fullest board a level can show.
void FillBoard();

// Frame times of a run: every frame, and the frames with laces flying.
class FrameTimes {
public:
    void Add(double ms, bool flying);
    // The q-quantile (0..1, nearest rank) of every frame or of the flying ones; 0 when none.
    [[nodiscard]] double Percentile(double q, bool flyingOnly) const;
    [[nodiscard]] double FlyingShare() const;
    [[nodiscard]] size_t Count() const { return all_.size(); }

private:
    std::vector<double> all_, flying_;
};

}  // namespace bot

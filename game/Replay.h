// A record of one level's play, kept as the game took each move (the frame it took effect in,
// counted from the level's start, and what it was), and its playing back: the same moves at the
// same frames from the same start give the same level again, frame for frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Random.h"

namespace game {

struct ReplayMove {
    enum class Kind : uint8_t { Drop, Buy, Hammer, Booster, Cancel, Shuffle, Swap };
    Kind kind = Kind::Drop;
    int frame = 0;  // frames after the level's start
    int arg = 0;    // Drop: the dock slot; Booster: its number; Swap: the cell the shoe was lifted from
    int cell = 0;   // Drop, Buy, Hammer: the board cell; Swap: the cell it was let go over
    bool operator==(const ReplayMove&) const = default;
};

// Where a level began: what it is, what the player held, and the game's random source.
struct ReplayStart {
    bool daily = false;
    int64_t day = 0;  // a daily's day (days since 1970-01-01)
    int level = 1;    // a level of the cycle
    engine::Random::State random;
    double time = 0;  // the game's clock
    int coins = 0;
    std::vector<int> boosters;  // one count per booster
    // The boxes' colours as the level before left them: the first colour drawn avoids them.
    std::vector<int> boxColors;
    bool operator==(const ReplayStart&) const = default;
};

struct ReplayRecord {
    ReplayStart start;
    std::vector<ReplayMove> moves;
    // Something was done that a record does not hold: it cannot be played back.
    bool whole = true;
    bool operator==(const ReplayRecord&) const = default;
};

class Replay {
public:
    // The level played now, as far as it went.
    static inline ReplayRecord recording;
    // A record being played back instead of the player's touches.
    static inline bool playing = false;
    static inline ReplayRecord playback;
    // The frame of the level in which it was won (-1 until then).
    static inline int64_t wonFrame = -1;

    static void ResetStatics();
    // A level starts (its Init): the record begins again, or a playback puts the start in place.
    static void LevelStarted();
    static void Record(ReplayMove::Kind kind, int arg = 0, int cell = 0);
    // The moves due in this frame, made as the player's touches would have made them.
    static void PlayFrame();
    // Plays `record` from the next level start on; the player's saves are the caller's to keep.
    static void Start(const ReplayRecord& record);
    // The playback ends: the game is the player's again.
    static void Stop();
    // Frames since the level started, by the game's clock in steps of the target frame time, so
    // that a step a sleeping loop only counted, or a paused one, counts as it should.
    [[nodiscard]] static int64_t FramesSinceStart();

private:
    static inline bool pending_ = false;
    static inline double startTime_ = 0;
    static inline size_t next_ = 0;
};

}  // namespace game

// The daily level: one level a UTC day, the same for every player, drawn from the level set's
// middle levels with a game seed of its own, and the streak of days won in a row. It is a mode
// beside the level cycle: the saved level and its attempts are never touched by it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Function.h"
#include "engine/Random.h"

namespace game {

// A date of the Gregorian calendar (also before 1582, as ISO 8601 counts).
struct CivilDate {
    int64_t year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    bool operator==(const CivilDate&) const = default;
};

// Days since 1970-01-01 and back; valid for any date the int64 arithmetic holds.
[[nodiscard]] int64_t DayFromDate(const CivilDate& d);
[[nodiscard]] CivilDate DateFromDay(int64_t day);
// The UTC day a Unix time (seconds) falls in; times before 1970 round down to the earlier day.
[[nodiscard]] int64_t DayOfUnixTime(int64_t seconds);
// "2027-01-03".
[[nodiscard]] std::string DateText(int64_t day);
// "3 JAN 2027", as the daily's label shows it.
[[nodiscard]] std::string DateLabel(int64_t day);

// What the daily plays on a day: the map, goal and colour count of one level of the set (its
// rules then are that level's), and the seed the game's random source starts from.
struct DailyLevel {
    int64_t day = 0;
    int board = 0;  // a level number of the set, 1-based
    uint64_t seed = 0;
    bool operator==(const DailyLevel&) const = default;
};

// The levels a daily may be: the middle of every block of ten after the welcome block, so not a
// peak (a block's 5th and 10th), nor the easy level after one (the 6th and 1st). Only levels the
// set holds (levelCount of them) are named.
[[nodiscard]] std::vector<int> DailyBoards(int levelCount);
// The day's daily; board 0 when the set holds no candidate.
[[nodiscard]] DailyLevel DailyFor(int64_t day, int levelCount);

// The streak as the preferences keep it.
struct Streak {
    int current = 0;     // "DailyStreak": dailies won on consecutive days up to lastWon
    int best = 0;        // "DailyBestStreak"
    int daysPlayed = 0;  // "DailyDaysPlayed": days on which a daily was started
    int lastWon = 0;     // "DailyLastWon": the day number of the last daily won (0: none)
    int lastPlayed = 0;  // "DailyLastPlayed": the day number of the last daily started
    bool operator==(const Streak&) const = default;
};

// Read from the preferences; a damaged value (below 0, a best below the current streak, a day
// after... nothing is assumed about the clock) reads as the nearest sound one.
[[nodiscard]] Streak ReadStreak();
void WriteStreak(const Streak& s);
// The streak as it stands on `today`: a day missed since the last win ends it. A clock set back
// (today before the last win) ends nothing.
[[nodiscard]] Streak StreakOn(Streak s, int64_t today);
// A daily started on `today`: a day not counted before counts as played.
[[nodiscard]] Streak AfterStart(Streak s, int64_t today);
// The daily of `today` won. Only a day after the last one won counts: the same day again, or an
// earlier day reached by setting the clock back, changes nothing.
[[nodiscard]] Streak AfterWin(Streak s, int64_t today);

// The daily mode's shared state.
class Daily {
public:
    // The device's clock as Unix seconds; tests and tools set their own.
    static inline engine::Function<int64_t()> clock;
    // The daily is being played (from the tap that opened it until the level after it starts).
    static inline bool active = false;
    // Opened by the next level start: set by Open, taken by the level's Init.
    static inline bool requested = false;
    static inline DailyLevel level;
    // The last daily ended in a win (its end screen shows the streak).
    static inline bool won = false;
    // The draws of motion alone (a lace's start, a flight's bend, the payout's rhythm, the camera's
    // shake) come from here while the daily is played, so that the frames a player's device
    // happens to show never change which shoes and boxes the game's own source deals next.
    static inline engine::Random motions{1};
    // The boxes' colours likewise: a box may open before or after a deal by a frame.
    static inline engine::Random boxes{1};

    static void ResetStatics();
    [[nodiscard]] static int64_t Today();
    // The one tap from the level screen: the daily starts with the next level start.
    static void Open();
    // The daily of a given day instead (a shared daily played back).
    static void OpenDay(int64_t day);
    // Called by the level's Init: whether this level is the daily, settled once per start.
    static void BeginLevel(int levelCount);
    // The daily was won: the streak moves on.
    static void Won();
    // The daily's own sources start from its seed: at every start of it, so that trying it again
    // deals it again.
    static void SeedDraws();

private:
    static inline int64_t requestedDay_ = -1;
};

// The source of the draws of motion alone: the daily's own while it is played, else the game's.
[[nodiscard]] engine::Random& MotionRng();
// The source of the boxes' colours: the daily's own while it is played, else the game's.
[[nodiscard]] engine::Random& BoxRng();

// The level whose rules are played now: the daily's board while the daily is played, else the
// player's level of the cycle.
[[nodiscard]] int RulesLevel();

}  // namespace game

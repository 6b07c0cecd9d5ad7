// The player's record of play: counts kept in the preferences across runs and updates, read as
// every saved count is (never below 0) and grown without wrapping round. Level starts, levels
// won, packed boxes and spent boosters each add one; the highest level is the highest ever
// started (so a player from before the record was kept starts with the level they are on).
#pragma once

#include <string>

namespace game {

struct PlayRecord {
    static constexpr const char* kLevelsWon = "RecordLevelsWon";
    static constexpr const char* kHighestLevel = "RecordHighestLevel";
    static constexpr const char* kAttempts = "RecordAttempts";
    static constexpr const char* kBoxesPacked = "RecordBoxesPacked";
    static constexpr const char* kBoostersUsed = "RecordBoostersUsed";
    // Written by the daily challenge, where the game has one.
    static constexpr const char* kDailyStreak = "DailyStreak";
    static constexpr const char* kDailyBestStreak = "DailyBestStreak";

    static void LevelStarted(int level);
    static void LevelWon();
    static void BoxPacked();
    static void BoosterUsed();

    // The panel's lines, one a row: "LEVELS WON  12".
    [[nodiscard]] static std::string Lines();
};

}  // namespace game

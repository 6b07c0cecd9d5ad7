// One played level in a fresh headless game: the level chosen by preference, the purse the
// player starts with, and the seeds, so that every run can be played again exactly.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "tools/bot/Player.h"

namespace bot {

// What the player holds when a run starts: coins, and one of each booster the level has
// already unlocked (what the unlock hands out).
struct Purse {
    int coins = 100;
    bool boosters = true;
};

struct RunPlan {
    int level = 1;
    std::string policy = "greedy";
    uint64_t seed = 1;  // the game's random source; the bot's own is derived from it
    Purse purse;
    std::string assetsDir = EYELET_ASSETS_DIR;
    // When set, the run plays the daily of this day (days since 1970-01-01) instead of `level`:
    // the daily's deal is the day's, and `seed` steers only the player.
    int64_t dailyDay = -1;
};

struct RunResult {
    LevelOutcome outcome;
    int64_t frames = 0;
    std::vector<std::string> invariantFailures;  // filled when the run checked them
    std::string error;                           // the scene data was refused
};

// The tuning a run needs before the game exists: the booster unlock levels and the number of
// level images, read from scene.json.
struct SceneFacts {
    std::vector<int> boosterUnlock{3, 5, 7};
    int levelCount = 1;
    std::string error;
};
SceneFacts ReadSceneFacts(const std::string& assetsDir);
// The JSON file at path; false (out null) when it cannot be read or is not valid JSON.
bool ReadJsonFile(const std::string& path, engine::Json& out);

// The game seed of run k of a level in a report or a sweep taken with `seed`: the same for every
// policy, so that they meet the same deals, and unrelated from one `seed` to another (SplitMix64
// of the seed, mixed again with the level and the run number), below 2^62 so that
// `eyelet-bot play --seed` takes it.
[[nodiscard]] uint64_t RunSeed(uint64_t seed, int level, int k);

std::map<std::string, int> StartingPrefs(int level, const Purse& purse, const SceneFacts& facts);
RunResult PlayRun(const RunPlan& plan, const SceneFacts& facts, bool checkInvariants = false,
                  std::ostream* trace = nullptr);

}  // namespace bot

// The record's counts and the lines the progress panel shows.
#include "game/board/PlayRecord.h"

#include <algorithm>

#include "game/board/LevelManager_Internal.h"

namespace game {

using namespace board;

namespace {

void AddOne(const char* key) {
    SetPref(key, OneMore(SavedCount(key)));
}

}  // namespace

void PlayRecord::LevelStarted(int level) {
    AddOne(kAttempts);
    if (level > SavedCount(kHighestLevel)) SetPref(kHighestLevel, level);
}

void PlayRecord::LevelWon() {
    AddOne(kLevelsWon);
}

void PlayRecord::BoxPacked() {
    AddOne(kBoxesPacked);
}

void PlayRecord::BoosterUsed() {
    AddOne(kBoostersUsed);
}

std::string PlayRecord::Lines() {
    struct Row {
        const char* label;
        const char* key;
    };
    const Row rows[] = {{"LEVELS WON", kLevelsWon},
                        {"HIGHEST LEVEL", kHighestLevel},
                        {"ATTEMPTS", kAttempts},
                        {"BOXES PACKED", kBoxesPacked},
                        {"BOOSTERS USED", kBoostersUsed}};
    std::string out;
    for (const Row& r : rows) out += std::string(r.label) + "  " + std::to_string(SavedCount(r.key)) + "\n";
    // The daily streak only once there is one to show: a game without the daily never writes it.
    const auto& p = engine::Engine::Current().prefs;
    if (p && (p->HasKey(kDailyStreak) || p->HasKey(kDailyBestStreak)))
        out += "DAILY STREAK  " + std::to_string(SavedCount(kDailyStreak)) + " (BEST " +
               std::to_string(SavedCount(kDailyBestStreak)) + ")\n";
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace game

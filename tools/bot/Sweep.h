// What the scene's tuning values do: a sample of levels played by the greedy policy with one
// value changed at a time, each against the shipped values on the same seeds.
#pragma once

#include <string>
#include <vector>

namespace bot {

struct SweepRow {
    std::string field;  // JSON pointer into scene.json
    std::string value;  // as written in the file
    bool shipped = false;
    double meanWin = 0;  // greedy win rate over the sample levels
    double lowestWin = 0;
    int lowestLevel = 0;
};

// Plays `levels` `runs` times each per variant (seeds as in the report) from copies of the
// assets with one field changed. Empty with a message in error when the assets cannot be copied.
std::vector<SweepRow> SweepTuning(const std::string& assetsDir, const std::vector<int>& levels, int runs, uint64_t seed,
                                  std::string* error);

}  // namespace bot

// Many runs played at once: each worker is a process of its own (the game's state is static, one
// game per process at a time), taking the next run from a shared counter until none is left.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/bot/Runs.h"

namespace bot {

struct BatchResult {
    LevelOutcome outcome;
    int64_t frames = 0;
    double cpu = 0;  // seconds of its worker's CPU the run took
};

// Plays every plan, on `jobs` processes (1: in this process), and returns the results in the
// plans' order. `progress` (if set) is called now and then in this process with the number of
// runs done. Empty with a message in error when a run failed or a worker died.
std::vector<BatchResult> PlayBatch(const std::vector<RunPlan>& plans, const SceneFacts& facts, int jobs,
                                   const std::function<void(size_t)>& progress, std::string* error);

}  // namespace bot

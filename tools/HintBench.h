// eyelet-sim --bench-hint: what a hint costs on boards from real play (see HintBench.cpp).
#pragma once

#include "app/Driver.h"

namespace tools {

// Plays `positions` expert drops over levels spread across the set and times the hint's work at
// each; prints the figures. Returns the program's exit code.
int HintBench(const app::Driver::Options& options, int positions);

}  // namespace tools

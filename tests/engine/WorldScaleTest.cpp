// The world's share of the resolution on a software GL, driven by a frame whose cost is mostly
// its pixels (as llvmpipe's is): it settles where the frame fits its budget, in time and, where it
// is known, in CPU, comes back to the whole when frames get quick, never goes below its floor,
// and stays put when fixed.
#include "engine/backend/gl/WorldScale.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::gl::WorldScale;

constexpr double kBudget = 1000.0 / 60;

// Runs frames whose CPU is fixedMs plus pixelMs times the share of the pixels drawn, spread over
// `cores` (the frame takes that CPU over the cores in time); with no cores the CPU is not known
// and the frame takes that time.
double Cost(const WorldScale& s, double fixedMs, double pixelMs, double cores) {
    const double cpu = fixedMs + pixelMs * s.Scale() * s.Scale();
    return cores > 0 ? std::max(cpu / cores, cpu / WorldScale::kCpuCores) : cpu;
}
float Settle(WorldScale& s, double fixedMs, double pixelMs, double cores = 0, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
        const double cpu = fixedMs + pixelMs * s.Scale() * s.Scale();
        s.Frame(cores > 0 ? cpu / cores : cpu, kBudget, cores > 0 ? cpu : -1);
    }
    return s.Scale();
}

TEST(WorldScale, FollowsTheFrameTimeToFitTheBudget) {
    struct Case {
        const char* what;
        double fixedMs, pixelMs, cores;
        float lowest, highest;  // where it settles
    };
    const Case cases[] = {
        {"a frame that fits at the whole resolution reaches it", 2, 12, 0, 1, 1},
        {"a software frame of 72 ms at the whole resolution", 6.5, 65.5, 0, 0.5, 0.5625},
        {"a frame twice the budget", 3, 30, 0, 0.5625, 0.75},
        {"a frame no resolution brings within the budget stops at the floor", 20, 60, 0, WorldScale::kLowest,
         WorldScale::kLowest},
        // A software GL on many cores: in time the whole resolution fits, in CPU it is 72 ms.
        {"72 ms of CPU spread over eight cores", 6.5, 65.5, 8, 0.5, 0.5625},
        {"a frame cheap in CPU on many cores", 1, 8, 8, 1, 1},
        {"a frame of 30 ms of CPU at the whole resolution", 2, 28, 4, 0.6875, 0.875},
    };
    for (const Case& c : cases) {
        WorldScale s;
        s.Adapt();
        const float settled = Settle(s, c.fixedMs, c.pixelMs, c.cores);
        EXPECT_GE(settled, c.lowest) << c.what;
        EXPECT_LE(settled, c.highest) << c.what;
        if (settled > WorldScale::kLowest) {
            EXPECT_LE(Cost(s, c.fixedMs, c.pixelMs, c.cores), kBudget * 1.1) << c.what << ": the settled frame fits";
        }
    }
}

TEST(WorldScale, ComesBackWhenFramesGetQuickAndIgnoresPauses) {
    WorldScale s;
    s.Adapt();
    EXPECT_LT(Settle(s, 6, 66), 0.6f);
    const float low = s.Scale();
    // Gaps that are pauses (a still screen, a stall) or frames not drawn say nothing of the cost.
    for (int i = 0; i < 100; ++i) s.Frame(i % 2 ? -1 : 1000, kBudget);
    EXPECT_EQ(s.Scale(), low);
    EXPECT_EQ(Settle(s, 2, 8), 1.0f) << "quick frames bring the whole resolution back";
}

TEST(WorldScale, AFixedShareNeverMoves) {
    WorldScale s;
    s.Fix(1);
    EXPECT_EQ(Settle(s, 6, 66), 1.0f) << "a GPU, or the tools' pictures";
    s.Fix(0.1f);
    EXPECT_EQ(s.Scale(), WorldScale::kLowest);
    EXPECT_FALSE(s.Adaptive());
}

}  // namespace

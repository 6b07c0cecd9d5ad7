// The colour pick: which band of the priorities table the board fill selects, and how its
// chance leans the pick towards the colours of the open boxes.
#include <set>
#include <string>

#include "tests/game/play/PlayFixture.h"

namespace game::testing {
namespace {

struct PickCase {
    std::string name;
    std::vector<std::string> priorities;
    float fill;      // share of the board's tiles taken
    int box0, box1;  // colours of the first two boxes; -2: box not ready
    std::vector<int> candidates;
    std::set<int> allowed;  // every result must be one of these
    std::set<int> mustSee;  // and each of these must come up in 200 picks
};

const std::vector<std::string> kTable{"0_0", "0.5_1.5", "0.9_0"};

const PickCase kPicks[] = {
    // Below 0.5 the first band (chance 0) applies: every candidate can come up.
    {"LowFillChoosesAmongAll", kTable, 0.2f, 2, -2, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}},
    // From 0.5 on the second band (chance above 1): always the box colour.
    {"MiddleBandAlwaysTheBoxColour", kTable, 0.6f, 2, -2, {0, 1, 2}, {2}, {2}},
    // Past every threshold the next-to-last band applies, not the last.
    {"PastEveryThresholdTheNextToLastBand", kTable, 0.95f, 2, -2, {0, 1, 2}, {2}, {2}},
    {"NoBoxReadyChoosesAmongAll", kTable, 0.95f, -2, -2, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}},
    // Neither a rainbow box nor a box colour outside the candidates leans the pick.
    {"RainbowAndForeignBoxColoursAreIgnored", kTable, 0.95f, kRainbowColorID, 4, {0, 1}, {0, 1}, {0, 1}},
    // With a chance of one half and every candidate a box colour, a missed chance gives -1.
    {"EveryCandidateABoxColourMissesWithMinusOne", {"0_0.5", "1.01_0"}, 0.0f, 0, 1, {0, 1}, {-1, 0, 1}, {-1, 0, 1}},
    {"NoCandidatesGivesMinusOne", kTable, 0.2f, 2, -2, {}, {-1}, {-1}},
    // A table too short to give a band leaves the chance at 0.
    {"SingleEntryTableChoosesAmongAll", {"0_1.5"}, 0.5f, 2, -2, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}},
};

void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class ColorPick : public PlayFixture, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ColorPick, PicksFromTheRightList) {
    const PickCase& c = GetParam();
    StartLevel(3);
    Managers::levelManager->priorities = c.priorities;
    LevelManager::tileCount = 20;
    LevelManager::availableTileCount = 20 - c.fill * 20;
    const int cols[2] = {c.box0, c.box1};
    for (int i = 0; i < 2; ++i) {
        Box(i).ready = cols[i] != -2;
        Box(i).colorID = cols[i] == -2 ? 7 : cols[i];
    }
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int got = SM().GetAColorID(c.candidates);
        EXPECT_TRUE(c.allowed.count(got)) << got;
        seen.insert(got);
    }
    for (int want : c.mustSee) EXPECT_TRUE(seen.count(want)) << "never picked " << want;
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorPick, ::testing::ValuesIn(kPicks),
                         [](const ::testing::TestParamInfo<PickCase>& i) { return i.param.name; });

}  // namespace
}  // namespace game::testing

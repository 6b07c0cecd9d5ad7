// The merge pass on boards laid out by hand (level 2: a 4 x 4 board, four-slot shoes; the
// landing is on cell 5, whose neighbours are 1 below, 4 left, 6 right and 9 above).
#include <map>
#include <string>

#include "tests/game/play/PlayFixture.h"

namespace game::testing {
namespace {

using Board = std::map<int, std::vector<int>>;

struct MergeCase {
    std::string name;
    Board board;  // cell -> lace colours in slot order
    int landed;   // the cell just landed on
    Board now;    // each remaining shoe's colours (sorted) right after the cycles
    std::vector<int> vanished;
    std::vector<int> finished;
    Board settled;  // after the laces land and the after-pass ran; empty: same as `now`
    std::vector<int> vanishedLater;
};

const MergeCase kCases[] = {
    {"NoTouchingShoe", {{5, {0, 0, 1}}, {15, {0, 1}}}, 5, {{5, {0, 0, 1}}, {15, {0, 1}}}, {}, {}, {}, {}},
    // 1 and 4 do not touch each other; 5 shares nothing and drops out.
    {"LandedSharesNothingNeighboursMerge",
     {{1, {0, 1}}, {4, {0, 3}}, {5, {2, 2}}},
     5,
     {{1, {0, 0, 1}}, {4, {3}}, {5, {2, 2}}},
     {},
     {},
     {},
     {}},
    // Colours 0 and 1 both count 2; 0 is found first (shoe 5's first lace), so 5 gathers 0 and
    // 6 then gathers 1. Choosing 1 first would leave 5 with the 1s.
    {"EqualCountsColourFoundFirst", {{5, {0, 1}}, {6, {1, 0}}}, 5, {{5, {0, 0}}, {6, {1, 1}}}, {}, {}, {}, {}},
    // 1 and 5 weigh the same for colour 0; 5 was just landed on, so it gathers.
    {"EqualWeightsShoeJustLanded", {{1, {0, 2}}, {5, {0, 1}}}, 5, {{1, {2}}, {5, {0, 0, 1}}}, {}, {}, {}, {}},
    {"GiverEmptiedVanishesSameCycle", {{5, {0, 0, 1}}, {6, {0}}}, 5, {{5, {0, 0, 0, 1}}}, {6}, {}, {}, {}},
    {"CompletedShoeFinishedAtOnce", {{5, {0, 0, 0}}, {6, {0, 2}}}, 5, {{5, {0, 0, 0, 0}}, {6, {2}}}, {}, {5}, {}, {}},
    // A full gatherer trades its 1s for the 0s of both neighbours and completes; then 6
    // gathers the 1s it was given back and the one left with 1.
    {"FullGathererExchanges",
     {{1, {0, 2}}, {5, {0, 0, 1, 1}}, {6, {1, 0}}},
     5,
     {{1, {2}}, {5, {0, 0, 0, 0}}, {6, {1, 1, 1}}},
     {},
     {5},
     {},
     {}},
    // 7 is not in the group; the after-pass lets 6 pull 7's 0s, and 7, left without laces,
    // vanishes. `settled` is the frame the after-pass's laces land; 6, complete, is finished
    // from the next (AShoeTheAfterPassCompletesIsFinishedOnceItsLacesLand).
    {"AfterPassPullsFromNeighbourOutsideGroup",
     {{5, {0, 1}}, {6, {0}}, {7, {0, 0}}},
     5,
     {{5, {1}}, {6, {0, 0}}, {7, {0, 0}}},
     {},
     {},
     {{5, {1}}, {6, {0, 0, 0, 0}}},
     {7}},
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

class MergeTable : public PlayFixture, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTable, LeavesTheBoardAsExpected) {
    const MergeCase& c = GetParam();
    StartLevel(2);
    ClearBoard();
    KeepBoxesAway();
    std::map<int, Shoes*> shoes;
    for (const auto& [cell, cols] : c.board) shoes[cell] = Place(cell, cols);

    LandAt(c.landed);

    for (const auto& [cell, cols] : c.now) EXPECT_EQ(Colors(cell), cols) << "cell " << cell;
    for (int cell : c.vanished) EXPECT_EQ(ShoeManager::activeShoes[static_cast<size_t>(cell)], nullptr) << cell;
    for (const auto& [cell, shoe] : shoes) {
        const bool shouldFinish = std::find(c.finished.begin(), c.finished.end(), cell) != c.finished.end();
        EXPECT_EQ(shoe->finished, shouldFinish) << "cell " << cell;
        EXPECT_EQ(shoe->colorID, -1) << "cell " << cell << " is coloured before its laces land";
    }

    SettlePass();
    const Board& settled = c.settled.empty() ? c.now : c.settled;
    for (const auto& [cell, cols] : settled) EXPECT_EQ(Colors(cell), cols) << "settled cell " << cell;
    for (int cell : c.vanished) EXPECT_EQ(ShoeManager::activeShoes[static_cast<size_t>(cell)], nullptr) << cell;
    for (int cell : c.vanishedLater) EXPECT_EQ(ShoeManager::activeShoes[static_cast<size_t>(cell)], nullptr) << cell;
    for (const auto& [cell, shoe] : shoes) {
        const bool shouldFinish = std::find(c.finished.begin(), c.finished.end(), cell) != c.finished.end();
        EXPECT_EQ(shoe->finished, shouldFinish) << "settled cell " << cell;
        if (shouldFinish)
            EXPECT_EQ(shoe->colorID, shoe->laces.front()->colorID) << "settled cell " << cell;
        else
            EXPECT_EQ(shoe->colorID, -1) << "settled cell " << cell;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, MergeTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MergeCase>& i) { return i.param.name; });

class MergePass : public PlayFixture {};

TEST_F(MergePass, NoTouchingShoeMovesNothingAndEndsAtOnce) {
    StartLevel(2);
    ClearBoard();
    Place(5, {0, 0, 1});
    Place(15, {0, 1});
    const auto haptics = driver->Haptics().played.size();
    LandAt(5);
    EXPECT_TRUE(ShoeManager::connectingShoes.empty());
    EXPECT_EQ(LaceManager::movingLaceCount, 0);
    EXPECT_EQ(driver->Haptics().played.size(), haptics);
}

TEST_F(MergePass, TheCyclesOfOnePassAreFeltAsOneLightHaptic) {
    StartLevel(2);
    ClearBoard();
    KeepBoxesAway();
    Place(1, {0, 2});
    Place(5, {0, 0, 1, 1});
    Place(6, {1, 0});
    const int before = driver->Haptics().Count(engine::HapticKind::LightImpact);
    LandAt(5);
    // Two cycles in the same frame: one tap, not two.
    EXPECT_EQ(driver->Haptics().Count(engine::HapticKind::LightImpact) - before, 1);
}

// The pass's working list of holders: the last cycle's, gatherer first, kept until a later pass
// chooses a colour; the shared colours are spent once the cycles end.
TEST_F(MergePass, SortingShoesKeepTheLastCyclesHoldersUntilTheNextPassChooses) {
    StartLevel(2);
    ClearBoard();
    KeepBoxesAway();
    Shoes* below = Place(1, {0, 2});
    Shoes* gatherer = Place(5, {0, 0, 1, 1});
    Shoes* right = Place(6, {1, 0});
    LandAt(5);
    // The first cycle gathers colour 0 into 5, which trades its 1s away and completes; the second
    // gathers colour 1 into 6 from 1. Its holders are the list: 6 first, then 1, not 5.
    EXPECT_TRUE(gatherer->finished);
    EXPECT_EQ(ShoeManager::sortingShoes, (std::vector<Shoes*>{right, below}));
    EXPECT_TRUE(ShoeManager::commonColorIDs.empty());
    EXPECT_TRUE(ShoeManager::commonColorCounts.empty());
    SettlePass();
    const std::vector<Shoes*> kept = ShoeManager::sortingShoes;

    // A landing far off shares nothing: no colour is chosen, the list stays.
    Place(15, {3, 3});
    LandAt(15);
    SettlePass();
    EXPECT_EQ(ShoeManager::sortingShoes, kept);

    // A pass that chooses a colour replaces it.
    Shoes* left = Place(14, {3});
    LandAt(14);
    ASSERT_FALSE(ShoeManager::sortingShoes.empty());
    EXPECT_NE(std::find(ShoeManager::sortingShoes.begin(), ShoeManager::sortingShoes.end(), left),
              ShoeManager::sortingShoes.end());
}

// The gatherer is smashed while the laces it received are still flying: the pass must still
// land the others, sweep and end.
TEST_F(MergePass, HammeringTheGathererWhileLacesFlyDoesNotFreezeThePass) {
    StartLevel(2);
    ClearBoard();
    KeepBoxesAway();
    Place(1, {0, 2});
    Shoes* gatherer = Place(5, {0, 0, 1, 1});
    Place(6, {1, 0});
    LandAt(5);
    ASSERT_GT(LaceManager::movingLaceCount, 0);
    gatherer->Hammered();
    ASSERT_TRUE(driver->RunUntil(
        [] { return ShoeManager::connectingShoes.empty() && LaceManager::movingLaceCount == 0; }, 2.0f))
        << "the pass is still waiting for laces of a shoe that left the board";
    EXPECT_EQ(Colors(1), (std::vector<int>{2}));
    EXPECT_EQ(Colors(6), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(ShoeManager::activeShoes[5], nullptr);
}

// A second landing while the first pass's laces still fly: the second pass rebuilds the group and
// runs its cycles at once (here it takes the 1 back from shoe 5, whose new 0 is still on its
// way); both wait for the same laces and end in the same frame, and the first to start its
// after-pass takes the second group and empties the list, so the first group's after-pass (which
// alone would have let 1 pull the 2s of shoe 0) never runs.
TEST_F(MergePass, ASecondLandingWhileTheFirstPasssLacesFlyEndsBothPassesTogether) {
    StartLevel(2);
    ClearBoard();
    KeepBoxesAway();
    Place(0, {2, 2});
    Place(1, {0, 2});
    Place(5, {0, 1});
    LandAt(5);
    EXPECT_EQ(Colors(1), (std::vector<int>{2}));
    EXPECT_EQ(Colors(5), (std::vector<int>{0, 0, 1}));
    driver->Step();
    ASSERT_GT(LaceManager::movingLaceCount, 0) << "the first pass's lace is on its way";

    Place(6, {1, 3});
    LandAt(6);
    EXPECT_EQ(Colors(5), (std::vector<int>{0, 0}));
    EXPECT_EQ(Colors(6), (std::vector<int>{1, 1, 3}));
    SettlePass();
    driver->Step(3);

    const std::map<int, std::vector<int>> board{{0, {2, 2}}, {1, {2}}, {5, {0, 0}}, {6, {1, 1, 3}}};
    for (int cell = 0; cell < 16; ++cell) {
        const auto it = board.find(cell);
        EXPECT_EQ(Colors(cell), it == board.end() ? std::vector<int>{} : it->second) << "cell " << cell;
    }
    // Every lace has landed in its own shoe, the k-th lace in the k-th slot.
    EXPECT_EQ(LaceManager::movingLaceCount, 0);
    for (const Shoes* shoe : ShoeManager::activeShoes) {
        if (!shoe) continue;
        for (size_t k = 0; k < shoe->laces.size(); ++k) {
            const Lace* lace = shoe->laces[k];
            EXPECT_EQ(lace->flightsInProgress, 0) << "cell " << shoe->index;
            EXPECT_EQ(lace->slot, shoe->slots[k]) << "cell " << shoe->index << ", lace " << k;
            EXPECT_EQ(lace->target, shoe->slots[k]) << "cell " << shoe->index << ", lace " << k;
        }
    }
    EXPECT_TRUE(ShoeManager::connectingShoes.empty());
}

// A group member smashed in the frame between the pass's end and its after-pass has left the
// board (index -1); the after-pass skips it and still serves the others.
TEST_F(MergePass, AfterPassSkipsAShoeThatLeftTheBoard) {
    StartLevel(2);
    ClearBoard();
    KeepBoxesAway();
    Shoes* landed = Place(5, {0, 1});
    Place(6, {0});
    Place(7, {0, 0});
    LandAt(5);
    ASSERT_TRUE(driver->RunUntil([] { return ShoeManager::connectingShoes.empty(); }, 2.0f));
    landed->Hammered();
    ASSERT_EQ(landed->index, -1);
    driver->Step();
    EXPECT_EQ(Colors(6), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(ShoeManager::activeShoes[7], nullptr);
}

// A restart returns every lace to the pool while the pass still waits for them; the pass of
// the level left behind must leave nothing behind in the new one.
TEST_F(MergePass, ARestartWhileLacesFlyLeavesTheNewLevelClean) {
    StartLevel(2);
    ClearBoard();
    KeepBoxesAway();
    Place(1, {0, 2});
    Place(5, {0, 0, 1, 1});
    Place(6, {1, 0});
    Place(9, {2, 2, 1, 1});
    LandAt(5);
    ASSERT_GT(LaceManager::movingLaceCount, 0);
    Managers::levelManager->Restart();
    ASSERT_TRUE(driver->RunUntil([] { return !CharacterManager::isAlive; }, 1.0f));
    ASSERT_TRUE(driver->RunUntil([] { return CharacterManager::isAlive; }, 2.0f));
    WaitForDock();
    driver->StepSeconds(1.0f);
    EXPECT_TRUE(ShoeManager::finishedShoes.empty());
    for (const Shoes* shoe : ShoeManager::activeShoes) EXPECT_EQ(shoe, nullptr);
    for (const Shoes* shoe : ShoeManager::dockShoes) EXPECT_FALSE(shoe->finished);
    EXPECT_EQ(LaceManager::movingLaceCount, 0);
}

TEST_F(MergePass, AShoeTheAfterPassCompletesIsFinishedOnceItsLacesLand) {
    StartLevel(2);
    ClearBoard();
    KeepBoxesAway();
    Place(5, {0, 1});
    Shoes* six = Place(6, {0});
    Place(7, {0, 0});
    LandAt(5);
    SettlePass();
    driver->Step(2);
    EXPECT_EQ(Colors(6), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(six->finished);
    EXPECT_EQ(six->colorID, 0);
    driver->StepSeconds(0.5f);
    EXPECT_NE(std::find(ShoeManager::finishedShoes.begin(), ShoeManager::finishedShoes.end(), six),
              ShoeManager::finishedShoes.end());  // waiting for a box of its colour
}

// A complete shoe dropped where no pass takes it up finishes as it lands.
TEST_F(MergePass, ACompleteShoeThatNoPassTakesUpFinishesAsItLands) {
    struct Case {
        const char* what;
        Board board;  // what stands on the board before the drop on cell 5
    };
    const Case cases[] = {
        {"on an empty board", {}},
        {"touching nobody", {{15, {0, 2}}}},
        {"sharing nothing with its neighbour", {{6, {0, 2}}}},
        {"while its neighbours merge with each other", {{1, {0, 2}}, {4, {0, 3}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel(2);
        ClearBoard();
        KeepBoxesAway();
        for (const auto& [cell, cols] : c.board) Place(cell, cols);
        ShoeManager::shoesOnBoard = static_cast<int>(c.board.size());
        Shoes* shoe = ShoeManager::dockShoes[2];
        for (Lace* l : shoe->laces) l->Reset();
        shoe->laces.clear();
        for (int k = 0; k < 4; ++k) shoe->PutALaceToSlot(k, 1);
        ASSERT_TRUE(driver->DragDockToCell(2, 5));
        ASSERT_TRUE(driver->RunUntil([&] { return ShoeManager::activeShoes[5] == shoe; }, 1));
        EXPECT_TRUE(shoe->finished);
        driver->StepSeconds(0.5f);
        EXPECT_EQ(shoe->colorID, 1);
    }
}

TEST_F(MergePass, HaveCommonColorsIsTheFirstPairInLaceOrder) {
    StartLevel(2);
    ClearBoard();
    const Shoes* a = Place(0, {3, 1, 2});
    const Shoes* b = Place(2, {2, 1});
    const Shoes* c = Place(8, {4});
    EXPECT_EQ(ShoeManager::HaveCommonColors(a, b), 1);
    EXPECT_EQ(ShoeManager::HaveCommonColors(b, a), 2);
    EXPECT_EQ(ShoeManager::HaveCommonColors(a, c), -1);
}

}  // namespace
}  // namespace game::testing

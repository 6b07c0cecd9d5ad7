// The expert's search, which the bot's expert and the game's hint share: on hand-built boards it
// names the drop a good player makes and never a cell that refuses a shoe, and spreading it over
// frames changes nothing of what it finds.
#include <gtest/gtest.h>

#include <vector>

#include "game/expert/Search.h"
#include "tests/game/expert/BoardOf.h"

namespace game::expert {
namespace {

// A board of free cells with shoes by cell, the dock's shoes in slots 0, 1, 2, and two open boxes.
Board Make(int w, int h, const std::vector<std::pair<int, std::vector<int>>>& shoes,
           const std::vector<std::vector<int>>& dock, std::array<int, 2> boxes = {0, 1}) {
    Board b = testing::BoardOf(w, h, 4, shoes);
    for (size_t k = 0; k < dock.size(); ++k) b.dock.push_back({static_cast<int>(k), dock[k], true});
    b.boxes = {{boxes[0], true}, {boxes[1], true}};
    b.pool = {0, 1, 2};
    b.goal = 10;
    return b;
}

RankedDrop Search(const Board& b, uint64_t seed) {
    engine::Random rng(seed);
    ExpertSearch s;
    s.Start(b, rng);
    s.Run();
    EXPECT_TRUE(s.Found());
    return s.Best();
}

TEST(ExpertSearch, NamesTheDropThatFinishesAShoeForAWaitingBox) {
    // Cell 1 holds three laces of colour 0, for which a box waits: the dock's lone 0 belongs
    // beside it (cells 0, 2 or 6 of a 5 x 2 board), the other shoes anywhere else.
    const Board b = Make(5, 2, {{1, {0, 0, 0}}}, {{2, 1, 2}, {0}, {2, 2, 1}});
    for (uint64_t seed : {1u, 2u, 3u}) {
        const RankedDrop d = Search(b, seed);
        EXPECT_EQ(d.dock, 1) << seed;
        EXPECT_TRUE(d.cell == 0 || d.cell == 2 || d.cell == 6) << "cell " << d.cell << ", seed " << seed;
    }
}

TEST(ExpertSearch, NeverNamesACellThatRefusesAShoe) {
    // The cells beside the shoe the dock's 0 would finish all refuse a shoe but one.
    const struct {
        const char* what;
        Cell kind;
    } refusing[] = {{"the tutorial's disabled tile", Cell::Disabled},
                    {"a tile for sale", Cell::ForSale},
                    {"a locked tile", Cell::Locked},
                    {"a hole", Cell::Hole}};
    for (const auto& r : refusing) {
        Board b = Make(3, 3, {{4, {0, 0, 0}}}, {{0}, {1, 2}, {2, 1}});
        for (int c : {1, 3, 5}) b.cells[static_cast<size_t>(c)] = r.kind;
        for (uint64_t seed : {4u, 5u}) {
            const RankedDrop d = Search(b, seed);
            EXPECT_TRUE(b.Accepts(d.cell)) << r.what << ": cell " << d.cell;
            EXPECT_EQ(d.cell, 7) << r.what << ": the one free cell beside the shoe";
            EXPECT_EQ(d.dock, 0) << r.what;
        }
    }
}

TEST(ExpertSearch, AFullBoardHasNoDrop) {
    Board b = Make(2, 1, {{0, {0, 1}}, {1, {1, 2}}}, {{0}, {1}, {2}});
    engine::Random rng(1);
    ExpertSearch s;
    s.Start(b, rng);
    EXPECT_TRUE(s.Step(0));
    EXPECT_FALSE(s.Found());
}

TEST(ExpertSearch, SpreadOverFramesItFindsWhatItFindsAtOnce) {
    const Board boards[] = {
        Make(5, 2, {{1, {0, 0, 0}}}, {{2, 1, 2}, {0}, {2, 2, 1}}),
        Make(4, 4, {{0, {1, 2}}, {5, {2, 2, 0}}, {6, {1, 0}}, {10, {0, 1, 2}}}, {{1, 1}, {2, 0, 0}, {2, 1}}, {2, 1}),
    };
    for (const Board& b : boards) {
        for (uint64_t seed : {7u, 8u, 9u}) {
            const RankedDrop whole = Search(b, seed);
            engine::Random rng(seed);
            ExpertSearch s;
            s.Start(b, rng);
            int steps = 1;
            while (!s.Step(0)) ++steps;  // one future a step
            EXPECT_EQ(steps, s.Futures());
            EXPECT_EQ(s.Futures(), ExpertSearch::kFutures *
                                       std::min<int>(ExpertSearch::kShortlist, static_cast<int>(Placements(b).size())));
            EXPECT_EQ(s.Best().dock, whole.dock) << seed;
            EXPECT_EQ(s.Best().cell, whole.cell) << seed;
        }
    }
}

}  // namespace
}  // namespace game::expert

// The rules as plain functions, without a scene: the box search and a box's colour, what a cell
// takes, the colour pick's bands and its draws, and the order in which a merge pass tells what it
// did (the game replays that order on its objects).
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "game/rules/Boxes.h"
#include "game/rules/Cells.h"
#include "game/rules/Deal.h"
#include "game/rules/Merge.h"

namespace {

using namespace game::rules;

// Draws handed out in the order given; running out is a test fault.
class Scripted final : public Draws {
public:
    Scripted(std::vector<float> values, std::vector<int> ints)
        : values_(values.begin(), values.end()), ints_(ints.begin(), ints.end()) {}
    float Value() override {
        EXPECT_FALSE(values_.empty()) << "a float draw the script does not hold";
        if (values_.empty()) return 0;
        const float v = values_.front();
        values_.pop_front();
        return v;
    }
    int Draw100() override {
        EXPECT_FALSE(ints_.empty()) << "an integer draw the script does not hold";
        if (ints_.empty()) return 0;
        const int v = ints_.front();
        ints_.pop_front();
        return v;
    }
    [[nodiscard]] bool Spent() const { return values_.empty() && ints_.empty(); }

private:
    std::deque<float> values_;
    std::deque<int> ints_;
};

TEST(Rules, BoxSearchTakesAColourBoxFromTheLastPackerOnThenARainbowBox) {
    constexpr int R = kRainbowColorID;
    struct Case {
        std::vector<Box> boxes;
        int start, color, expected;
    };
    const Case cases[] = {
        {{{1, true}, {2, true}, {1, true}}, 0, 1, 0},     // the first of its colour from the start
        {{{1, true}, {2, true}, {1, true}}, 1, 1, 2},     // ... wrapping from the box that packed last
        {{{1, true}, {2, true}, {1, true}}, 5, 1, 2},     // a start past the end wraps too
        {{{1, true}, {2, true}, {1, true}}, -1, 1, 2},    // and one below 0
        {{{R, true}, {2, true}, {1, true}}, 0, 1, 2},     // its colour before a rainbow box met first
        {{{R, true}, {2, true}, {1, false}}, 1, 1, 0},    // a box that is not ready is passed over
        {{{3, true}, {R, false}, {1, false}}, 0, 1, -1},  // nothing ready for it: it waits
        {{}, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start) + " colour " + std::to_string(c.color));
        EXPECT_EQ(FindBoxFor(c.boxes, c.start, c.color), c.expected);
    }
}

TEST(Rules, AnOpeningBoxAsksForTheTutorialsPairARainbowOnItsCountOrAColourNoBoxHolds) {
    const std::vector<int> pool{0, 1, 2, 3};
    {
        // Level 1's first two openings, then the third draws.
        BoxOpening o{1, 0, 0, 5};
        Scripted none({}, {});
        EXPECT_EQ(ChooseBoxColor(o, {}, pool, none), 2);
        o.spawnIndex = 1;
        EXPECT_EQ(ChooseBoxColor(o, {}, pool, none), 0);
        o.spawnIndex = -1;
        EXPECT_EQ(ChooseBoxColor(o, {}, pool, none), -1) << "before its boxes the colour stays";
        EXPECT_EQ(o.rainbowCountDown, 0);
    }
    {
        // Redraws past every box's colour, the opening box's own included: 0 (own), 2, then 3.
        BoxOpening o{7, 4, 0, 5};
        const std::vector<Box> boxes{{0, false}, {2, true}};
        Scripted draws({}, {0, 2, 7});
        EXPECT_EQ(ChooseBoxColor(o, boxes, pool, draws), 3);
        EXPECT_TRUE(draws.Spent());
        EXPECT_EQ(o.rainbowCountDown, 1);
    }
    {
        // The count reached: a rainbow box, unless one is open already.
        BoxOpening o{7, 4, 5, 5};
        Scripted none({}, {});
        EXPECT_EQ(ChooseBoxColor(o, std::vector<Box>{{1, true}, {2, true}}, pool, none), kRainbowColorID);
        EXPECT_EQ(o.rainbowCountDown, 0);
        o.rainbowCountDown = 9;
        Scripted draws({}, {3});
        EXPECT_EQ(ChooseBoxColor(o, std::vector<Box>{{1, true}, {kRainbowColorID, true}}, pool, draws), 3);
        EXPECT_EQ(o.rainbowCountDown, 10);
    }
    {
        // Every pool colour held: after the redraws, the last draw.
        BoxOpening o{7, 4, 0, 5};
        std::vector<int> ints(101, 1);
        Scripted draws({}, ints);
        EXPECT_EQ(ChooseBoxColor(o, std::vector<Box>{{0, true}, {1, true}}, std::vector<int>{0, 1}, draws), 1);
        EXPECT_TRUE(draws.Spent());
    }
}

TEST(Rules, WhatACellTakes) {
    struct Case {
        Cell cell;
        bool free, swappable, fromDock, carriedBySwap;
    };
    const Case cases[] = {
        {{CellKind::Tile, false, false, false}, true, false, true, true},
        {{CellKind::Tile, true, false, false}, true, false, false, false},  // held shut, yet room
        {{CellKind::Tile, false, true, false}, false, true, false, true},
        {{CellKind::Tile, false, true, true}, false, false, false, false},  // finished: its box may take it
        {{CellKind::Tile, true, true, false}, false, true, false, false},
        {{CellKind::ForSale, false, false, false}, false, false, false, false},
        {{CellKind::Locked, false, false, false}, false, false, false, false},
        {{CellKind::Hole, false, false, false}, false, false, false, false},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE("case " + std::to_string(k));
        EXPECT_EQ(IsFreeTile(c.cell), c.free);
        EXPECT_EQ(IsSwappable(c.cell), c.swappable);
        EXPECT_EQ(AcceptsShoe(c.cell, false), c.fromDock);
        EXPECT_EQ(AcceptsShoe(c.cell, true), c.carriedBySwap);
    }
    const std::vector<Cell> full{{CellKind::Tile, false, true, false}, {CellKind::ForSale}, {CellKind::Locked}};
    EXPECT_TRUE(IsBoardFull(full));
    EXPECT_FALSE(IsBoardFull(std::vector<Cell>{{CellKind::Hole}, {CellKind::Tile, true, false, false}}));
}

TEST(Rules, ColourPickBandsAndDraws) {
    const std::vector<Band> bands{ParseBand("0_0,5"), ParseBand("0.5_0.9"), ParseBand("1_0")};
    EXPECT_FLOAT_EQ(bands[0][1], 0.5f) << "either decimal separator";
    const std::vector<Box> boxes{{2, true}, {1, false}, {0, true}};  // only the first two steer
    const std::vector<int> candidates{0, 1, 2, 3};
    {
        // Fill 0.2: chance 0.5; u below it picks among the box colours (only 2 is ready).
        Scripted d({0.4f}, {17});
        EXPECT_EQ(GetAColorID(candidates, {0.2f, bands, boxes}, d), 2);
    }
    {
        // u at the chance: the others, which leave the box colour out; r mod 3.
        Scripted d({0.5f}, {5});
        EXPECT_EQ(GetAColorID(candidates, {0.2f, bands, boxes}, d), 3);
    }
    {
        // Past every threshold the next-to-last band holds: chance 0.9.
        Scripted d({0.85f}, {4});
        EXPECT_EQ(GetAColorID(candidates, {1.0f, bands, boxes}, d), 2);
    }
    {
        // Every candidate a box colour and u above the chance: no colour, after the one draw.
        Scripted d({0.95f}, {});
        EXPECT_EQ(GetAColorID(std::vector<int>{2}, {1.0f, bands, boxes}, d), -1);
        EXPECT_TRUE(d.Spent());
    }
    {
        // No box ready: all candidates, entry r mod 4.
        Scripted d({0.1f}, {6});
        EXPECT_EQ(GetAColorID(candidates, {0.2f, bands, std::vector<Box>{{2, false}, {1, false}}}, d), 2);
    }
}

// Records what a pass tells, in order.
class Log final : public MergeEvents {
public:
    std::vector<std::string> said;
    void LaceLocked(const Lace& l) override { said.push_back("lock " + std::to_string(l.colorID)); }
    void LaceMoved(const Shoe& to, const Shoe& from, const Lace& take, const Lace* give, int freeSlot) override {
        said.push_back("move " + std::to_string(take.colorID) + " " + std::to_string(from.id) + ">" +
                       std::to_string(to.id) +
                       (give ? " for " + std::to_string(give->colorID) : " to slot " + std::to_string(freeSlot)));
    }
    void Vanished(int cell) override { said.push_back("vanish " + std::to_string(cell)); }
    void Finished(int cell) override { said.push_back("finish " + std::to_string(cell)); }
    void LeftGroup(int cell) override { said.push_back("leave " + std::to_string(cell)); }
    void Sorted(int cell) override { said.push_back("sort " + std::to_string(cell)); }
    void CycleEnded() override { said.push_back("cycle"); }
    void TakesColor(int cell) override { said.push_back("colour " + std::to_string(cell)); }
};

Board Row(const std::vector<std::vector<int>>& shoes) {
    Board b;
    b.width = static_cast<int>(shoes.size());
    b.height = 1;
    b.slotCount = 4;
    b.shoes.resize(shoes.size());
    for (size_t i = 0; i < shoes.size(); ++i) {
        if (shoes[i].empty()) continue;
        b.shoes[i].present = true;
        b.shoes[i].id = static_cast<int>(i);
        for (int c : shoes[i]) b.shoes[i].laces.push_back({c, -1, false});
    }
    return b;
}

TEST(Rules, APassTellsEachStepInTheOrderItTakesIt) {
    // Landing on 1 (0 0 1 1) between 0 0 and 3 1: colour 0 is the most plentiful (four to three).
    // Cell 0 is the heavier holder (55 to 50): it locks its own two, takes the other two into its
    // free slots and is complete. Then colour 1: cell 1 gathers the 1 of cell 2 and is not full.
    Board b = Row({{0, 0}, {0, 0, 1, 1}, {3, 1}});
    Log log;
    Group g = CollectConnectingShoes(b, 1);
    ASSERT_EQ(g.n, 3);
    RunCycles(b, g, 1, log);
    FinishSweep(b, log);
    const std::vector<std::string> expected{
        "lock 0",   "lock 0", "lock 0", "move 0 1>0 to slot 2", "lock 0", "move 0 1>0 to slot 3",
        "finish 0", "sort 1", "cycle",  // the finished gatherer leaves; the giver is regrouped
        "lock 1",   "lock 1", "lock 1", "move 1 2>1 to slot 2", "sort 1", "sort 2",
        "cycle",
        "colour 0",  // the sweep gives the finished shoe its colour
    };
    EXPECT_EQ(log.said, expected);
    EXPECT_EQ(g.n, 2) << "the finished shoe left the group";
}

}  // namespace

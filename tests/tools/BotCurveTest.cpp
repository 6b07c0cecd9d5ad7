// The claims of the balance report on made-up tallies: each verdict follows the interval, not the
// rate, so a rate that clears a bound by a hair does not meet it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/bot/Curve.h"

namespace {

using bot::LevelTally;

TEST(BotCurve, WilsonIntervalsAtTheEdgesAndTheMiddle) {
    struct Case {
        int wins, runs;
        double lo, hi;
    } cases[] = {{0, 200, 0.0, 0.0188}, {200, 200, 0.9812, 1.0}, {100, 200, 0.4313, 0.5687}, {60, 200, 0.2407, 0.3668}};
    for (const auto& c : cases) {
        const auto ci = bot::Wilson(c.wins, c.runs);
        EXPECT_NEAR(ci.lo, c.lo, 5e-4) << c.wins << "/" << c.runs;
        EXPECT_NEAR(ci.hi, c.hi, 5e-4) << c.wins << "/" << c.runs;
    }
}

// A block of ten levels: greedy and expert wins out of 200 per level; peaks at 7 and 10.
std::vector<LevelTally> Block(int firstLevel, const std::vector<int>& greedy, const std::vector<int>& expert) {
    std::vector<LevelTally> out;
    for (size_t i = 0; i < greedy.size(); ++i) {
        LevelTally t;
        t.level = firstLevel + static_cast<int>(i);
        t.peak = i == 6 || i == 9;
        t.by["greedy"] = {greedy[i], 200};
        t.by["lookahead"] = {(greedy[i] + expert[i]) / 2, 200};
        t.by["expert"] = {expert[i], 200};
        out.push_back(t);
    }
    return out;
}

const bot::Claim& Find(const std::vector<bot::Claim>& claims, const std::string& start) {
    for (const auto& c : claims)
        if (c.what.rfind(start, 0) == 0) return c;
    static const bot::Claim none{"missing", false, ""};
    ADD_FAILURE() << "no claim starting with " << start;
    return none;
}

TEST(BotCurve, VerdictsFollowTheIntervals) {
    // Greedy: a sure opening; the peaks 7 and 10 at 30% and 32%; everything else easy.
    const std::vector<int> greedy{200, 200, 199, 200, 200, 190, 60, 170, 160, 64};
    // Expert: peaks at 70% and 72%, the rest near certain.
    const std::vector<int> expert{200, 200, 200, 200, 200, 200, 140, 198, 196, 144};
    bot::CurveRules rules;
    auto set = Block(1, greedy, expert);
    set[5].forSale = true;  // tiles for sale on level 6, an easy level
    const auto good = bot::JudgeCurve(set, {}, rules);
    for (const auto& c : good) EXPECT_TRUE(c.met) << c.what << ": " << c.detail;

    struct Change {
        const char* claim;
        size_t level;  // index into the block
        int greedyWins, expertWins, lookaheadWins = -1;
    } changes[] = {
        // 191 of 200 is 95.5%, but its interval reaches down to 91.6%.
        {"Levels 1–5", 2, 191, 200},
        // 22% is above the floor, its lower bound (16.8%) is not.
        {"Every level:", 6, 44, 140},
        // 89% sits inside the band, the interval's top (92.6%) does not.
        {"On every peak", 9, 64, 178},
        // 60% on a level no goal marks hard: clearly harder than the peaks.
        {"No level is clearly harder", 7, 170, 110},
        // After the peak at 7, a level only a little easier for the greedy player.
        {"Every peak is followed", 7, 70, 198},
        // Never won: not shown winnable.
        {"Every level is won", 8, 160, 0},
        // Tiles for sale come on a level the greedy player loses too often for an easy one.
        {"Each new thing", 5, 150, 200},
        // The look-ahead player clearly better than the expert on one level.
        {"The expert player is stronger", 8, 160, 170, 196},
    };
    for (const auto& c : changes) {
        auto changed = set;
        changed[c.level].by["greedy"].wins = c.greedyWins;
        changed[c.level].by["expert"].wins = c.expertWins;
        if (c.lookaheadWins >= 0) changed[c.level].by["lookahead"].wins = c.lookaheadWins;
        const auto claims = bot::JudgeCurve(changed, {}, rules);
        EXPECT_FALSE(Find(claims, c.claim).met) << c.claim;
    }
}

TEST(BotCurve, TheLoopKeepsTheLastBlocksDifficulty) {
    const std::vector<int> greedy{200, 200, 199, 200, 200, 190, 60, 170, 160, 64};
    const std::vector<int> expert{200, 200, 200, 200, 200, 200, 140, 198, 196, 144};
    auto set = Block(1, greedy, expert);
    set[5].forSale = true;
    bot::CurveRules rules;
    // The same block again after level 10: kept. The first block's ease instead (everything
    // nearly always won): not kept.
    const auto again = Block(11, greedy, expert);
    const auto easy = Block(11, std::vector<int>(10, 199), std::vector<int>(10, 200));
    EXPECT_TRUE(Find(bot::JudgeCurve(set, again, rules), "After the last level").met);
    EXPECT_FALSE(Find(bot::JudgeCurve(set, easy, rules), "After the last level").met);
}

// Two blocks in which the expert's choices decide: a ramp to each peak, a wide lead there, losses
// the box draw does not decide, long peaks, a board of its own on every level.
std::vector<LevelTally> DecisionSet() {
    const std::vector<int> greedy{200, 200, 199, 200, 190, 170, 40, 170, 160, 40};
    const std::vector<int> expert{200, 200, 200, 198, 190, 176, 140, 196, 176, 144};
    auto set = Block(1, greedy, expert);
    const auto second = Block(11, greedy, expert);
    set.insert(set.end(), second.begin(), second.end());
    for (auto& l : set) {
        l.board = "....../board " + std::to_string(l.level);
        l.irregular = l.level % 2 == 0;
        l.goal = std::to_string(10 + l.level) + "_mid";
        l.colours = 6;
        const int lost = 200 - l.by["expert"].wins;
        l.play["expert"] = {lost, lost / 2, lost / 3, lost / 2, l.peak ? 40.0 : 25.0};
    }
    return set;
}

TEST(BotCurve, DecisionClaimsFollowTheirFigures) {
    bot::CurveRules rules;
    rules.boards = 20;
    const bot::Tally opening{1000, 1000};
    const auto set = DecisionSet();
    for (const auto& c : bot::JudgeDecisions(set, opening, rules)) EXPECT_TRUE(c.met) << c.what << ": " << c.detail;

    struct Change {
        const char* claim;
        void (*change)(std::vector<LevelTally>&);
    } changes[] = {
        // The greedy player at 50% on one peak: the pooled lead drops under 40 points.
        {"On the peaks", [](std::vector<LevelTally>& s) { s[6].by["greedy"].wins = 100; }},
        // Every loss on the second block's peaks decided by the box draw: over half of all.
        {"In at most",
         [](std::vector<LevelTally>& s) {
             for (size_t i : {16u, 19u}) s[i].play["expert"].boxBound = s[i].play["expert"].lost;
         }},
        // The level before the peak at 7 as easy as the block's first.
        {"Every block ramps", [](std::vector<LevelTally>& s) { s[5].by["expert"].wins = 199; }},
        // A peak the expert wins less than half the time.
        {"Every block ramps", [](std::vector<LevelTally>& s) { s[19].by["expert"].wins = 90; }},
        {"Every peak takes", [](std::vector<LevelTally>& s) { s[9].play["expert"].wonDrops = 34; }},
        {"No two levels alike", [](std::vector<LevelTally>& s) { s[4].board = s[3].board, s[4].goal = s[3].goal; }},
        {"At least 20 distinct boards", [](std::vector<LevelTally>& s) { s[4].board = s[3].board; }},
        {"At least 20 distinct boards", [](std::vector<LevelTally>& s) { s[1].irregular = false; }},
        {"Every block of 10 levels brings",
         [](std::vector<LevelTally>& s) {
             for (size_t i = 10; i < 20; ++i) s[i].board = s[i - 10].board;
         }},
    };
    for (const auto& c : changes) {
        auto changed = set;
        c.change(changed);
        EXPECT_FALSE(Find(bot::JudgeDecisions(changed, opening, rules), c.claim).met) << c.claim;
    }
    // A single loss of the first level in a thousand runs.
    EXPECT_FALSE(Find(bot::JudgeDecisions(set, {999, 1000}, rules), "Level 1:").met);
}

}  // namespace

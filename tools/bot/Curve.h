// What the balance report claims about a level set, each claim judged on the 95% intervals of
// the win rates (Wilson), so that a claim holds for the level set and not for the seed the report
// happened to be run with: a floor is met when the interval's lower bound reaches it, a band when
// the whole interval lies inside it, and one level is harder than another when their intervals
// do not overlap.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace bot {

struct Interval {
    double lo = 0, hi = 1;
};
// The Wilson score interval for `wins` out of `runs` at 95% (z = 1.96).
[[nodiscard]] Interval Wilson(int wins, int runs);

struct Tally {
    int wins = 0, runs = 0;
    [[nodiscard]] double Rate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0; }
    [[nodiscard]] Interval Ci() const { return Wilson(wins, runs); }
};

// One level as the claims see it: whether it is a planned peak (its goal is marked hard), what it
// brings, and the tally of each policy.
// How a policy's runs of a level went beyond the win rate: its losses, and how each loss looked.
struct PlayFigures {
    int lost = 0;
    int stranded = 0;     // losses with a finished shoe still on the board
    int boxBound = 0;     // losses with at least as many finished shoes on the board as boxes still needed
    int nearGoal = 0;     // losses one or two boxes short of the goal
    double wonDrops = 0;  // median drops of the won runs (0 when none was won)
};

struct LevelTally {
    int level = 0;
    bool peak = false;
    bool forSale = false, locked = false, sixSlots = false;
    std::map<std::string, Tally> by;
    std::map<std::string, PlayFigures> play;  // filled by the report; the curve's claims do not read it
    std::string board, goal;                  // the board's cells and the goal string
    int colours = 0;
    bool irregular = false;  // the board has holes or an outline that is not a rectangle
};

struct CurveRules {
    std::string floorPlayer = "greedy";  // the weak player, who must always have a chance
    std::string peakPlayer = "expert";   // the good player, who must meet real peaks
    std::string nextBest = "lookahead";  // the player the good one must beat (skipped when not played)
    int opening = 5;                     // the first levels, nearly always won
    double openingFloor = 0.95;
    double floor = 0.2;
    double peakLow = 0.5, peakHigh = 0.9;
    double easy = 0.8;  // a level that introduces something: the weak player's lower bound
    int block = 10;
    std::vector<int> boosterUnlock;  // levels on which the hammer, the swap and the shuffle unlock
    double loopMargin = 0.1;         // how far a loop block's mean may stray from the last block's
    // What makes the good player's choices count.
    double peakLead = 0.4;        // the good player's least lead over the weak one on the peaks, pooled
    double boxBoundShare = 0.5;   // the most of the good player's losses that the box draw may decide
    double rampFloor = 0.5;       // no level of a block below this for the good player
    double peakDrops = 35;        // the least median drops of the good player's wins on a peak
    int boards = 40;              // the least number of distinct boards in the set
    double irregularShare = 0.5;  // of those, the least share with holes or a cut outline
};

struct Claim {
    std::string what;
    bool met = false;
    std::string detail;  // the figures behind the verdict
};

// `set` is the level set in order from level 1; `loop` the levels played after its last one
// (may be empty).
[[nodiscard]] std::vector<Claim> JudgeCurve(const std::vector<LevelTally>& set, const std::vector<LevelTally>& loop,
                                            const CurveRules& rules);

// The claims about the good player's decisions and the variety of the set: the lead on the peaks,
// the losses the box draw decides, the ramp inside each block, the length of the peaks, distinct
// levels and boards. `opening` is the weak player's tally of level 1 over every run played of it.
[[nodiscard]] std::vector<Claim> JudgeDecisions(const std::vector<LevelTally>& set, const Tally& opening,
                                                const CurveRules& rules);

// "84% (77–89%)"
[[nodiscard]] std::string RateText(const Tally& t);
[[nodiscard]] std::string Percent(double v);

}  // namespace bot

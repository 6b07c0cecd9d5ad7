// The claims of the balance report and how each is judged.
#include "tools/bot/Curve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "game/Booster.h"

namespace bot {

namespace {

// The normal quantile of a two-sided 95% interval. Wilson squares it too, so a larger value widens
// the interval on both sides and asks more runs of a claim judged on a bound.
constexpr double kZ = 1.96;

// Returns a reference, so the fallback for a level the policy did not play has to be static; a
// local one would be gone on return. Otherwise the reference points into `l` and lives as long as
// it.
const Tally& Of(const LevelTally& l, const std::string& policy) {
    static const Tally none;
    const auto it = l.by.find(policy);
    return it == l.by.end() ? none : it->second;
}

// Joins level numbers for a detail text: {10, 20} gives "10, 20", and an empty list gives an empty
// string.
std::string Levels(const std::vector<int>& v) {
    std::string out;
    for (int x : v) out += (out.empty() ? "" : ", ") + std::to_string(x);
    return out;
}

// The mean of the win rates over the half-open range [from, to), each level weighing the same
// however often it was played: 9 of 10 and 50 of 100 give 70%, where pooled runs would give 54%.
// An empty range gives 0.
double Mean(const std::vector<LevelTally>& v, size_t from, size_t to, const std::string& policy) {
    double s = 0;
    for (size_t i = from; i < to; ++i) s += Of(v[i], policy).Rate();
    return to > from ? s / static_cast<double>(to - from) : 0;
}

}  // namespace

// The Wilson score interval, which stays useful at the extremes: 10 wins of 10 give about 0.72 to
// 1, not a width of zero. Without runs it returns the whole range 0 to 1, since nothing is known.
Interval Wilson(int wins, int runs) {
    if (runs <= 0) return {0, 1};
    // `n` is a double so that wins / n is not an integer division, which would turn each rate
    // below 1 into 0.
    const double n = runs, p = wins / n, z2 = kZ * kZ;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = kZ * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    // With no wins, centre and half are equal on paper, and with no losses their sum is 1;
    // rounding can push either end slightly past the range, hence the clamps.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::string Percent(double v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.0f%%", 100 * v);
    return buf;
}

std::string RateText(const Tally& t) {
    const Interval ci = t.Ci();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f%% (%.0f–%.0f%%)", 100 * t.Rate(), 100 * ci.lo, 100 * ci.hi);
    return buf;
}

// Judges each claim on interval ends, not on bare rates: "at least" tests a lower bound, and
// "clearly" means that two intervals do not touch. Too few runs therefore fail a claim rather than
// pass it by luck. `set` must hold consecutive levels in rising order, because blocks go by
// position and new things are looked up by level number. `loop` holds the levels played after the
// last one and may be empty.
std::vector<Claim> JudgeCurve(const std::vector<LevelTally>& set, const std::vector<LevelTally>& loop,
                              const CurveRules& r) {
    std::vector<Claim> out;
    // The claims below read set[at], front() and back(), which need at least one level.
    if (set.empty()) return out;
    const std::string& weak = r.floorPlayer;
    const std::string& good = r.peakPlayer;
    auto lo = [](const LevelTally& l, const std::string& p) { return Of(l, p).Ci().lo; };
    auto hi = [](const LevelTally& l, const std::string& p) { return Of(l, p).Ci().hi; };
    // The index of the smallest lower bound in [from, to); the strict comparison keeps the
    // earliest level on a tie. If this level passes a floor, the whole range does.
    auto lowest = [&](size_t from, size_t to, const std::string& p) {
        size_t at = from;
        for (size_t i = from; i < to; ++i)
            if (lo(set[i], p) < lo(set[at], p)) at = i;
        return at;
    };

    {
        // A set shorter than the opening is judged on what it has, and the claim's text names that
        // shorter range.
        const size_t n = std::min<size_t>(set.size(), static_cast<size_t>(r.opening));
        const size_t at = lowest(0, n, weak);
        out.push_back(
            {"Levels 1–" + std::to_string(n) + ": the " + weak + " player wins at least " + Percent(r.openingFloor),
             lo(set[at], weak) >= r.openingFloor,
             "lowest lower bound " + Percent(lo(set[at], weak)) + " (level " + std::to_string(set[at].level) + ")"});
    }
    {
        const size_t at = lowest(0, set.size(), weak);
        out.push_back(
            {"Every level: the " + weak + " player wins at least " + Percent(r.floor), lo(set[at], weak) >= r.floor,
             "lowest lower bound " + Percent(lo(set[at], weak)) + " (level " + std::to_string(set[at].level) + ")"});
    }

    // Blocks of ten: their peaks, the band the good player meets there, and that nothing in the
    // block is clearly harder than its peaks.
    std::vector<int> noPeak, outOfBand, harderThanPeak, noRelief;
    // Starts inverted, so that the first peak replaces both ends.
    double bandLo = 1, bandHi = 0;
    // Blocks go by position in the set, and the last may be short: 25 levels in blocks of ten end
    // with one of five. The block size must be above zero, or the loop would not advance.
    for (size_t from = 0; from < set.size(); from += static_cast<size_t>(r.block)) {
        const size_t to = std::min(set.size(), from + static_cast<size_t>(r.block));
        // The highest lower bound among the block's peaks. A bound is not negative, so -1 left
        // standing means that the block has no peak.
        double easiestPeakLo = -1;
        for (size_t i = from; i < to; ++i)
            if (set[i].peak) easiestPeakLo = std::max(easiestPeakLo, lo(set[i], good));
        if (easiestPeakLo < 0) noPeak.push_back(set[from].level);
        for (size_t i = from; i < to; ++i) {
            const LevelTally& l = set[i];
            if (!l.peak) {
                // Measured against the easiest peak: with peaks whose lower bounds are 40% and
                // 55%, a level whose upper bound is 50% is listed, though it may be no harder than
                // the first.
                if (easiestPeakLo >= 0 && hi(l, good) < easiestPeakLo) harderThanPeak.push_back(l.level);
                continue;
            }
            bandLo = std::min(bandLo, lo(l, good));
            bandHi = std::max(bandHi, hi(l, good));
            // The whole interval must lie inside the band: 38–62% misses a band of 40–70% although
            // its middle fits.
            if (lo(l, good) < r.peakLow || hi(l, good) > r.peakHigh) outOfBand.push_back(l.level);
            // The level after the set's last is the first of the loop. Without a loop a peak in
            // last place has no successor and is not judged for relief.
            const LevelTally* next = i + 1 < set.size() ? &set[i + 1] : (loop.empty() ? nullptr : &loop.front());
            // Relief needs a successor that is no peak and whose lower bound is above this peak's
            // upper bound for both players, so the first of two peaks in a row counts as not
            // relieved.
            if (next && (next->peak || lo(*next, good) <= hi(l, good) || lo(*next, weak) <= hi(l, weak)))
                noRelief.push_back(l.level);
        }
    }
    out.push_back({"Every block of " + std::to_string(r.block) + " levels has a peak (a level with a hard goal)",
                   noPeak.empty(), noPeak.empty() ? "" : "blocks without one start at level " + Levels(noPeak)});
    // With no peak in the set this holds for want of a counterexample; the claim before it is the
    // one that fails then.
    out.push_back(
        {"On every peak the " + good + " player wins between " + Percent(r.peakLow) + " and " + Percent(r.peakHigh),
         outOfBand.empty(),
         "intervals from " + Percent(bandLo) + " to " + Percent(bandHi) +
             (outOfBand.empty() ? "" : "; outside: level " + Levels(outOfBand))});
    out.push_back({"No level is clearly harder for the " + good + " player than its block's peaks",
                   harderThanPeak.empty(), harderThanPeak.empty() ? "" : "harder: level " + Levels(harderThanPeak)});
    out.push_back({"Every peak is followed by a level clearly easier for both players", noRelief.empty(),
                   noRelief.empty() ? "" : "not relieved: level " + Levels(noRelief)});

    // The first level stands for the whole set: if the next-best player has no tally there, the
    // claim is left out.
    if (set.front().by.count(r.nextBest) && r.nextBest != good) {
        // Stronger: never clearly beaten on a level, and ahead on the peaks.
        std::vector<int> beaten;
        double goodPeaks = 0, otherPeaks = 0;
        int peaks = 0;
        for (const auto& l : set) {
            if (lo(l, r.nextBest) > hi(l, good)) beaten.push_back(l.level);
            if (!l.peak) continue;
            goodPeaks += Of(l, good).Rate();
            otherPeaks += Of(l, r.nextBest).Rate();
            ++peaks;
        }
        // Without peaks both sums stay 0, and the strict comparison below then fails the claim.
        if (peaks > 0) goodPeaks /= peaks, otherPeaks /= peaks;
        out.push_back({"The " + good + " player is stronger than the " + r.nextBest +
                           " player: never clearly beaten on a level, and ahead on the peaks",
                       beaten.empty() && goodPeaks > otherPeaks,
                       "on the peaks " + Percent(goodPeaks) + " against " + Percent(otherPeaks) +
                           (beaten.empty() ? "" : "; beaten on level " + Levels(beaten))});
    }

    {
        // Finds the level with the fewest wins, the earliest on a tie; if that one was won at all,
        // each of them was.
        size_t at = 0;
        for (size_t i = 0; i < set.size(); ++i)
            if (Of(set[i], good).wins < Of(set[at], good).wins) at = i;
        out.push_back({"Every level is won by the " + good + " player", Of(set[at], good).wins > 0,
                       "fewest wins: " + std::to_string(Of(set[at], good).wins) + " of " +
                           std::to_string(Of(set[at], good).runs) + " (level " + std::to_string(set[at].level) + ")"});
    }

    {
        // The first level of each thing a player meets, and whether it is an easy one.
        std::vector<std::pair<std::string, int>> firsts;
        // Records the first level, in set order, that has the given flag. A thing that does not
        // occur adds no entry and so cannot fail the claim.
        auto first = [&](const char* what, bool LevelTally::*has) {
            for (const auto& l : set)
                if (l.*has) {
                    firsts.emplace_back(what, l.level);
                    return;
                }
        };
        first("tiles for sale", &LevelTally::forSale);
        first("locked tiles", &LevelTally::locked);
        first("six-slot shoes", &LevelTally::sixSlots);
        // Boosters are met at their unlock level, not by a flag. Those outside the set are
        // skipped, since the lookup below would index past its ends.
        for (size_t b = 0; b < r.boosterUnlock.size() && b < game::kBoosters.size(); ++b)
            if (r.boosterUnlock[b] >= set.front().level && r.boosterUnlock[b] <= set.back().level)
                firsts.emplace_back(std::string("the ") + game::kBoosters[b].name, r.boosterUnlock[b]);
        bool met = true;
        std::string detail;
        for (const auto& [what, level] : firsts) {
            // Turns a level number into a position, which relies on consecutive levels: in a set
            // from level 1, level 13 is at index 12.
            const LevelTally& l = set[static_cast<size_t>(level - set.front().level)];
            met = met && !l.peak && lo(l, weak) >= r.easy;
            detail += (detail.empty() ? "" : "; ") + what + ": level " + std::to_string(level) + " (" + weak + " " +
                      RateText(Of(l, weak)) + ")";
        }
        out.push_back({"Each new thing first comes on an easy level (no peak, the " + weak + " player's lower bound " +
                           Percent(r.easy) + " or more)",
                       met, detail});
    }

    if (!loop.empty()) {
        // Compares equally long stretches: with 40 levels and a loop of 10, the loop is held
        // against the set's last ten.
        const size_t n = std::min(loop.size(), set.size());
        const size_t from = set.size() - n;
        bool met = true;
        std::string detail;
        for (const std::string& p : {weak, good}) {
            const double last = Mean(set, from, set.size(), p), again = Mean(loop, 0, n, p);
            // The margin counts both ways, so a loop that turns easier fails as well as one that
            // turns harder, and both players must stay within it.
            met = met && std::abs(again - last) <= r.loopMargin;
            detail += (detail.empty() ? "" : "; ") + p + ": " + Percent(again) + " after, " + Percent(last) +
                      " on levels " + std::to_string(set[from].level) + "–" + std::to_string(set.back().level);
        }
        // `lowest` reads only `set`, so the loop gets a scan of its own, held to the same floor.
        size_t at = 0;
        for (size_t i = 0; i < n; ++i)
            if (lo(loop[i], weak) < lo(loop[at], weak)) at = i;
        met = met && lo(loop[at], weak) >= r.floor;
        detail += "; lowest " + weak + " lower bound " + Percent(lo(loop[at], weak)) + " (level " +
                  std::to_string(loop[at].level) + ")";
        // The 0.5 rounds before the cast cuts off the fraction: 100 * 0.29 is slightly under 29 in
        // floating point and would print as 28.
        out.push_back({"After the last level the cycle keeps the last block's difficulty (mean win rates within " +
                           std::to_string(static_cast<int>(100 * r.loopMargin + 0.5)) + " points, the " + weak +
                           " floor kept)",
                       met, detail});
    }
    return out;
}

// Judges how the levels play, from the play figures, boards and goals beside the win rates.
// `opening` is a separate tally for the set's first level. As in JudgeCurve, blocks go by
// position, so the order of `set` matters.
std::vector<Claim> JudgeDecisions(const std::vector<LevelTally>& set, const Tally& opening, const CurveRules& r) {
    std::vector<Claim> out;
    if (set.empty()) return out;
    const std::string& weak = r.floorPlayer;
    const std::string& good = r.peakPlayer;
    auto figures = [](const LevelTally& l, const std::string& p) {
        static const PlayFigures none;
        const auto it = l.play.find(p);
        return it == l.play.end() ? none : it->second;
    };

    {
        // The peaks pooled: the good player's lower bound against the weak one's upper bound.
        Tally g, w;
        // Adds up runs rather than averaging rates, so a peak with more runs weighs more and the
        // interval narrows with the total.
        for (const auto& l : set)
            if (l.peak) {
                g.wins += Of(l, good).wins, g.runs += Of(l, good).runs;
                w.wins += Of(l, weak).wins, w.runs += Of(l, weak).runs;
            }
        // The smallest lead the intervals allow: 55–65% against 25–35% counts as 20 points, not
        // 30.
        const double lead = g.Ci().lo - w.Ci().hi;
        // The 1e-9 forgives rounding when the lead is exactly the one asked for. In the text,
        // floor rounds a negative lead correctly too: -12.4 prints as -12, where adding 0.5 and
        // casting would give -11.
        out.push_back({"On the peaks the " + good + " player leads the " + weak + " player by at least " +
                           std::to_string(static_cast<int>(100 * r.peakLead + 0.5)) + " points",
                       g.runs > 0 && lead >= r.peakLead - 1e-9,
                       good + " " + RateText(g) + " against " + RateText(w) + ": at least " +
                           std::to_string(static_cast<int>(std::floor(100 * lead + 0.5))) + " points"});
    }
    {
        std::string detail;
        bool met = true;
        // Both players are reported, but the good player's losses alone decide the verdict.
        for (const std::string& p : {good, weak}) {
            PlayFigures sum;
            for (const auto& l : set) {
                const PlayFigures f = figures(l, p);
                sum.lost += f.lost, sum.stranded += f.stranded, sum.boxBound += f.boxBound, sum.nearGoal += f.nearGoal;
            }
            // A Tally used as a share: the box-bound losses stand as wins and all losses as runs,
            // which yields an interval for the share.
            const Tally bound{sum.boxBound, sum.lost};
            // The upper bound must stay within the limit, so a handful of losses proves little:
            // Wilson(0, 5) still reaches 0.43. No loss at all meets the claim.
            if (p == good) met = sum.lost == 0 || bound.Ci().hi <= r.boxBoundShare;
            detail += (detail.empty() ? "" : "; ") + p + ": " + RateText(bound) + " of " + std::to_string(sum.lost) +
                      " losses, a finished shoe waiting in " + Percent(Tally{sum.stranded, sum.lost}.Rate()) +
                      ", 1–2 boxes short in " + Percent(Tally{sum.nearGoal, sum.lost}.Rate());
        }
        out.push_back({"In at most " + Percent(r.boxBoundShare) + " of the " + good +
                           " player's losses the board holds as many finished shoes as boxes still needed",
                       met, detail});
    }
    {
        // Inside each block: the level before each peak clearly harder than the block's first.
        std::vector<int> flat, low;
        double beforeLo = 1, beforeHi = 0;
        for (size_t from = 0; from < set.size(); from += static_cast<size_t>(r.block)) {
            const size_t to = std::min(set.size(), from + static_cast<size_t>(r.block));
            for (size_t i = from; i < to; ++i) {
                if (Of(set[i], good).Ci().lo < r.rampFloor) low.push_back(set[i].level);
                // A peak that opens its block has no level before it inside the block, and testing
                // that first keeps i - 1 from going below zero. In a run of peaks just the first
                // is judged.
                if (!set[i].peak || i == from || set[i - 1].peak) continue;
                const LevelTally& before = set[i - 1];
                beforeLo = std::min(beforeLo, Of(before, good).Rate());
                beforeHi = std::max(beforeHi, Of(before, good).Rate());
                // When the peak is the block's second level, the level before it is also the
                // first, so there is no ramp. Otherwise the intervals must be apart: a first level
                // at 85–95% needs the one before the peak to stay below 85%.
                if (i - 1 == from || Of(before, good).Ci().hi >= Of(set[from], good).Ci().lo)
                    flat.push_back(set[i].level);
            }
        }
        out.push_back(
            {"Every block ramps for the " + good +
                 " player: the level before each peak clearly harder than the block's first, no level under " +
                 Percent(r.rampFloor),
             flat.empty() && low.empty(),
             "before the peaks " + Percent(beforeLo) + " to " + Percent(beforeHi) +
                 (flat.empty() ? "" : "; no ramp before level " + Levels(flat)) +
                 (low.empty() ? "" : "; under the floor: level " + Levels(low))});
    }
    {
        std::vector<int> shortPeaks;
        // `hi` also tells whether there was anything to judge: it stays 0 without a peak, or when
        // no peak has a drop count, and the claim fails.
        double lo = 1e9, hi = 0;
        for (const auto& l : set) {
            if (!l.peak) continue;
            const double d = figures(l, good).wonDrops;
            lo = std::min(lo, d), hi = std::max(hi, d);
            // Compares the unrounded median; the text cuts the fraction off, so 23.5 shows as 23.
            if (d < r.peakDrops) shortPeaks.push_back(l.level);
        }
        out.push_back({"Every peak takes the " + good + " player at least " +
                           std::to_string(static_cast<int>(r.peakDrops)) + " drops (the median of its wins)",
                       hi > 0 && shortPeaks.empty(),
                       hi > 0 ? "from " + std::to_string(static_cast<int>(lo)) + " to " +
                                    std::to_string(static_cast<int>(hi)) + " drops" +
                                    (shortPeaks.empty() ? "" : "; shorter: level " + Levels(shortPeaks))
                              : "no peak"});
    }
    {
        std::set<std::string> levels;
        std::vector<int> repeated;
        // insert reports false for a key already there, so the list names the second and later
        // copies, not the level they repeat.
        for (const auto& l : set)
            if (!levels.insert(l.board + " " + l.goal + " " + std::to_string(l.colours)).second)
                repeated.push_back(l.level);
        out.push_back({"No two levels alike (board, goal or colours)", repeated.empty(),
                       std::to_string(levels.size()) + " distinct of " + std::to_string(set.size()) +
                           (repeated.empty() ? "" : "; repeats: level " + Levels(repeated))});
    }
    {
        std::set<std::string> boards, irregular;
        std::vector<int> stale;
        for (size_t from = 0; from < set.size(); from += static_cast<size_t>(r.block)) {
            const size_t to = std::min(set.size(), from + static_cast<size_t>(r.block));
            bool fresh = false;
            for (size_t i = from; i < to; ++i) {
                // The insert comes before `|| fresh` on purpose: the other way round,
                // short-circuiting would skip it after the block's first new board, and a later
                // block could then count an old board as new.
                fresh = boards.insert(set[i].board).second || fresh;
                if (set[i].irregular) irregular.insert(set[i].board);
            }
            if (!fresh) stale.push_back(set[from].level);
        }
        // A share of the number of boards asked for, not of those found, rounded up: 0.4 of 12 is
        // 4.8 and asks for 5.
        const int need = static_cast<int>(std::ceil(r.irregularShare * r.boards));
        out.push_back({"At least " + std::to_string(r.boards) + " distinct boards, " + std::to_string(need) +
                           " of them with holes or a cut outline",
                       static_cast<int>(boards.size()) >= r.boards && static_cast<int>(irregular.size()) >= need,
                       std::to_string(boards.size()) + " boards, " + std::to_string(irregular.size()) +
                           " with holes or a cut outline"});
        out.push_back({"Every block of " + std::to_string(r.block) + " levels brings a board not seen before",
                       stale.empty(), stale.empty() ? "" : "none new in the block from level " + Levels(stale)});
    }
    {
        const int lost = opening.runs - opening.wins;
        char rate[64];
        // Three decimals, because a rare loss would vanish in whole percents: Wilson(10000, 10000)
        // still allows about 0.038% lost. One minus the lower bound for winning is the upper bound
        // for losing, and max keeps zero runs from dividing by zero.
        std::snprintf(rate, sizeof rate, "%.3f%%, at most %.3f%% on the interval",
                      100.0 * lost / std::max(1, opening.runs), 100 * (1 - opening.Ci().lo));
        // Judged on the bare count, unlike the rates: a single loss fails it, and so does a tally
        // without runs.
        out.push_back(
            {"Level " + std::to_string(set.front().level) + ": the " + weak + " player loses none of its runs",
             opening.runs > 0 && lost == 0,
             std::to_string(lost) + " lost of " + std::to_string(opening.runs) + " (" + rate + ")"});
    }
    return out;
}

}  // namespace bot

// The claims of the balance report and how each is judged.
#include "tools/bot/Curve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/board/Booster.h"

namespace bot {

namespace {

constexpr double kZ = 1.96;

const Tally& Of(const LevelTally& l, const std::string& policy) {
    static const Tally none;
    const auto it = l.by.find(policy);
    return it == l.by.end() ? none : it->second;
}

std::string Levels(const std::vector<int>& v) {
    std::string out;
    for (int x : v) out += (out.empty() ? "" : ", ") + std::to_string(x);
    return out;
}

double Mean(const std::vector<LevelTally>& v, size_t from, size_t to, const std::string& policy) {
    double s = 0;
    for (size_t i = from; i < to; ++i) s += Of(v[i], policy).Rate();
    return to > from ? s / static_cast<double>(to - from) : 0;
}

}  // namespace

Interval Wilson(int wins, int runs) {
    if (runs <= 0) return {0, 1};
    const double n = runs, p = wins / n, z2 = kZ * kZ;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = kZ * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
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

std::vector<Claim> JudgeCurve(const std::vector<LevelTally>& set, const std::vector<LevelTally>& loop,
                              const CurveRules& r) {
    std::vector<Claim> out;
    if (set.empty()) return out;
    const std::string& weak = r.floorPlayer;
    const std::string& good = r.peakPlayer;
    auto lo = [](const LevelTally& l, const std::string& p) { return Of(l, p).Ci().lo; };
    auto hi = [](const LevelTally& l, const std::string& p) { return Of(l, p).Ci().hi; };
    auto lowest = [&](size_t from, size_t to, const std::string& p) {
        size_t at = from;
        for (size_t i = from; i < to; ++i)
            if (lo(set[i], p) < lo(set[at], p)) at = i;
        return at;
    };

    {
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
    double bandLo = 1, bandHi = 0;
    for (size_t from = 0; from < set.size(); from += static_cast<size_t>(r.block)) {
        const size_t to = std::min(set.size(), from + static_cast<size_t>(r.block));
        double easiestPeakLo = -1;
        for (size_t i = from; i < to; ++i)
            if (set[i].peak) easiestPeakLo = std::max(easiestPeakLo, lo(set[i], good));
        if (easiestPeakLo < 0) noPeak.push_back(set[from].level);
        for (size_t i = from; i < to; ++i) {
            const LevelTally& l = set[i];
            if (!l.peak) {
                if (easiestPeakLo >= 0 && hi(l, good) < easiestPeakLo) harderThanPeak.push_back(l.level);
                continue;
            }
            bandLo = std::min(bandLo, lo(l, good));
            bandHi = std::max(bandHi, hi(l, good));
            if (lo(l, good) < r.peakLow || hi(l, good) > r.peakHigh) outOfBand.push_back(l.level);
            const LevelTally* next = i + 1 < set.size() ? &set[i + 1] : (loop.empty() ? nullptr : &loop.front());
            if (next && (next->peak || lo(*next, good) <= hi(l, good) || lo(*next, weak) <= hi(l, weak)))
                noRelief.push_back(l.level);
        }
    }
    out.push_back({"Every block of " + std::to_string(r.block) + " levels has a peak (a level with a hard goal)",
                   noPeak.empty(), noPeak.empty() ? "" : "blocks without one start at level " + Levels(noPeak)});
    out.push_back(
        {"On every peak the " + good + " player wins between " + Percent(r.peakLow) + " and " + Percent(r.peakHigh),
         outOfBand.empty(),
         "intervals from " + Percent(bandLo) + " to " + Percent(bandHi) +
             (outOfBand.empty() ? "" : "; outside: level " + Levels(outOfBand))});
    out.push_back({"No level is clearly harder for the " + good + " player than its block's peaks",
                   harderThanPeak.empty(), harderThanPeak.empty() ? "" : "harder: level " + Levels(harderThanPeak)});
    out.push_back({"Every peak is followed by a level clearly easier for both players", noRelief.empty(),
                   noRelief.empty() ? "" : "not relieved: level " + Levels(noRelief)});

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
        if (peaks > 0) goodPeaks /= peaks, otherPeaks /= peaks;
        out.push_back({"The " + good + " player is stronger than the " + r.nextBest +
                           " player: never clearly beaten on a level, and ahead on the peaks",
                       beaten.empty() && goodPeaks > otherPeaks,
                       "on the peaks " + Percent(goodPeaks) + " against " + Percent(otherPeaks) +
                           (beaten.empty() ? "" : "; beaten on level " + Levels(beaten))});
    }

    {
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
        for (size_t b = 0; b < r.boosterUnlock.size() && b < game::kBoosters.size(); ++b)
            if (r.boosterUnlock[b] >= set.front().level && r.boosterUnlock[b] <= set.back().level)
                firsts.emplace_back(std::string("the ") + game::kBoosters[b].name, r.boosterUnlock[b]);
        bool met = true;
        std::string detail;
        for (const auto& [what, level] : firsts) {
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
        const size_t n = std::min(loop.size(), set.size());
        const size_t from = set.size() - n;
        bool met = true;
        std::string detail;
        for (const std::string& p : {weak, good}) {
            const double last = Mean(set, from, set.size(), p), again = Mean(loop, 0, n, p);
            met = met && std::abs(again - last) <= r.loopMargin;
            detail += (detail.empty() ? "" : "; ") + p + ": " + Percent(again) + " after, " + Percent(last) +
                      " on levels " + std::to_string(set[from].level) + "–" + std::to_string(set.back().level);
        }
        size_t at = 0;
        for (size_t i = 0; i < n; ++i)
            if (lo(loop[i], weak) < lo(loop[at], weak)) at = i;
        met = met && lo(loop[at], weak) >= r.floor;
        detail += "; lowest " + weak + " lower bound " + Percent(lo(loop[at], weak)) + " (level " +
                  std::to_string(loop[at].level) + ")";
        out.push_back({"After the last level the cycle keeps the last block's difficulty (mean win rates within " +
                           std::to_string(static_cast<int>(100 * r.loopMargin + 0.5)) + " points, the " + weak +
                           " floor kept)",
                       met, detail});
    }
    return out;
}

}  // namespace bot

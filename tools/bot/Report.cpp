// eyelet-bot report: plays every level a number of times per policy, each run in a fresh game
// with a seed derived from the report's seed, on several processes; judges the claims of the
// difficulty curve on the intervals of the win rates, again from a second seed when asked; and
// writes it all as docs/balance.md with a plot of the win rates in docs/balance.svg.
#include "tools/bot/Report.h"

#include "tools/bot/DailyCheck.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "game/Booster.h"
#include "tools/bot/Batch.h"
#include "tools/bot/Curve.h"
#include "tools/bot/Plot.h"
#include "tools/bot/Runs.h"
#include "tools/bot/Sweep.h"
#include "tools/bot/Table.h"

namespace bot {

namespace {

// The order counts as well as the names: the first policy listed supplies the level facts and
// plays the extra first-level runs, and the last one is treated as the strong player in the pacing
// table and the winning-run column. Command names the policies only when they differ from this
// list.
const std::vector<std::string> kDefaultPolicies{"greedy", "lookahead", "expert"};

// Filled by ParseArgs and then completed by ReportMain, which replaces the markers 0 in last and
// -1 in loop with real numbers once the count of levels is known. Command must see them only after
// that.
struct Options {
    int runs = 200;
    uint64_t seed = 1;
    bool second = false;
    uint64_t secondSeed = 2;
    int first = 1, last = 0;  // last 0: every level image once
    int loop = -1;            // levels played after the last one; -1: a block when the whole set is played
    std::vector<std::string> policies = kDefaultPolicies;
    std::string out = "docs/balance.md", svg = "docs/balance.svg";
    std::string assets = EYELET_ASSETS_DIR;
    bool sweep = false;
    // ReportMain overwrites this before parsing with the machine's thread count, held between 1
    // and 4, so this default does not reach a report.
    int jobs = 4;
    int tutorialRuns = 0;            // more runs of the first level by the weak player, for its loss rate
    int shard = 1, shards = 1;       // this process plays every shards-th run, from run shard - 1
    std::string table;               // where the runs played go, a line each
    std::vector<std::string> merge;  // tables of shards to make the report from, instead of playing
};

using Runs = std::vector<BatchResult>;

// One seed's pass over the levels: the runs of each level and policy.
struct Pass {
    uint64_t seed = 0;
    // Keyed by level and policy. The position of a run in its vector is used as its run number
    // when RateTable works out the seed to play it again, so runs must be appended in the order
    // they were planned.
    std::map<std::pair<int, std::string>, Runs> runs;
    // ReportMain counts only the extra runs here. Judge adds the ordinary first-level runs in a
    // local copy, so this field itself stays as it was filled.
    Tally opening;  // the weak player on the first level, the extra runs included
    std::vector<Claim> claims;
    std::vector<LevelTally> set, loop;
};

// Lost and stuck runs both count in the denominator; only a won run counts as a win. With 3 wins,
// 1 loss and 1 stuck run the tally is 3 of 5.
Tally TallyOf(const Runs& runs) {
    Tally t;
    for (const auto& r : runs) {
        ++t.runs;
        t.wins += r.outcome.end == LevelOutcome::End::Won;
    }
    return t;
}

// The figure f picks from each outcome is copied out and sorted, so the runs keep their order. An
// even count averages the two middle values: 3, 8, 10, 20 gives m = 2 and (8 + 10) / 2 = 9. No
// runs give 0.
template <class F>
double Median(const Runs& runs, F f) {
    std::vector<double> v;
    for (const auto& r : runs) v.push_back(f(r.outcome));
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// An empty list returns 0 before the division, which would otherwise be 0 / 0 and print as
// not-a-number in the tables.
template <class F>
double Mean(const Runs& runs, F f) {
    if (runs.empty()) return 0;
    double s = 0;
    for (const auto& r : runs) s += f(r.outcome);
    return s / static_cast<double>(runs.size());
}

// snprintf never writes past the buffer: a number longer than 47 characters would be cut short,
// not overflow it.
std::string Fixed(double v, int digits) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// Counts each reason for not winning and names the most frequent, for example "no room (7 of 12)",
// where 12 is all runs that were lost or stuck. The map is sorted and the comparison below is
// strict, so a tie goes to the reason first in the alphabet and the text is the same on each run.
std::string CommonLoss(const Runs& runs) {
    std::map<std::string, int> count;
    int lost = 0;
    for (const auto& r : runs) {
        if (r.outcome.end == LevelOutcome::End::Lost) ++count[r.outcome.loss], ++lost;
        // The prefix keeps a stuck run apart from a loss that happens to carry the same text.
        if (r.outcome.end == LevelOutcome::End::Stuck) ++count["stuck: " + r.outcome.stuck], ++lost;
    }
    // This return also guards the search below, which starts from count.begin() and needs at least
    // one entry.
    if (lost == 0) return "-";
    auto best = count.begin();
    for (auto it = count.begin(); it != count.end(); ++it)
        if (it->second > best->second) best = it;
    return best->first + " (" + std::to_string(best->second) + " of " + std::to_string(lost) + ")";
}

// Gives the same comma-separated form that --policies reads, so the command printed in the report
// can be typed again.
std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& x : v) out += (out.empty() ? "" : ",") + x;
    return out;
}

// A goal string's difficulty word: easy and mid by name, anything else hard.
bool HardGoal(const std::string& goal) {
    // The word lies between the first and second underscore. "x_Mid_y" has a = 1 and the next
    // underscore at 5, so 5 - 1 - 1 = 3 letters are taken: "Mid", which is not hard. A goal
    // without an underscore is not hard either.
    const auto a = goal.find('_');
    if (a == std::string::npos) return false;
    // When there is no second underscore, find returns npos and the length becomes huge; substr
    // cuts it to the end of the string, so "x_hard" still gives "hard".
    std::string word = goal.substr(a + 1, goal.find('_', a + 1) - a - 1);
    // std::tolower is undefined for negative values other than EOF, and a plain char can be
    // negative, hence the cast to unsigned char first.
    for (auto& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word != "easy" && word != "mid";
}

// Parts with a count of zero are left out. A 5 by 6 board with 28 tiles, 2 of them for sale and
// nothing locked or preplaced, reads "5×6, 28, 2 for sale".
std::string Board(const LevelFacts& f) {
    std::string s = std::to_string(f.width) + "×" + std::to_string(f.height) + ", " + std::to_string(f.tiles);
    if (f.forSale) s += ", " + std::to_string(f.forSale) + " for sale";
    if (f.locked) s += ", " + std::to_string(f.locked) + " locked";
    if (f.preplaced) s += ", " + std::to_string(f.preplaced) + " shoes";
    return s;
}

// The values of scene.json that shape every level, as the file has them.
void TuningSection(std::ostream& md, const std::string& assets) {
    // If scene.json cannot be read the whole section is left out and the report goes on without
    // it.
    engine::Json j;
    if (!ReadJsonFile(assets + "/scene.json", j)) return;
    static const char* const fields[] = {"/shoeManager/minLace",
                                         "/shoeManager/maxLace",
                                         "/shoeManager/maxSameColorCount",
                                         "/shoeManager/maxColorAtMilestone",
                                         "/shoeManager/colorWeight",
                                         "/shoeManager/freeSlotWeight",
                                         "/shoeManager/otherColorCountWeight",
                                         "/shoeManager/colorCountWeight",
                                         "/levelManager/rainbowEveryColors",
                                         "/levelManager/priorities",
                                         "/levelManager/maxColorCountLimit",
                                         "/levelManager/tileForSalePrice",
                                         "/levelManager/coinPerLevel",
                                         "/levelManager/levelToUnlockBoosters",
                                         "/levelManager/boosterPrices"};
    md << "## Tuning values\n\nThe values of scene.json that shape every level (each level's own are its image, "
          "goal string and colour count above).\n\n| field | value |\n|---|---|\n";
    for (const char* f : fields) {
        // A field the file does not have gets no row, so the table shows only values that are
        // really set there.
        if (const engine::Json* at = j.At(f)) md << "| `" << f << "` | `" << at->Dump() << "` |\n";
    }
    md << "\n";
}

// Returns false at the first argument it cannot accept, with o partly filled, so the caller must
// not use o after a failure. When an option is repeated the last value wins, except for --merge,
// whose files add up.
bool ParseArgs(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The one option without a value, so it is handled before the check that a value follows.
        if (a == "--sweep") {
            o.sweep = true;
            continue;
        }
        if (i + 1 >= args.size()) return false;
        const std::string v = args[++i];
        char* end = nullptr;
        // strtol stops at the first character that is not part of the number, so a nonzero *end
        // means trailing text such as "20x". An empty value would pass that test, hence the
        // separate check. A number too large for long is clamped to its limit and then fails the
        // range.
        auto number = [&](long lo, long hi, int& to) {
            const long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || n < lo || n > hi) return false;
            to = static_cast<int>(n);
            return true;
        };
        // strtoull accepts a minus sign and wraps the result, so -1 would turn into the largest
        // 64-bit seed; the sign is refused instead.
        auto seed = [&](uint64_t& to) {
            const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || *end || v[0] == '-') return false;
            to = n;
            return true;
        };
        if (a == "--runs") {
            if (!number(1, 100000, o.runs)) return false;
        } else if (a == "--seed") {
            if (!seed(o.seed)) return false;
        } else if (a == "--second-seed") {
            if (!seed(o.secondSeed)) return false;
            // Naming a second seed is what turns the second pass on; the default value of
            // secondSeed alone does nothing.
            o.second = true;
        } else if (a == "--jobs") {
            if (!number(1, 256, o.jobs)) return false;
        } else if (a == "--loop") {
            if (!number(0, 1000, o.loop)) return false;
        } else if (a == "--levels") {
            const auto dash = v.find('-');
            // A single number stands for a range of one level: "7" gives lo and hi both "7", while
            // "3-12" is split at the dash.
            const std::string lo = v.substr(0, dash), hi = dash == std::string::npos ? lo : v.substr(dash + 1);
            o.first = std::atoi(lo.c_str());
            o.last = std::atoi(hi.c_str());
            // atoi gives 0 for text that does not start with a number, so such a lower bound falls
            // to the test against 1. An upper bound of 0 is refused as well, being below the lower
            // one, so the "every level" marker cannot be typed.
            if (o.first < 1 || o.last < o.first || o.last > 100000) return false;
        } else if (a == "--policies") {
            // The default list is dropped first, so the option replaces it and does not add to it.
            // MakePolicy is called here only to learn whether the name exists; the policy it makes
            // is thrown away.
            o.policies.clear();
            std::stringstream ss(v);
            std::string p;
            while (std::getline(ss, p, ','))
                if (!MakePolicy(p))
                    return false;
                else
                    o.policies.push_back(p);
            if (o.policies.empty()) return false;
        } else if (a == "--out") {
            o.out = v;
        } else if (a == "--svg") {
            o.svg = v;
        } else if (a == "--assets") {
            o.assets = v;
        } else if (a == "--tutorial-runs") {
            if (!number(0, 10000000, o.tutorialRuns)) return false;
        } else if (a == "--shard") {
            // K counts from 1 and may not exceed N. "2/3" gives shard 2 of 3, which ReportMain
            // turns into the run indices 1, 4, 7 and so on.
            const auto slash = v.find('/');
            if (slash == std::string::npos) return false;
            const std::string k = v.substr(0, slash), n = v.substr(slash + 1);
            const long kk = std::strtol(k.c_str(), &end, 10);
            if (k.empty() || *end) return false;
            const long nn = std::strtol(n.c_str(), &end, 10);
            if (n.empty() || *end || nn < 1 || nn > 1000000 || kk < 1 || kk > nn) return false;
            o.shard = static_cast<int>(kk);
            o.shards = static_cast<int>(nn);
        } else if (a == "--table") {
            o.table = v;
        } else if (a == "--merge") {
            // Files are separated by commas, so a file name cannot hold one. Empty pieces are
            // skipped, and a list with nothing but commas is refused.
            std::stringstream ss(v);
            std::string f;
            while (std::getline(ss, f, ','))
                if (!f.empty()) o.merge.push_back(f);
            if (o.merge.empty()) return false;
        } else {
            return false;
        }
    }
    // A shard writes its runs, and a merge plays none.
    if (o.shards > 1 && o.table.empty()) return false;
    // These combinations are tested after the loop because the options may come in any order. The
    // rule also means that a merge always writes its own table as shard 1 of 1.
    if (!o.merge.empty() && o.shards > 1) return false;
    return true;
}

// The arguments that decide which runs a report plays and what it says of them: the same for
// every shard of one report, whatever the processes.
std::string Command(const Options& o) {
    // Stored at the head of each table and compared as plain text when merging, so an option that
    // changes which runs are played must appear here, or tables of different reports would be
    // joined. Jobs, shard numbers and output files are left out because they may differ between
    // shards of one report.
    std::string c = "eyelet-bot report --runs " + std::to_string(o.runs) + " --seed " + std::to_string(o.seed);
    if (o.second) c += " --second-seed " + std::to_string(o.secondSeed);
    c += " --levels " + std::to_string(o.first) + "-" + std::to_string(o.last) + " --loop " + std::to_string(o.loop);
    if (o.policies != kDefaultPolicies) c += " --policies " + Join(o.policies);
    if (o.tutorialRuns > 0) c += " --tutorial-runs " + std::to_string(o.tutorialRuns);
    if (o.sweep) c += " --sweep";
    return c;
}

// Takes the values by copy, so filtering and sorting leave the caller's vector alone. Values that
// keep refuses are dropped before the middle is taken, and 0 is returned when none remain.
template <class F>
double MedianOf(std::vector<double> v, F keep) {
    std::erase_if(v, [&](double x) { return !keep(x); });
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Won runs give only their number of drops, lost runs only the counters, and stuck runs give
// neither. wonDrops is 0 when no run was won, which cannot be told from the value alone.
PlayFigures FiguresOf(const Runs& runs) {
    PlayFigures f;
    std::vector<double> won;
    for (const auto& r : runs) {
        const LevelOutcome& o = r.outcome;
        if (o.end == LevelOutcome::End::Won) won.push_back(o.moves);
        if (o.end != LevelOutcome::End::Lost) continue;
        ++f.lost;
        // Each comparison adds 0 or 1, and one lost run can count in all three. With 2 finished
        // left and 2 boxes left it adds to stranded, boxBound and nearGoal; with none finished and
        // 3 boxes left it adds to none of them.
        f.stranded += o.finishedLeft > 0;
        f.boxBound += o.finishedLeft >= o.boxesLeft;
        f.nearGoal += o.boxesLeft >= 1 && o.boxesLeft <= 2;
    }
    f.wonDrops = MedianOf(won, [](double) { return true; });
    return f;
}

// The claims' view of a pass: a tally per level and policy, and what each level brings.
void Judge(Pass& pass, const std::vector<int>& levels, const std::vector<int>& loop, const Options& o,
           const SceneFacts& facts) {
    // Used for the planned levels and for those of the loop, so both are judged on the same kind
    // of figures.
    auto tallies = [&](const std::vector<int>& which) {
        std::vector<LevelTally> out;
        for (int level : which) {
            LevelTally t;
            t.level = level;
            // Taking front() needs at least one run for this level and policy. That holds because
            // --runs is at least 1 and ReportMain has checked that as many rows came back as were
            // planned.
            const LevelFacts& f = pass.runs[{level, o.policies.front()}].front().outcome.facts;
            t.peak = HardGoal(f.goalText);
            t.forSale = f.forSale > 0;
            t.locked = f.locked > 0;
            t.sixSlots = f.slots == 6;
            t.board = f.board;
            t.goal = f.goalText;
            t.colours = f.maxColors;
            // A board with fewer tiles than its bounding rectangle has gaps: 28 tiles on 5 by 6 is
            // irregular, 30 is not.
            t.irregular = f.tiles < f.width * f.height;
            for (const auto& p : o.policies) {
                t.by[p] = TallyOf(pass.runs[{level, p}]);
                t.play[p] = FiguresOf(pass.runs[{level, p}]);
            }
            out.push_back(std::move(t));
        }
        return out;
    };
    pass.set = tallies(levels);
    pass.loop = tallies(loop);
    CurveRules rules;
    rules.boosterUnlock = facts.boosterUnlock;
    const auto has = [&](const std::string& p) {
        return std::find(o.policies.begin(), o.policies.end(), p) != o.policies.end();
    };
    // When the player a rule asks for was not part of this report, the first listed policy stands
    // in for the floor and the last for the peaks, so the curve can still be judged on a shorter
    // list.
    if (!has(rules.floorPlayer)) rules.floorPlayer = o.policies.front();
    if (!has(rules.peakPlayer)) rules.peakPlayer = o.policies.back();
    pass.claims = JudgeCurve(pass.set, pass.loop, rules);
    // The decision claims compare two different players, so they are left out when both roles fall
    // to the same policy, as with a list of one.
    if (has(rules.floorPlayer) && has(rules.peakPlayer) && rules.floorPlayer != rules.peakPlayer) {
        // A copy, so that pass.opening is not changed by judging. With 200 ordinary and 1000 extra
        // runs the opening is judged on 1200, which narrows its interval.
        Tally opening = pass.opening;
        const Tally& played = pass.set.front().by[rules.floorPlayer];
        opening.wins += played.wins, opening.runs += played.runs;
        // Appended after the curve's claims. The report pairs the claims of the two seeds by
        // position, so both passes have to produce them in the same order.
        for (auto& c : JudgeDecisions(pass.set, opening, rules)) pass.claims.push_back(std::move(c));
    }
}

// How long the levels of each block take: the median drops and game time per policy, and the
// minutes a person would take at 2.5 s a drop.
void PacingTable(std::ostream& md, const Pass& pass, const Options& o) {
    md << "## Pacing\n\nMedians over every run of the block's levels (won or lost); a person's minutes at 2.5 s a "
          "drop. The peaks' column: the median drops of the "
       << o.policies.back() << " player's wins on each peak.\n\n| levels |";
    for (const auto& p : o.policies) md << " " << p << " drops | " << p << " game minutes |";
    md << " " << o.policies.back() << ", a person's minutes | peaks (" << o.policies.back() << " drops) |\n|---|";
    for (size_t i = 0; i < o.policies.size(); ++i) md << "---|---|";
    md << "---|---|\n";
    // Blocks are ten entries of the set by position, not by level number: a report that starts at
    // level 5 has 5–14 as its first block. The last block may be shorter.
    for (size_t from = 0; from < pass.set.size(); from += 10) {
        const size_t to = std::min(pass.set.size(), from + 10);
        md << "| " << pass.set[from].level << "–" << pass.set[to - 1].level << " |";
        double lastDrops = 0;
        for (const auto& p : o.policies) {
            std::vector<double> drops, minutes;
            for (size_t i = from; i < to; ++i)
                for (const auto& r : pass.runs.at({pass.set[i].level, p})) {
                    drops.push_back(r.outcome.moves);
                    minutes.push_back(r.outcome.seconds / 60);
                }
            // Overwritten for each policy, so after the loop it holds the median of the last
            // listed one, from which the person's minutes are worked out below.
            lastDrops = MedianOf(drops, [](double) { return true; });
            md << " " << Fixed(lastDrops, 0) << " | " << Fixed(MedianOf(minutes, [](double) { return true; }), 2)
               << " |";
        }
        std::string peaks;
        for (size_t i = from; i < to; ++i)
            if (pass.set[i].peak) {
                // Only wins count here, unlike the medians before it. A peak this player never won
                // shows 0.
                const auto it = pass.set[i].play.find(o.policies.back());
                peaks += (peaks.empty() ? "" : ", ") + std::to_string(pass.set[i].level) + ": " +
                         Fixed(it == pass.set[i].play.end() ? 0 : it->second.wonDrops, 0);
            }
        // The estimate comes from drops alone, not from game time: 40 drops × 2.5 s = 100 s, and
        // 100 / 60 prints as 1.7 minutes.
        md << " " << Fixed(lastDrops * 2.5 / 60, 1) << " | " << (peaks.empty() ? "-" : peaks) << " |\n";
    }
    md << "\n";
}

// What each block of ten levels brings: its boards, goals and colours, and what the player meets
// there for the first time.
void BlockTable(std::ostream& md, const Pass& pass, const Options& o, const SceneFacts& facts) {
    md << "## What each block brings\n\n| levels | boards (cells) | boards not seen before | goals (boxes) | colours | "
          "peaks | new |\n|---|---|---|---|---|---|---|\n";
    // These flags, the boards seen and the highest colour count live outside the block loop, so a
    // feature is reported once, in the block where it first appears, and not again in later
    // blocks.
    bool sale = false, locked = false, six = false, preplaced = false;
    std::set<std::string> boards;
    int colours = 0;
    for (size_t from = 0; from < pass.set.size(); from += 10) {
        const size_t to = std::min(pass.set.size(), from + 10);
        // The lower bounds start above and the upper ones at the bottom of what a level is
        // expected to have, so the first level of the block sets both.
        int cellsLo = 1 << 30, cellsHi = 0, goalLo = 1 << 30, goalHi = 0, colLo = 99, colHi = 0;
        std::vector<std::string> fresh, peaks;
        int newBoards = 0;
        for (size_t i = from; i < to; ++i) {
            const int level = pass.set[i].level;
            const LevelFacts& f = pass.runs.at({level, o.policies.front()}).front().outcome.facts;
            // insert tells whether the board was not in the set yet, and that bool is added as 0
            // or 1. A board used twice in one block is counted once.
            newBoards += boards.insert(f.board).second;
            cellsLo = std::min(cellsLo, f.tiles);
            cellsHi = std::max(cellsHi, f.tiles);
            goalLo = std::min(goalLo, f.goal);
            goalHi = std::max(goalHi, f.goal);
            colLo = std::min(colLo, f.maxColors);
            colHi = std::max(colHi, f.maxColors);
            if (pass.set[i].peak) peaks.push_back(std::to_string(level));
            // Notes the feature with the level number only on the first level that has it; after
            // that seen stays true.
            auto meet = [&](bool now, bool& seen, const std::string& what) {
                if (now && !seen) fresh.push_back(what + " (" + std::to_string(level) + ")");
                seen = seen || now;
            };
            meet(f.forSale > 0, sale, "tiles for sale");
            meet(f.locked > 0, locked, "locked tiles");
            meet(f.slots == 6, six, "six-slot shoes");
            meet(f.preplaced > 0, preplaced, "shoes at the start");
            // Only a new maximum is news. Colour counts of 3, 3, 4, 3, 5 report "4 colours" and "5
            // colours"; the first level's count just sets the starting point, since colours is
            // still 0 there.
            if (f.maxColors > colours) {
                if (colours > 0)
                    fresh.push_back(std::to_string(f.maxColors) + " colours (" + std::to_string(level) + ")");
                colours = f.maxColors;
            }
            // The loop stops at the shorter of the two lists, so an unlock level without a booster
            // name, or the reverse, cannot index past an end.
            for (size_t b = 0; b < facts.boosterUnlock.size() && b < game::kBoosters.size(); ++b)
                if (facts.boosterUnlock[b] == level)
                    fresh.push_back(std::string(game::kBoosters[b].name) + " (" + std::to_string(level) + ")");
        }
        std::string news;
        for (const auto& s : fresh) news += (news.empty() ? "" : ", ") + s;
        std::string peakList;
        for (const auto& s : peaks) peakList += (peakList.empty() ? "" : ", ") + s;
        // A block where all levels agree shows a single number instead of a range such as "4–4".
        auto range = [](int a, int b) {
            return a == b ? std::to_string(a) : std::to_string(a) + "–" + std::to_string(b);
        };
        md << "| " << pass.set[from].level << "–" << pass.set[to - 1].level << " | " << range(cellsLo, cellsHi) << " | "
           << newBoards << " | " << range(goalLo, goalHi) << " | " << range(colLo, colHi) << " | "
           << (peakList.empty() ? "-" : peakList) << " | " << (news.empty() ? "-" : news) << " |\n";
    }
    md << "\n";
}

// A table of win rates with their intervals, a row per level.
void RateTable(std::ostream& md, const Pass& pass, const std::vector<int>& levels, const Options& o,
               const Pass* second) {
    // Called for the set and again for the loop. The second pass may be null; then its columns are
    // left out of the heading, the separator and the rows alike, and these three must stay in
    // step.
    md << "| level | board | goal | colours |";
    for (const auto& p : o.policies) md << " " << p << " |";
    if (second)
        for (const auto& p : o.policies) md << " " << p << " (seed " << second->seed << ") |";
    md << " a winning run |\n|---|---|---|---|";
    // One separator cell per rate column. Three policies with a second seed make 6, which with the
    // four columns before and the one after gives 11.
    for (size_t i = 0; i < o.policies.size() * (second ? 2 : 1); ++i) md << "---|";
    md << "---|\n";
    for (int level : levels) {
        // at() is used because the pass is const and operator[] would need to insert. It throws if
        // the level was not played, so the levels passed in must be among those of the report.
        const auto& f = pass.runs.at({level, o.policies.front()}).front().outcome.facts;
        md << "| " << level << (HardGoal(f.goalText) ? " ▲" : "") << " | " << Board(f) << " | " << f.goalText << " | "
           << f.maxColors << " |";
        for (const auto& p : o.policies) md << " " << RateText(TallyOf(pass.runs.at({level, p}))) << " |";
        if (second)
            for (const auto& p : o.policies) md << " " << Percent(TallyOf(second->runs.at({level, p})).Rate()) << " |";
        // The first run a strong player won, to watch it again with eyelet-bot play.
        std::string won = "-";
        const std::string& who = o.policies.back();
        const Runs& runs = pass.runs.at({level, who});
        for (size_t k = 0; k < runs.size(); ++k)
            if (runs[k].outcome.end == LevelOutcome::End::Won) {
                // k is the position in the vector and also the run number, so the seed derived
                // here is the very one the run was planned with in ReportMain.
                won = who + " `--seed " + std::to_string(RunSeed(pass.seed, level, static_cast<int>(k))) + "`";
                break;
            }
        md << " " << won << " |\n";
    }
    md << "\n";
}

}  // namespace

// Plans all runs, plays them or reads them from tables, turns them into one table text, and builds
// the report from that text. Returns 2 for bad arguments, 1 when something could not be read,
// played or written, and 0 otherwise. A shard ends early with its table alone.
int ReportMain(const std::vector<std::string>& args) {
    Options o;
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1. It
    // is set before parsing so that --jobs can still override it.
    o.jobs = std::max(1, std::min(4, static_cast<int>(std::thread::hardware_concurrency())));
    if (!ParseArgs(args, o)) {
        std::cerr << "usage: eyelet-bot report [--runs N] [--seed S] [--second-seed S] [--levels A-B] [--loop N] "
                     "[--policies a,b] [--tutorial-runs N] [--jobs N] [--sweep] [--shard K/N --table FILE] "
                     "[--merge FILE,FILE,...] [--out FILE.md] [--svg FILE.svg] [--assets DIR]\n";
        return 2;
    }
    const SceneFacts facts = ReadSceneFacts(o.assets);
    if (!facts.error.empty()) {
        std::cerr << "eyelet-bot: " << facts.error << "\n";
        return 1;
    }
    if (o.last == 0) o.last = facts.levelCount;
    // The extra block of ten is added only when the whole set is played: with 50 levels the
    // default adds 51 to 60, while --levels 1-20 adds none. An explicit --loop is kept, 0
    // included.
    if (o.loop < 0) o.loop = o.first == 1 && o.last == facts.levelCount ? 10 : 0;
    const Purse purse;

    std::vector<int> levels, loop;
    for (int level = o.first; level <= o.last; ++level) levels.push_back(level);
    // The loop's levels continue the numbering after the last one, so they cannot collide with the
    // set's keys in Pass::runs.
    for (int k = 1; k <= o.loop; ++k) loop.push_back(o.last + k);
    std::vector<int> played = levels;
    played.insert(played.end(), loop.begin(), loop.end());

    std::vector<Pass> passes(o.second ? 2 : 1);
    passes[0].seed = o.seed;
    if (o.second) passes[1].seed = o.secondSeed;
    // Every run of the report, in a fixed order: a shard plays every shards-th of them.
    struct Slot {
        size_t pass;
        bool opening;  // one of the extra runs of the first level
    };
    // plans and slots run in parallel: the same index gives a run's plan and where its result
    // belongs. That index is also what the tables carry, so the order of planning must be the same
    // in each shard and in the merge.
    std::vector<RunPlan> plans;
    std::vector<Slot> slots;
    auto plan = [&](size_t pass, int level, const std::string& policy, int k, bool opening) {
        RunPlan p;
        p.level = level;
        p.policy = policy;
        // The policy is not part of the seed, so run k of a level has the same seed for all
        // policies and their win rates can be compared on equal terms.
        p.seed = RunSeed(passes[pass].seed, level, k);
        p.purse = purse;
        p.assetsDir = o.assets;
        plans.push_back(std::move(p));
        slots.push_back({pass, opening});
    };
    for (size_t pass = 0; pass < passes.size(); ++pass)
        for (int level : played)
            for (const auto& p : o.policies)
                for (int k = 0; k < o.runs; ++k) plan(pass, level, p, k, false);
    // The extra runs of the first level follow the report's own, with run numbers after theirs.
    for (size_t pass = 0; pass < passes.size(); ++pass)
        for (int k = 0; k < o.tutorialRuns; ++k) plan(pass, levels.front(), o.policies.front(), o.runs + k, true);

    // Built only now, after last and loop have been resolved, so that a report left to its
    // defaults and one that spells out the same range give the same text.
    const std::string command = Command(o);
    std::string table = TableHeader(command, o.shard, o.shards);
    double wall = 0;
    if (o.merge.empty()) {
        std::vector<RunPlan> mine;
        // Remembers each chosen run's place in the full plan, since results[i] follows the order
        // of mine and not that of the report.
        std::vector<size_t> index;
        // Taking every shards-th run spreads levels and policies over the shards, where a single
        // consecutive piece could leave one shard with all the slow ones. Shard 2 of 3 plays runs
        // 1, 4, 7; a single shard plays them all.
        for (size_t i = static_cast<size_t>(o.shard - 1); i < plans.size(); i += static_cast<size_t>(o.shards)) {
            mine.push_back(plans[i]);
            index.push_back(i);
        }
        const auto t0 = std::chrono::steady_clock::now();
        auto lastShown = t0;
        std::string why;
        const Runs results = PlayBatch(
            mine, facts, o.jobs,
            [&](size_t done) {
                const auto now = std::chrono::steady_clock::now();
                // Progress is shown at most once in ten seconds, but the last run is always
                // reported. It goes to the error stream, apart from the summary on standard
                // output.
                if (now - lastShown < std::chrono::seconds(10) && done < mine.size()) return;
                lastShown = now;
                const double s = std::chrono::duration<double>(now - t0).count();
                std::cerr << done << " of " << mine.size() << " runs, " << Fixed(s / 60, 1) << " min\n";
            },
            &why);
        if (!why.empty()) {
            std::cerr << "eyelet-bot: " << why << "\n";
            return 1;
        }
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The speeds are the machine's, not the level set's: told here, not in the report.
        std::map<std::string, std::pair<double, int>> cost;  // policy: worker seconds and runs
        int64_t greedyFrames = 0;
        for (size_t i = 0; i < results.size(); ++i) {
            // The row carries the index in the whole report, not the position within this shard,
            // so that a merge can put it back.
            table += TableRow(index[i], results[i]);
            cost[mine[i].policy].first += results[i].cpu;
            cost[mine[i].policy].second += 1;
            if (mine[i].policy == "greedy") greedyFrames += results[i].frames;
        }
        std::cout << mine.size() << " runs in " << Fixed(wall / 60, 1) << " min on " << o.jobs
                  << " processes; per second of a worker's CPU:";
        // A policy whose measured CPU time is 0 is skipped, since the rate divides by it.
        for (const auto& [p, c] : cost)
            if (c.first > 0) std::cout << " " << p << " " << Fixed(c.second / c.first, 1) << " levels;";
        // The count is tested first because cost["greedy"] would otherwise add an empty entry when
        // that policy was not played.
        if (cost.count("greedy") && cost["greedy"].first > 0)
            std::cout << " the greedy player "
                      << Fixed(static_cast<double>(greedyFrames) / cost["greedy"].first / 1000, 0)
                      << " thousand game frames";
        std::cout << "\n";
        if (!o.table.empty()) {
            std::ofstream t(o.table);
            // The output stream tests false both when the file could not be opened and when the
            // text could not be inserted.
            if (!(t << table)) {
                std::cerr << "eyelet-bot: cannot write " << o.table << "\n";
                return 1;
            }
        }
        // A shard holds only part of the runs, so it stops here, after its table has been written;
        // the claims need the complete set.
        if (o.shards > 1) {
            std::cout << "wrote shard " << o.shard << "/" << o.shards << " to " << o.table << "\n";
            return 0;
        }
    } else {
        // The shards' rows, put back in the report's order; each run exactly once.
        std::vector<std::string> rows(plans.size());
        // Files may be given in any order, as each row is placed by its own index.
        for (const auto& file : o.merge) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            std::string theirs, why;
            std::vector<TableRun> runs;
            if (!in || !ReadTable(text.str(), theirs, runs, &why)) {
                std::cerr << "eyelet-bot: " << file << ": " << (why.empty() ? "not readable" : why) << "\n";
                return 1;
            }
            // The text has to match exactly, so the merge must be started with the same seeds,
            // levels, runs and policies as the shards.
            if (theirs != command) {
                std::cerr << "eyelet-bot: " << file << " holds the runs of `" << theirs << "`, not of `" << command
                          << "`\n";
                return 1;
            }
            for (const auto& r : runs) {
                // The range is tested first because the other two tests index with it. A row
                // already filled means the run came twice, for instance when the same file is
                // listed twice, and a different level means the table belongs to another plan.
                if (r.index >= plans.size() || !rows[r.index].empty() || r.run.outcome.level != plans[r.index].level) {
                    std::cerr << "eyelet-bot: " << file << ": run " << r.index << " is not one of this report's or "
                              << "comes twice\n";
                    return 1;
                }
                rows[r.index] = TableRow(r.index, r.run);
            }
        }
        // Reports the first gap, which names a run of a shard that was left out: with three
        // shards, a missing run 1 points to shard 2.
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].empty()) {
                std::cerr << "eyelet-bot: no table holds run " << i << " (level " << plans[i].level << ", "
                          << plans[i].policy << ")\n";
                return 1;
            }
            table += rows[i];
        }
        // With --table a merge also saves the joined rows as one table.
        if (!o.table.empty()) std::ofstream(o.table) << table;
    }

    // The report is made from the table's lines alone, so that a merge and a whole run agree.
    std::string tableCommand, why;
    std::vector<TableRun> rows;
    // The count has to match as well as the format, because the code below relies on a full set of
    // runs for each level and policy.
    if (!ReadTable(table, tableCommand, rows, &why) || rows.size() != plans.size()) {
        std::cerr << "eyelet-bot: the runs do not read back: " << why << "\n";
        return 1;
    }
    // These totals cover both seeds and the extra first-level runs, as does plans.size() in the
    // text below.
    int64_t frames = 0;
    double gameSeconds = 0;
    for (const auto& r : rows) {
        const Slot& slot = slots[r.index];
        Pass& pass = passes[slot.pass];
        frames += r.run.frames;
        gameSeconds += r.run.outcome.seconds;
        // Extra runs go only into the tally. The first level thus keeps o.runs runs per policy in
        // the tables and the plot, like the other levels.
        if (slot.opening) {
            ++pass.opening.runs;
            pass.opening.wins += r.run.outcome.end == LevelOutcome::End::Won;
        } else {
            pass.runs[{plans[r.index].level, plans[r.index].policy}].push_back(r.run);
        }
    }
    // Must wait until all rows are distributed, since the claims compare levels with each other.
    for (auto& pass : passes) Judge(pass, levels, loop, o, facts);

    // The report is collected in memory and written at the very end, so a failure on the way, such
    // as in the sweep, leaves the existing files as they were.
    std::ostringstream md;
    md << "# Balance report\n\n";
    md << "Generated by `" << Command(o)
       << "` (`scripts/balance.sh` builds the bot and runs it); the same arguments on the same build give the same "
          "tables. Each run is a fresh "
          "headless game started on the level (preference `CurrentLevel`), played through the pointer at 1/60 s per "
          "frame. Run k (from 0) of level L uses the game seed SplitMix64(SplitMix64(S) xor (L × 2³² + k)) mod 2⁶² "
          "for the report's seed S, the same for every policy, so that the policies meet the same deals; the "
          "tables below are from S = "
       << o.seed << (o.second ? ", and the claims are judged again from S = " + std::to_string(o.secondSeed) : "")
       << ". Each win rate comes with its 95% interval (Wilson), and every claim is judged on the intervals: a "
          "floor is met when the lower bound reaches it, a band when the whole interval lies inside it, and one "
          "level is clearly easier than another when their intervals do not overlap.\n\n";
    md << "Every run starts with " << purse.coins
       << " coins (preference `Coin`) and one of each booster the level has unlocked (preferences "
          "`BoosterCount0.."
       << game::Booster::kCount - 1
       << "`), what a player arriving there would hold. Policies: `random` (any accepted cell, never "
          "spends), `greedy` (shared colours with the neighbours and the open boxes, room left; drops as fast as the "
          "game lets it), `lookahead` (plays each drop on a copy of the board with the game's merge rules, one drop "
          "further with the rest of the dock; waits for the laces to land), `expert` (waits until the whole dock "
          "has arrived and the boxes have packed what they can, then plays its best drops out on copies of the board "
          "with the game's own rules — "
          "merge, boxes, the colour pool, locked tiles and a newly dealt dock — over three futures each, with the "
          "best next drop; the yardstick for a good player). All but `random` buy a tile when room runs short and "
          "use the hammer and the shuffle when no drop helps. Levels marked ▲ have a hard goal: the planned "
          "peaks.\n\n";
    md << plans.size() << " runs, " << Fixed(static_cast<double>(frames) / 1e6, 1) << " million game frames, "
       << Fixed(gameSeconds / 3600, 1)
       << " hours of game time. The report can be played in shards (`--shard K/N "
          "--table FILE`, each playing every N-th run) and made from their tables (`--merge A,B,...`), on any "
          "number of processes and machines: the same arguments give the same report.";
    // Only the file name goes into the link, so the picture is found when it lies beside the
    // report. Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the
    // whole name.
    md << "\n\n![win rate by level](" << o.svg.substr(o.svg.find_last_of('/') + 1) << ")\n\n";

    md << "## Claims\n\n| claim | seed " << passes[0].seed << " |";
    if (o.second) md << " seed " << passes[1].seed << " |";
    md << " figures (seed " << passes[0].seed << ") |\n|---|---|";
    if (o.second) md << "---|";
    md << "---|\n";
    bool same = true;
    for (size_t c = 0; c < passes[0].claims.size(); ++c) {
        const Claim& a = passes[0].claims[c];
        md << "| " << a.what << " | " << (a.met ? "met" : "**not met**") << " |";
        if (o.second) {
            // The claim at the same position in the second pass. Only the verdicts are compared;
            // the figures shown are those of the first seed.
            const Claim& b = passes[1].claims[c];
            same = same && a.met == b.met;
            md << " " << (b.met ? "met" : "**not met**") << " |";
        }
        md << " " << a.detail << " |\n";
    }
    if (o.second)
        md << "\n"
           << (same ? "Both seeds give the same verdicts." : "**The two seeds do not give the same verdicts.**")
           << "\n";
    md << "\n";

    // From here on the tables describe the first seed; the second appears only as extra columns in
    // the win rate tables.
    BlockTable(md, passes[0], o, facts);
    PacingTable(md, passes[0], o);

    md << "## Win rate by level\n\nSeed " << passes[0].seed << " with 95% intervals"
       << (o.second ? ", and the rates from seed " + std::to_string(passes[1].seed) : "") << ". " << o.runs
       << " runs per level and policy. A winning run is played again by `eyelet-bot play --level L --policy "
       << o.policies.back() << " --seed S`.\n\n";
    RateTable(md, passes[0], levels, o, o.second ? &passes[1] : nullptr);
    if (!loop.empty()) {
        md << "## After level " << o.last << "\n\nThe level cycle takes level n's image and goal by number, n − 1 "
           << "modulo the count of each list, and its colour count from `maxColorCounts`, or from "
              "`maxColorCountLimit` past the end of that table. Level "
           << o.last + 1 << " therefore plays level 1's board and goal again, with every booster unlocked, without "
           << "the tutorial, and with the limit's colour count; and so on, level by level.\n\n";
        RateTable(md, passes[0], loop, o, o.second ? &passes[1] : nullptr);
    }
    TuningSection(md, o.assets);
    if (o.sweep) {
        // Every fifth level and the level before it: the peaks and what leads up to them.
        std::vector<int> sample;
        // Levels 1 to 10 give 4, 5, 9 and 10.
        for (int level : levels)
            if (level % 5 == 0 || level % 5 == 4) sample.push_back(level);
        // A quarter of the report's runs, but at least ten: 200 gives 50, and 20 gives 10 rather
        // than 5.
        const int sweepRuns = std::max(10, o.runs / 4);
        std::cerr << "sweep over " << sample.size() << " levels, " << sweepRuns << " runs each\n";
        // The sweep's runs are not in the tables, so a merge with --sweep plays them here, while a
        // shard has already returned before this point.
        const auto sweepRows = SweepTuning(o.assets, sample, sweepRuns, o.seed, &why);
        if (!why.empty()) {
            std::cerr << "eyelet-bot: " << why << "\n";
            return 1;
        }
        md << "### What the tuning values do\n\nThe greedy policy on levels";
        for (int l : sample) md << " " << l;
        md << " (" << sweepRuns
           << " runs each, the same seeds for every row), with one value of scene.json changed "
              "at a time; **shipped** marks the value in the file.\n\n| field | value | mean win rate | lowest |\n"
              "|---|---|---|---|\n";
        for (const auto& r : sweepRows)
            md << "| `" << r.field << "` | " << (r.shipped ? "**" : "") << "`" << r.value << "`"
               << (r.shipped ? " shipped**" : "") << " | " << Percent(r.meanWin) << " | " << Percent(r.lowestWin)
               << " (level " << r.lowestLevel << ") |\n";
        md << "\n";
    }
    md << "\n## Levels\n\nSeed " << passes[0].seed << ".\n\n";
    for (int level : played) {
        const auto& f = passes[0].runs.at({level, o.policies.front()}).front().outcome.facts;
        md << "### Level " << level << "\n\n";
        md << f.width << "×" << f.height << " board, " << f.tiles << " tiles (" << f.forSale << " for sale, "
           << f.locked << " locked, " << f.preplaced << " shoes at start); goal `" << f.goalText << "`: " << f.goal
           << " boxes, " << f.slots << "-slot shoes, up to " << f.maxColors << " colours.\n\n";
        md << "| policy | win rate | median moves | median minutes | boosters used | tiles bought | coins spent | "
              "most common loss |\n|---|---|---|---|---|---|---|---|\n";
        // Medians and means are taken over all runs of the policy, won or not, so many early
        // losses pull the median moves down.
        for (const auto& p : o.policies) {
            const Runs& c = passes[0].runs.at({level, p});
            md << "| " << p << " | " << RateText(TallyOf(c)) << " | "
               << Fixed(Median(c, [](const LevelOutcome& r) { return r.moves; }), 0) << " | "
               << Fixed(Median(c, [](const LevelOutcome& r) { return r.seconds / 60; }), 2) << " | "
               << Fixed(Mean(c, [](const LevelOutcome& r) { return r.boosters; }), 2) << " | "
               << Fixed(Mean(c, [](const LevelOutcome& r) { return r.tilesBought; }), 2) << " | "
               << Fixed(Mean(c, [](const LevelOutcome& r) { return r.coinsSpent; }), 0) << " | " << CommonLoss(c)
               << " |\n";
        }
        md << "\n";
    }
    md << "Boosters used, tiles bought and coins spent are means per run.\n";

    std::vector<Series> series;
    PlotMarks marks;
    // Win rates as fractions, the same scale as the values of the series below.
    marks.guides = {0.2, 0.5, 0.9, 0.95};
    for (size_t i = 0; i < played.size(); ++i) {
        const auto& f = passes[0].runs.at({played[i], o.policies.front()}).front().outcome.facts;
        // Columns are positions in played, not level numbers: in a report from level 1 on, level 5
        // is column 4.
        if (HardGoal(f.goalText)) marks.columns.push_back(i);
    }
    if (!loop.empty()) {
        // The position of the first loop level, since played holds the set followed by the loop.
        marks.split = levels.size();
        marks.splitLabel = "the cycle again";
    }
    for (const auto& p : o.policies) {
        // The name comes first, then the rates and the two ends of their intervals, filled in step
        // with played so that entry i of each belongs to the same level.
        Series s{p, {}, {}, {}};
        for (int level : played) {
            const Tally t = TallyOf(passes[0].runs.at({level, p}));
            s.values.push_back(t.Rate());
            s.lo.push_back(t.Ci().lo);
            s.hi.push_back(t.Ci().hi);
        }
        series.push_back(std::move(s));
    }
    const std::string svg =
        WinRatePlot(played, series, marks,
                    "Win rate by level, " + std::to_string(o.runs) + " runs per level and policy (seed " +
                        std::to_string(o.seed) + "), 95% intervals; tinted: peaks");

    // The daily's section is written by its own command; a new report keeps it.
    std::string daily;
    {
        // The old report has to be read before the output file is opened below, because opening it
        // for writing empties it. If there is no old file the text is empty.
        std::ifstream before(o.out);
        std::stringstream text;
        text << before.rdbuf();
        daily = DailySection(text.str());
    }
    std::string report = md.str();
    if (!daily.empty()) report = WithDailySection(report, daily);
    // Both files are opened before either is written, so that an unusable path for one is reported
    // before any text goes out.
    std::ofstream mdFile(o.out), svgFile(o.svg);
    if (!mdFile || !svgFile) {
        std::cerr << "eyelet-bot: cannot write " << o.out << " or " << o.svg << "\n";
        return 1;
    }
    mdFile << report;
    svgFile << svg;
    std::cout << "wrote " << o.out << " and " << o.svg << "\n";
    // The verdicts are repeated on the console, one column per seed; both words are padded to
    // eight characters so the claims line up.
    for (size_t c = 0; c < passes[0].claims.size(); ++c) {
        std::cout << (passes[0].claims[c].met ? "met     " : "NOT MET ");
        if (o.second) std::cout << (passes[1].claims[c].met ? "met     " : "NOT MET ");
        std::cout << passes[0].claims[c].what << ": " << passes[0].claims[c].detail << "\n";
    }
    // Claims that are not met do not change the exit code: 0 means that the report was written,
    // not that the curve passed.
    return 0;
}

}  // namespace bot

// eyelet-bot report: plays every level a number of times per policy, each run in a fresh game
// with its own seed, and writes what happened as a table per level and a plot of win rates.
#include "tools/bot/Report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/bot/Plot.h"
#include "tools/bot/Runs.h"
#include "tools/bot/Sweep.h"

namespace bot {

namespace {

struct Options {
    int runs = 20;
    uint64_t seed = 1;
    int first = 1, last = 0;  // last 0: every level image once
    std::vector<std::string> policies = PolicyNames();
    std::string out = "docs/balance.md", svg = "docs/balance.svg";
    std::string assets = EYELET_ASSETS_DIR;
    bool sweep = false;
};

// The seed of run k of level L: the same game for every policy, so they meet the same deals.
uint64_t RunSeed(uint64_t base, int level, int k) {
    return base + 1000ull * static_cast<uint64_t>(level) + static_cast<uint64_t>(k);
}

struct Cellstats {
    std::vector<LevelOutcome> runs;
    double wall = 0;
    int64_t frames = 0;
    [[nodiscard]] double WinRate() const {
        if (runs.empty()) return 0;
        int w = 0;
        for (const auto& r : runs) w += r.end == LevelOutcome::End::Won;
        return static_cast<double>(w) / static_cast<double>(runs.size());
    }
};

template <class F>
double Median(const std::vector<LevelOutcome>& runs, F f) {
    std::vector<double> v;
    for (const auto& r : runs) v.push_back(f(r));
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

template <class F>
double Mean(const std::vector<LevelOutcome>& runs, F f) {
    if (runs.empty()) return 0;
    double s = 0;
    for (const auto& r : runs) s += f(r);
    return s / static_cast<double>(runs.size());
}

std::string Fixed(double v, int digits) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

std::string Percent(double v) {
    return Fixed(100 * v, 0) + "%";
}

std::string CommonLoss(const std::vector<LevelOutcome>& runs) {
    std::map<std::string, int> count;
    int lost = 0;
    for (const auto& r : runs) {
        if (r.end == LevelOutcome::End::Lost) ++count[r.loss], ++lost;
        if (r.end == LevelOutcome::End::Stuck) ++count["stuck: " + r.stuck], ++lost;
    }
    if (lost == 0) return "-";
    auto best = count.begin();
    for (auto it = count.begin(); it != count.end(); ++it)
        if (it->second > best->second) best = it;
    return best->first + " (" + std::to_string(best->second) + " of " + std::to_string(lost) + ")";
}

std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& x : v) out += (out.empty() ? "" : ",") + x;
    return out;
}

// The values of scene.json that shape every level, as the file has them.
void TuningSection(std::ostream& md, const std::string& assets) {
    std::ifstream in(assets + "/scene.json");
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) return;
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
        const nlohmann::json::json_pointer at(f);
        if (j.contains(at)) md << "| `" << f << "` | `" << j[at].dump() << "` |\n";
    }
    md << "\n";
}

bool ParseArgs(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--sweep") {
            o.sweep = true;
            continue;
        }
        if (i + 1 >= args.size()) return false;
        const std::string v = args[++i];
        char* end = nullptr;
        if (a == "--runs") {
            const long n = std::strtol(v.c_str(), &end, 10);
            if (*end || n < 1 || n > 100000) return false;
            o.runs = static_cast<int>(n);
        } else if (a == "--seed") {
            const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            if (*end || v.empty()) return false;
            o.seed = n;
        } else if (a == "--levels") {
            const auto dash = v.find('-');
            const std::string lo = v.substr(0, dash), hi = dash == std::string::npos ? lo : v.substr(dash + 1);
            o.first = std::atoi(lo.c_str());
            o.last = std::atoi(hi.c_str());
            if (o.first < 1 || o.last < o.first || o.last > 100000) return false;
        } else if (a == "--policies") {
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
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int ReportMain(const std::vector<std::string>& args) {
    Options o;
    if (!ParseArgs(args, o)) {
        std::cerr << "usage: eyelet-bot report [--runs N] [--seed S] [--levels A-B] [--policies a,b] [--sweep] "
                     "[--out FILE.md] [--svg FILE.svg] [--assets DIR]\n";
        return 2;
    }
    const SceneFacts facts = ReadSceneFacts(o.assets);
    if (!facts.error.empty()) {
        std::cerr << "eyelet-bot: " << facts.error << "\n";
        return 1;
    }
    if (o.last == 0) o.last = facts.levelCount;
    const Purse purse;

    std::vector<int> levels;
    std::map<std::pair<int, std::string>, Cellstats> stats;
    for (int level = o.first; level <= o.last; ++level) {
        levels.push_back(level);
        for (const auto& p : o.policies) {
            auto& cell = stats[{level, p}];
            const auto t0 = std::chrono::steady_clock::now();
            for (int k = 0; k < o.runs; ++k) {
                RunPlan plan;
                plan.level = level;
                plan.policy = p;
                plan.seed = RunSeed(o.seed, level, k);
                plan.purse = purse;
                plan.assetsDir = o.assets;
                const RunResult r = PlayRun(plan, facts);
                if (!r.error.empty()) {
                    std::cerr << "eyelet-bot: " << r.error << "\n";
                    return 1;
                }
                cell.runs.push_back(r.outcome);
                cell.frames += r.frames;
            }
            cell.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::cerr << "level " << level << " " << p << ": " << Percent(cell.WinRate()) << "\n";
        }
    }

    // Speed of the greedy player on this machine, one core.
    double greedyWall = 0;
    int64_t greedyFrames = 0;
    int greedyRuns = 0;
    for (int level : levels)
        if (auto it = stats.find({level, "greedy"}); it != stats.end()) {
            greedyWall += it->second.wall;
            greedyFrames += it->second.frames;
            greedyRuns += static_cast<int>(it->second.runs.size());
        }

    std::ostringstream md;
    md << "# Balance report\n\n";
    md << "Generated by `eyelet-bot report --runs " << o.runs << " --seed " << o.seed << " --levels " << o.first << "-"
       << o.last << (o.policies == PolicyNames() ? "" : " --policies " + Join(o.policies))
       << (o.sweep ? " --sweep" : "")
       << "`; the same arguments on the same build give the same tables. Each run is a fresh headless game "
          "started on the level (preference `CurrentLevel`), played through the pointer at 1/60 s per frame. Run k "
          "(from 0) of level L uses the game seed "
       << o.seed << " + 1000 × L + k for every policy, so the policies meet the same deals.\n\n";
    md << "Every run starts with " << purse.coins
       << " coins (preference `Coin`) and one of each booster the level has unlocked (preferences `BoosterCount0..2`), "
          "what a player arriving there would hold. `random` drops any dock shoe on any free cell and never spends; "
          "`greedy` and `lookahead` buy a tile when room runs short and use the hammer and the shuffle when no drop "
          "helps.\n\n";
    md << "Policies: `random` (any accepted cell), `greedy` (shared colours with the neighbours and the open boxes, "
          "room left), `lookahead` (plays each drop on a copy of the board with the game's merge rules, one drop "
          "further with the rest of the dock).\n\n";
    if (greedyRuns > 0 && greedyWall > 0)
        md << "Speed: the greedy policy played " << greedyRuns << " levels in " << Fixed(greedyWall, 1)
           << " s on one core: **" << Fixed(greedyRuns / greedyWall, 1) << " levels per second** ("
           << Fixed(static_cast<double>(greedyFrames) / greedyWall / 1000, 0) << " thousand frames per second).\n\n";
    md << "![win rate by level](balance.svg)\n\n";

    // The curve, judged on the greedy player (the first policy when greedy was not played).
    const std::string judge = stats.count({levels.front(), "greedy"}) ? "greedy" : o.policies.front();
    auto rate = [&](int level) { return stats[{level, judge}].WinRate(); };
    md << "## Difficulty curve (" << judge << ")\n\n";
    {
        int lowFirst = levels.front(), lowAll = levels.front();
        for (int level : levels) {
            if (level <= 5 && rate(level) < rate(lowFirst)) lowFirst = level;
            if (rate(level) < rate(lowAll)) lowAll = level;
        }
        if (levels.front() <= 5)
            md << "- Levels 1 to 5: lowest win rate " << Percent(rate(lowFirst)) << " (level " << lowFirst
               << "); asked: at least 95% — " << (rate(lowFirst) >= 0.95 ? "met" : "**not met**") << ".\n";
        md << "- All levels: lowest win rate " << Percent(rate(lowAll)) << " (level " << lowAll
           << "); asked: no level below 20% — " << (rate(lowAll) >= 0.2 ? "met" : "**not met**") << ".\n";
        std::vector<int> peaks;
        bool relieved = true;
        for (size_t i = 1; i + 1 < levels.size(); ++i)
            if (rate(levels[i]) < rate(levels[i - 1]) && rate(levels[i]) <= rate(levels[i + 1]))
                peaks.push_back(levels[i]);
        if (levels.size() >= 2 && rate(levels.back()) < rate(levels[levels.size() - 2])) peaks.push_back(levels.back());
        md << "- Peaks (harder than the level before, not easier than the one after):";
        for (int p : peaks) {
            md << " " << p << " (" << Percent(rate(p)) << ")";
            if (p != levels.back() && rate(p + 1) <= rate(p)) relieved = false;
        }
        md << ".\n- "
           << (relieved ? "Every peak is followed by an easier level." : "**A peak is followed by a level as hard.**")
           << "\n\n";
    }

    md << "## Win rate by level\n\n| level | board | tiles | goal | colours |";
    for (const auto& p : o.policies) md << " " << p << " |";
    md << "\n|---|---|---|---|---|";
    for (size_t i = 0; i < o.policies.size(); ++i) md << "---|";
    md << "\n";
    for (int level : levels) {
        const auto& f = stats[{level, o.policies.front()}].runs.front().facts;
        md << "| " << level << " | " << f.width << "×" << f.height << " | " << f.tiles;
        if (f.forSale) md << ", " << f.forSale << " for sale";
        if (f.locked) md << ", " << f.locked << " locked";
        if (f.preplaced) md << ", " << f.preplaced << " shoes";
        md << " | " << f.goalText << " | " << f.maxColors << " |";
        for (const auto& p : o.policies) md << " " << Percent(stats[{level, p}].WinRate()) << " |";
        md << "\n";
    }
    md << "\n";
    TuningSection(md, o.assets);
    if (o.sweep) {
        // Every fifth level and the level before it: the peaks and what leads up to them.
        std::vector<int> sample;
        for (int level : levels)
            if (level % 5 == 0 || level % 5 == 4) sample.push_back(level);
        const int sweepRuns = std::max(10, o.runs / 2);
        std::string why;
        std::cerr << "sweep over " << sample.size() << " levels, " << sweepRuns << " runs each\n";
        const auto rows = SweepTuning(o.assets, sample, sweepRuns, o.seed, &why);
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
        for (const auto& r : rows)
            md << "| `" << r.field << "` | " << (r.shipped ? "**" : "") << "`" << r.value << "`"
               << (r.shipped ? " shipped**" : "") << " | " << Percent(r.meanWin) << " | " << Percent(r.lowestWin)
               << " (level " << r.lowestLevel << ") |\n";
        md << "\n";
    }
    md << "\n## Levels\n\n";
    for (int level : levels) {
        const auto& f = stats[{level, o.policies.front()}].runs.front().facts;
        md << "### Level " << level << "\n\n";
        md << f.width << "×" << f.height << " board, " << f.tiles << " tiles (" << f.forSale << " for sale, "
           << f.locked << " locked, " << f.preplaced << " shoes at start); goal `" << f.goalText << "`: " << f.goal
           << " boxes, " << f.slots << "-slot shoes, up to " << f.maxColors << " colours.\n\n";
        md << "| policy | win rate | median moves | median minutes | boosters used | tiles bought | coins spent | "
              "most common loss |\n|---|---|---|---|---|---|---|---|\n";
        for (const auto& p : o.policies) {
            const auto& c = stats[{level, p}];
            md << "| " << p << " | " << Percent(c.WinRate()) << " | "
               << Fixed(Median(c.runs, [](const LevelOutcome& r) { return r.moves; }), 0) << " | "
               << Fixed(Median(c.runs, [](const LevelOutcome& r) { return r.seconds / 60; }), 2) << " | "
               << Fixed(Mean(c.runs, [](const LevelOutcome& r) { return r.boosters; }), 2) << " | "
               << Fixed(Mean(c.runs, [](const LevelOutcome& r) { return r.tilesBought; }), 2) << " | "
               << Fixed(Mean(c.runs, [](const LevelOutcome& r) { return r.coinsSpent; }), 0) << " | "
               << CommonLoss(c.runs) << " |\n";
        }
        md << "\n";
    }
    md << "Boosters used, tiles bought and coins spent are means per run.\n";

    std::vector<Series> series;
    for (const auto& p : o.policies) {
        Series s{p, {}};
        for (int level : levels) s.values.push_back(stats[{level, p}].WinRate());
        series.push_back(std::move(s));
    }
    const std::string svg = WinRatePlot(levels, series, {0.2, 0.95},
                                        "Win rate by level (" + std::to_string(o.runs) + " runs per level and policy)");

    std::ofstream mdFile(o.out), svgFile(o.svg);
    if (!mdFile || !svgFile) {
        std::cerr << "eyelet-bot: cannot write " << o.out << " or " << o.svg << "\n";
        return 1;
    }
    mdFile << md.str();
    svgFile << svg;
    std::cout << "wrote " << o.out << " and " << o.svg << "\n";
    return 0;
}

}  // namespace bot

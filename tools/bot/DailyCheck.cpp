// Plays the daily of every day in a span (by default the next two years from today, UTC) a number
// of times with one player, each run with a player seed of its own, and fails when the player
// wins some day's daily in fewer than half of its runs.
#include "tools/bot/DailyCheck.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>

#include "game/flow/Daily.h"
#include "tools/bot/Batch.h"

namespace bot {

namespace {

const char* kDailyUsage =
    "usage: eyelet-bot daily [--from YYYY-MM-DD] [--days N] [--runs K] [--seed S] [--policy NAME] [--jobs N]\n"
    "                        [--assets DIR]\n"
    "  plays the daily of N days (730 from today, UTC) K times each (20) and fails when a day is won in\n"
    "  fewer than half of its runs\n";

bool ParseNumber(const std::string& s, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// "2027-01-03"; false for anything else, or a date the calendar has not (2027-02-29).
bool ParseDate(const std::string& s, int64_t& day) {
    long long y = 0, m = 0, d = 0;
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    if (!ParseNumber(s.substr(0, 4), 1970, 9999, y) || !ParseNumber(s.substr(5, 2), 1, 12, m) ||
        !ParseNumber(s.substr(8, 2), 1, 31, d))
        return false;
    const game::CivilDate date{y, static_cast<int>(m), static_cast<int>(d)};
    day = game::DayFromDate(date);
    return game::DateFromDay(day) == date;
}

}  // namespace

int DailyMain(const std::vector<std::string>& args) {
    int64_t from = game::Daily::Today();
    long long days = 730, runs = 20, jobs = 1, seed = 1;
    std::string policy = "expert", assets = EYELET_ASSETS_DIR;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const std::string v = i + 1 < args.size() ? args[i + 1] : "";
        long long n = 0;
        if (a == "--from" && ParseDate(v, from))
            ++i;
        else if (a == "--days" && ParseNumber(v, 1, 100000, n))
            days = n, ++i;
        else if (a == "--runs" && ParseNumber(v, 1, 100000, n))
            runs = n, ++i;
        else if (a == "--seed" && ParseNumber(v, 0, 1ll << 62, n))
            seed = n, ++i;
        else if (a == "--jobs" && ParseNumber(v, 1, 64, n))
            jobs = n, ++i;
        else if (a == "--policy" && !v.empty())
            policy = v, ++i;
        else if (a == "--assets" && !v.empty())
            assets = v, ++i;
        else {
            std::cerr << "eyelet-bot daily: bad argument " << a << "\n" << kDailyUsage;
            return 2;
        }
    }
    if (!MakePolicy(policy)) {
        std::cerr << "eyelet-bot: no policy named " << policy << "\n";
        return 2;
    }
    const SceneFacts facts = ReadSceneFacts(assets);
    if (!facts.error.empty()) {
        std::cerr << "eyelet-bot: " << facts.error << "\n";
        return 1;
    }

    std::vector<RunPlan> plans;
    for (long long d = 0; d < days; ++d)
        for (long long k = 0; k < runs; ++k) {
            RunPlan p;
            p.policy = policy;
            p.assetsDir = assets;
            p.dailyDay = from + d;
            p.seed = RunSeed(static_cast<uint64_t>(seed), static_cast<int>(from + d), static_cast<int>(k));
            plans.push_back(p);
        }
    const auto t0 = std::chrono::steady_clock::now();
    std::string error;
    const std::vector<BatchResult> results = PlayBatch(plans, facts, static_cast<int>(jobs), nullptr, &error);
    if (results.empty()) {
        std::cerr << "eyelet-bot: " << error << "\n";
        return 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    // Per day: wins; per board: the days it was drawn and their wins.
    struct Tally {
        int days = 0, runs = 0, wins = 0;
    };
    std::map<int, Tally> boards;
    int failed = 0, totalWins = 0;
    double lowest = 1;
    int64_t lowestDay = from;
    for (long long d = 0; d < days; ++d) {
        int wins = 0;
        for (long long k = 0; k < runs; ++k)
            wins += results[static_cast<size_t>(d * runs + k)].outcome.end == LevelOutcome::End::Won;
        const game::DailyLevel daily = game::DailyFor(from + d, facts.levelCount);
        Tally& t = boards[daily.board];
        t.days += 1;
        t.runs += static_cast<int>(runs);
        t.wins += wins;
        totalWins += wins;
        const double rate = static_cast<double>(wins) / static_cast<double>(runs);
        if (rate < lowest) lowest = rate, lowestDay = from + d;
        if (2 * wins < runs) {
            ++failed;
            std::cout << game::DateText(from + d) << " level " << daily.board << ": won " << wins << " of " << runs
                      << " (below half)\n";
        }
    }
    std::cout << std::fixed << std::setprecision(1);
    std::cout << "boards drawn (level: days, " << policy << " wins):\n";
    for (const auto& [board, t] : boards)
        std::cout << "  " << board << ": " << t.days << " days, " << 100.0 * t.wins / t.runs << "%\n";
    std::cout << "dailies " << game::DateText(from) << " to " << game::DateText(from + days - 1) << ": " << days
              << " days, " << runs << " runs each by " << policy << ", won " << 100.0 * totalWins / (days * runs)
              << "% of runs, lowest day " << game::DateText(lowestDay) << " at " << 100.0 * lowest << "%, " << failed
              << " days below half; " << std::setprecision(0) << wall << " s on " << jobs << " processes\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace bot

// Plays the daily of every day in a span (by default the next two years from today, UTC) a number
// of times with one player, each run with a player seed of its own, and fails when the player
// wins some day's daily in fewer than half of its runs.
#include "tools/bot/DailyCheck.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

#include "game/Daily.h"
#include "tools/bot/Batch.h"
#include "tools/bot/BotMain.h"

namespace bot {

namespace {

const char* kDailyUsage =
    "usage: eyelet-bot daily [--from YYYY-MM-DD] [--days N] [--runs K] [--seed S] [--policy NAME] [--jobs N]\n"
    "                        [--assets DIR] [--doc FILE.md]\n"
    "  plays the daily of N days (730 from today, UTC) K times each (20) and fails when a day is won in\n"
    "  fewer than half of its runs\n";

// "2027-01-03"; false for anything else, or a date the calendar has not (2027-02-29).
bool ParseDate(const std::string& s, int64_t& day) {
    // The values start at 0 only to be filled by ParseInt, which reads into long long; month and
    // day are narrowed to int once their ranges are known.
    long long y = 0, m = 0, d = 0;
    // The length and both dashes are checked first, so the substr calls below always find their
    // characters: year at 0 to 3, month at 5 and 6, day at 8 and 9.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    if (!ParseInt(s.substr(0, 4), 1970, 9999, y) || !ParseInt(s.substr(5, 2), 1, 12, m) ||
        !ParseInt(s.substr(8, 2), 1, 31, d))
        return false;
    const game::CivilDate date{y, static_cast<int>(m), static_cast<int>(d)};
    day = game::DayFromDate(date);
    // The ranges above let 31 through for each month, so the date is turned into a day number and
    // back: a date the calendar has not cannot come back unchanged. `day` is already written by
    // then, so a caller must not use it after false.
    return game::DateFromDay(day) == date;
}

}  // namespace

std::string DailySection(const std::string& doc) {
    // The leading newline ties the match to the start of a line, so the heading's words quoted
    // inside a paragraph are not taken for the section.
    const size_t at = doc.find(std::string("\n") + kDailyHeading);
    if (at == std::string::npos) return "";
    // Searching from at + 1 steps past the newline before the section's own heading, which would
    // otherwise match at once. A "###" subheading does not match and stays in the section.
    const size_t next = doc.find("\n## ", at + 1);
    // The newline before the next heading belongs to the section. With the heading's newline at 1
    // and the next one's at 22, this takes 21 characters from 2.
    return doc.substr(at + 1, next == std::string::npos ? std::string::npos : next + 1 - (at + 1));
}

std::string WithDailySection(const std::string& doc, const std::string& section) {
    std::string out = doc;
    // The old section is cut from wherever it stood, and the new one goes to the end, after
    // sections that used to follow it.
    if (const std::string old = DailySection(doc); !old.empty()) out.erase(out.find(old), old.size());
    while (!out.empty() && out.back() == '\n') out.pop_back();
    // Trailing newlines were stripped first, so repeated writes leave one blank line before the
    // section and do not pile up more.
    return out + "\n\n" + section;
}

int DailyMain(const std::vector<std::string>& args) {
    int64_t from = game::Daily::Today();
    long long days = 730, runs = 20, jobs = 1, seed = 1;
    std::string policy = "expert", assets = EYELET_ASSETS_DIR, doc;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option given last gets an empty value, which no branch accepts, so it ends as a bad
        // argument. A branch that takes its value also steps over it.
        const std::string v = i + 1 < args.size() ? args[i + 1] : "";
        long long n = 0;
        if (a == "--from" && ParseDate(v, from))
            ++i;
        else if (a == "--days" && ParseInt(v, 1, 100000, n))
            days = n, ++i;
        else if (a == "--runs" && ParseInt(v, 1, 100000, n))
            runs = n, ++i;
        else if (a == "--seed" && ParseInt(v, 0, 1ll << 62, n))
            seed = n, ++i;
        else if (a == "--jobs" && ParseInt(v, 1, 64, n))
            jobs = n, ++i;
        else if (a == "--policy" && !v.empty())
            policy = v, ++i;
        else if (a == "--assets" && !v.empty())
            assets = v, ++i;
        else if (a == "--doc" && !v.empty())
            doc = v, ++i;
        else {
            std::cerr << "eyelet-bot daily: bad argument " << a << "\n" << kDailyUsage;
            return 2;
        }
    }
    // The policy is made here only to test the name, before a long batch is planned.
    if (!MakePolicy(policy)) {
        std::cerr << "eyelet-bot: no policy named " << policy << "\n";
        return 2;
    }
    const SceneFacts facts = ReadSceneFacts(assets);
    if (!facts.error.empty()) {
        std::cerr << "eyelet-bot: " << facts.error << "\n";
        return 1;
    }

    // Plans go in day by day, with all runs of a day together; the tally below finds its results
    // by this order.
    std::vector<RunPlan> plans;
    for (long long d = 0; d < days; ++d)
        for (long long k = 0; k < runs; ++k) {
            RunPlan p;
            p.policy = policy;
            p.assetsDir = assets;
            p.dailyDay = from + d;
            // The seed is drawn from the day itself, not its place in the span, so a day keeps its
            // runs' seeds when --from or --days changes.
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
    // Starts at a full win rate and falls only on a strictly lower one: ties keep the earliest
    // day, and a span without a loss reports its first day at 100%.
    double lowest = 1;
    int64_t lowestDay = from;
    for (long long d = 0; d < days; ++d) {
        // Only a run that ended Won counts; any other end is a loss. With 20 runs a day, run 3 of
        // day 2 is result 43.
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
        // Compared in whole numbers, so exactly half passes: 10 of 20 is enough, 9 is not.
        if (2 * wins < runs) {
            ++failed;
            std::cout << game::DateText(from + d) << " level " << daily.board << ": won " << wins << " of " << runs
                      << " (below half)\n";
        }
    }
    std::ostringstream summary;
    summary << std::fixed << std::setprecision(1) << "dailies " << game::DateText(from) << " to "
            << game::DateText(from + days - 1) << ": " << days << " days, " << runs << " runs each by " << policy
            << ", won " << 100.0 * totalWins / static_cast<double>(days * runs) << "% of runs, lowest day "
            << game::DateText(lowestDay) << " at " << 100.0 * lowest << "%, " << failed << " days below half";
    std::cout << std::fixed << std::setprecision(1) << "boards drawn (level: days, " << policy << " wins):\n";
    for (const auto& [board, t] : boards)
        std::cout << "  " << board << ": " << t.days << " days, " << 100.0 * t.wins / t.runs << "%\n";
    std::cout << summary.str() << "; " << std::setprecision(0) << wall << " s on " << jobs << " processes\n";

    if (!doc.empty()) {
        std::ostringstream md;
        md << kDailyHeading << "\n\n"
           << "Written by `eyelet-bot daily --from " << game::DateText(from) << " --days " << days << " --runs " << runs
           << " --seed " << seed << " --jobs " << jobs << " --doc " << doc
           << "` (kept here when `eyelet-bot report` rewrites the rest). One level a UTC day, drawn from the "
              "middle levels of the blocks after the first (a block's 2nd to 4th and 7th to 9th), with the day's "
              "own seed; the check fails when "
           << policy << " wins some day in fewer than half of its runs.\n\n"
           << summary.str() << ".\n\n| Level | Days drawn | " << policy << " wins |\n|---|---|---|\n";
        md << std::fixed << std::setprecision(1);
        for (const auto& [board, t] : boards)
            md << "| " << board << " | " << t.days << " | " << 100.0 * t.wins / t.runs << "% |\n";
        // The old text is read whole before the output stream opens, since opening that truncates
        // the same file.
        std::ifstream in(doc);
        std::stringstream old;
        old << in.rdbuf();
        std::ofstream out(doc);
        out << WithDailySection(old.str(), md.str());
        if (!out) {
            std::cerr << "eyelet-bot: cannot write " << doc << "\n";
            return 1;
        }
    }
    // Failed days give the same status as a failed read or write, 1, while bad arguments give 2.
    // The document is written before this, so it also records a failing span.
    return failed == 0 ? 0 : 1;
}

}  // namespace bot

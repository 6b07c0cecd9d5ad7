// eyelet-bot's commands.
#include "tools/bot/BotMain.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tools/bot/DailyCheck.h"
#include "tools/bot/Report.h"
#include "tools/bot/Runs.h"
#include "tools/bot/Soak.h"

namespace bot {

namespace {

// Fixed text, not built from the parsers, so a new option or a changed default has to be entered
// here as well.
const char* kUsage =
    "usage:\n"
    "  eyelet-bot play [--level N] [--policy random|greedy|lookahead|expert|chaos] [--runs K] [--seed S]\n"
    "                  [--coins C] [--no-boosters] [--check] [--trace] [--assets DIR]\n"
    "      plays level N K times and prints one line per run\n"
    "  eyelet-bot report [--runs N] [--seed S] [--second-seed S] [--levels A-B] [--loop N] [--policies a,b,...]\n"
    "                    [--jobs N] [--sweep] [--out FILE.md] [--svg FILE.svg] [--assets DIR]\n"
    "      plays every level N times per policy on N processes and writes the balance report (docs/balance.md,\n"
    "      docs/balance.svg), its claims judged again from the second seed; --loop plays that many levels past the\n"
    "      last; --sweep adds what each tuning value of scene.json does to the greedy player's win rates\n"
    "  eyelet-bot soak [--levels N] [--quick] [--seed S] [--policy NAME] [--session N] [--assets DIR]\n"
    "      plays N levels through the real level cycle, checking the invariants after every frame;\n"
    "      --policy chaos plays like an impatient person, with coins and boosters to spare;\n"
    "      --session N plays only session N of a report again\n"
    "  eyelet-bot daily [--from YYYY-MM-DD] [--days N] [--runs K] [--seed S] [--policy NAME] [--jobs N]\n"
    "                   [--doc FILE.md]\n"
    "      plays the daily of N days (730 from today, UTC) K times each (20) with the expert and fails when a day\n"
    "      is won in fewer than half of its runs; --doc writes the figures into the balance report\n";

// No default case, so compilers that check switches can point out an End value added later. The
// question mark covers a number outside the enumeration.
const char* End(LevelOutcome::End e) {
    switch (e) {
        case LevelOutcome::End::Won:
            return "won";
        case LevelOutcome::End::Lost:
            return "lost";
        case LevelOutcome::End::Stuck:
            return "stuck";
        case LevelOutcome::End::Restarted:
            return "restarted";
    }
    return "?";
}

// Plays one plan several times in this process. Returns 2 for a wrong command line, 1 when a run
// failed or an invariant broke, and 0 otherwise; a lost or stuck level is still a 0.
int Play(const std::vector<std::string>& args) {
    RunPlan plan;
    long long runs = 1;
    bool check = false, trace = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The next argument is only looked at here; an option that uses it steps over it with ++i.
        // A missing or out-of-range value makes the option's condition false, so it ends up in the
        // last branch and is reported as a bad argument.
        const std::string v = i + 1 < args.size() ? args[i + 1] : "";
        long long n = 0;
        if (a == "--level" && ParseInt(v, 1, 2147483647, n))
            plan.level = static_cast<int>(n), ++i;
        else if (a == "--runs" && ParseInt(v, 1, 1000000, n))
            runs = n, ++i;
        else if (a == "--seed" && ParseInt(v, 0, (1ll << 62), n))
            plan.seed = static_cast<uint64_t>(n), ++i;
        else if (a == "--coins" && ParseInt(v, 0, 1000000000, n))
            plan.purse.coins = static_cast<int>(n), ++i;
        else if (a == "--policy" && !v.empty())
            plan.policy = v, ++i;
        else if (a == "--assets" && !v.empty())
            plan.assetsDir = v, ++i;
        else if (a == "--no-boosters")
            plan.purse.boosters = false;
        else if (a == "--check")
            check = true;
        else if (a == "--trace")
            trace = true;
        else {
            std::cerr << "eyelet-bot play: bad argument " << a << "\n" << kUsage;
            return 2;
        }
    }
    // The policy is made only to test the name, so that a typing error is reported before any
    // assets are read.
    if (!MakePolicy(plan.policy)) {
        std::cerr << "eyelet-bot: no policy named " << plan.policy << "\n";
        return 2;
    }
    const SceneFacts facts = ReadSceneFacts(plan.assetsDir);
    int failures = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const uint64_t base = plan.seed;
    for (long long k = 0; k < runs; ++k) {
        // Run k uses the base seed plus k: --seed 10 --runs 3 plays seeds 10, 11 and 12. The seed
        // printed with a run can be given with --runs 1 to play that plan alone. The limit of 2 to
        // the power 62 on --seed leaves ample room for the sum.
        plan.seed = base + static_cast<uint64_t>(k);
        const RunResult r = PlayRun(plan, facts, check, trace ? &std::cout : nullptr);
        // An error ends the command at once, without the closing summary; the lines of earlier
        // runs are already written.
        if (!r.error.empty()) {
            std::cerr << "eyelet-bot: " << r.error << "\n";
            return 1;
        }
        const auto& o = r.outcome;
        std::cout << "level " << o.level << " seed " << plan.seed << " " << plan.policy << ": " << End(o.end)
                  << " moves " << o.moves << " misdrops " << o.misdrops << " time " << o.seconds << " s boosters "
                  << o.boosters << " tiles " << o.tilesBought << " coins " << o.coinsSpent << " frames " << r.frames;
        if (o.end == LevelOutcome::End::Lost) std::cout << " (" << o.loss << ")";
        if (o.end == LevelOutcome::End::Stuck) std::cout << " (" << o.stuck << ")";
        std::cout << "\n";
        // At most five messages are printed per run, but all of them count towards the exit code.
        for (size_t f = 0; f < r.invariantFailures.size() && f < 5; ++f)
            std::cout << "  invariant: " << r.invariantFailures[f] << "\n";
        failures += static_cast<int>(r.invariantFailures.size());
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cout << runs << " levels in " << wall << " s (" << static_cast<double>(runs) / wall << " levels/s)\n";
    return failures == 0 ? 0 : 1;
}

}  // namespace

// Accepts a whole decimal number from lo to hi, both included. On failure out keeps its old value,
// so a caller's default survives.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    // strtoll reports overflow through errno but never clears it, so a value left by an earlier
    // call would reject a good number.
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // The empty string needs its own test because strtoll turns it into 0 with nothing left over.
    // The check on *end rejects trailing text such as 12x.
    if (s.empty() || errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Picks the command by the first argument and passes on the rest without it. The usage text alone
// gives 0 when asked for and 2 when no argument was given. Help is recognised only in first place.
int BotMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "-h" || args[0] == "--help") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    const std::string cmd = args[0];
    args.erase(args.begin());
    if (cmd == "play") return Play(args);
    if (cmd == "report") return ReportMain(args);
    if (cmd == "soak") return SoakMain(args);
    if (cmd == "daily") return DailyMain(args);
    std::cerr << "eyelet-bot: unknown command " << cmd << "\n" << kUsage;
    return 2;
}

}  // namespace bot

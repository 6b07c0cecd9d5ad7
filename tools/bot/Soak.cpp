// eyelet-bot soak: plays level after level through the real level cycle (the button after a
// won or lost level starts the next), in sessions that each start a new game on a random
// level with a random purse and seed, mixing the policies (or with one policy), now and then
// leaving a level through the restart menu, and checking the invariants after every frame. The
// chaos player gets coins and boosters to spare and leaves levels by itself. Any broken rule or
// level that does not end is printed with what is needed to play it again.
#include "tools/bot/Soak.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "engine/Random.h"
#include "tools/bot/Invariants.h"
#include "tools/bot/Runs.h"

namespace bot {

namespace {

struct Options {
    long levels = 10000;
    bool quick = false;
    uint64_t seed = 1;
    std::string policy;  // empty: the players that try to win, mixed
    long session = -1;   // only this session (as numbered in a report), to play it again
    std::string assets = EYELET_ASSETS_DIR;
};

bool ParseArgs(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--quick") {
            o.quick = true;
            continue;
        }
        if (i + 1 >= args.size()) return false;
        const std::string v = args[++i];
        char* end = nullptr;
        if (a == "--levels") {
            o.levels = std::strtol(v.c_str(), &end, 10);
            if (*end || o.levels < 1 || o.levels > 100000000) return false;
        } else if (a == "--seed") {
            o.seed = std::strtoull(v.c_str(), &end, 10);
            if (*end || v.empty()) return false;
        } else if (a == "--assets") {
            o.assets = v;
        } else if (a == "--session") {
            o.session = std::strtol(v.c_str(), &end, 10);
            if (*end || v.empty() || o.session < 0) return false;
        } else if (a == "--policy") {
            if (!MakePolicy(v)) return false;
            o.policy = v;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int SoakMain(const std::vector<std::string>& args) {
    Options o;
    if (!ParseArgs(args, o)) {
        std::cerr << "usage: eyelet-bot soak [--levels N] [--quick] [--seed S] [--policy NAME] [--session N] [--assets "
                     "DIR]\n";
        return 2;
    }
    const SceneFacts facts = ReadSceneFacts(o.assets);
    if (!facts.error.empty()) {
        std::cerr << "eyelet-bot: " << facts.error << "\n";
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    long played = 0, won = 0, lost = 0, restarted = 0, stuck = 0, failedFrames = 0;
    int64_t frames = 0;
    // The first lines of each session that went wrong (a broken rule usually holds for many
    // frames), written at once so that a long soak shows them while it runs.
    int reported = 0, reportedInSession = 0;
    auto report = [&](const std::string& what) {
        if (++reportedInSession <= 5 && ++reported <= 100) std::cout << what << std::endl;
    };
    const std::vector<std::string> names = o.policy.empty() ? PolicyNames() : std::vector<std::string>{o.policy};
    // Quick soaks lean on the random player, whose levels are short.
    const int weights[3] = {o.quick ? 80 : 40, o.quick ? 20 : 45, o.quick ? 0 : 15};
    const bool chaos = o.policy == "chaos";
    const int levelsPerSession = o.quick ? 4 : 10;

    for (uint64_t session = o.session < 0 ? 0 : static_cast<uint64_t>(o.session); played < o.levels; ++session) {
        if (o.session >= 0 && session != static_cast<uint64_t>(o.session)) break;
        reportedInSession = 0;
        // Fresh players each session, so that a session plays the same when played alone.
        std::vector<std::unique_ptr<Policy>> policies;
        for (const auto& name : names) policies.push_back(MakePolicy(name));
        engine::Random pick(o.seed * 7919 + session);
        const uint64_t seed = o.seed * 1000003 + session;
        // Level 1 (the tutorial) now and then; otherwise any level image. A quick soak starts
        // on the first fifteen, whose goals are short and which show every kind of tile and
        // both kinds of shoe.
        const int starts = o.quick ? std::min(15, facts.levelCount) : facts.levelCount;
        const int level = pick.Range(0, 8) == 0 ? 1 : 1 + pick.Range(0, starts);
        Purse purse;
        purse.coins = pick.Range(0, 5) * 60;
        purse.boosters = pick.Range(0, 2) == 0;
        app::Driver::Options d;
        d.game.assetsDir = o.assets;
        d.game.seed = seed;
        d.prefs = StartingPrefs(level, purse, facts);
        if (chaos) {
            // Every path open: tiles and boosters can always be paid, and each booster is owned.
            purse.coins = 1000000;
            d.prefs["Coin"] = purse.coins;
            for (size_t i = 0; i < facts.boosterUnlock.size(); ++i) d.prefs["BoosterCount" + std::to_string(i)] = 50;
        }
        app::Driver driver(d);
        if (!driver.Ok()) {
            std::cerr << "eyelet-bot: " << driver.Error() << "\n";
            return 1;
        }
        const std::string where = "session " + std::to_string(session) + " (seed " + std::to_string(seed) +
                                  ", start level " + std::to_string(level) + ", coins " + std::to_string(purse.coins) +
                                  ")";
        Player player(driver, *policies[policies.size() > 1 ? 1 : 0], seed ^ 0xA5A5A5A5ull);
        InvariantChecker checker;
        int64_t frameFailures = 0;
        player.SetFrameCheck([&] {
            const auto bad = checker.Check(driver.Engine().time);
            if (bad.empty()) return;
            ++frameFailures;
            for (const auto& b : bad)
                report(where + ", frame " + std::to_string(driver.Engine().frameCount) + ": " + b);
        });
        for (int k = 0; k < levelsPerSession && played < o.levels; ++k) {
            int r = pick.Range(0, 100), p = 0;
            while (p < 2 && r >= weights[p]) r -= weights[p++];
            if (policies.size() == 1) p = 0;
            player.SetPolicy(*policies[static_cast<size_t>(p)]);
            if (!chaos && pick.Range(0, 20) == 0) player.RestartAfterMoves(1 + pick.Range(0, 12));
            const LevelOutcome out = player.PlayLevel();
            ++played;
            switch (out.end) {
                case LevelOutcome::End::Won:
                    ++won;
                    break;
                case LevelOutcome::End::Lost:
                    ++lost;
                    break;
                case LevelOutcome::End::Restarted:
                    ++restarted;
                    break;
                case LevelOutcome::End::Stuck:
                    ++stuck;
                    report(where + ", level " + std::to_string(out.level) + " with " + names[static_cast<size_t>(p)] +
                           ": stuck: " + out.stuck);
                    break;
            }
            if (out.end == LevelOutcome::End::Stuck) break;
            if (out.end != LevelOutcome::End::Restarted && !player.ContinueToNextLevel()) {
                ++stuck;
                report(where + ", after level " + std::to_string(out.level) + ": no button to go on");
                break;
            }
        }
        failedFrames += frameFailures;
        frames += player.Frames();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cout << "levels played: " << played << "\nwins: " << won << "\nlosses: " << lost
              << "\nrestarted: " << restarted << "\nstuck: " << stuck << "\ninvariant failures: " << failedFrames
              << "\n(" << frames << " frames in " << wall << " s)\n";
    return failedFrames == 0 && stuck == 0 ? 0 : 1;
}

}  // namespace bot

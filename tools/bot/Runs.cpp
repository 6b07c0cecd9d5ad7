// A run: a new game started on the level, played once by a policy.
#include "tools/bot/Runs.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "game/Daily.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "tools/bot/Invariants.h"

namespace bot {

// The stream's whole buffer is copied in one insertion, so a file that did not open shows only in
// the state of `in`, which is tested before Parse runs.
bool ReadJsonFile(const std::string& path, engine::Json& out) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return in && engine::Json::Parse(text.str(), out);
}

SceneFacts ReadSceneFacts(const std::string& assetsDir) {
    SceneFacts f;
    engine::Json j;
    if (!ReadJsonFile(assetsDir + "/scene.json", j) || !j.IsObject()) {
        f.error = assetsDir + "/scene.json: not readable";
        return f;
    }
    // A missing `levels` keeps the default of 1, and an empty array is raised to 1.
    if (const engine::Json* levels = j.Find("levels"); levels && levels->IsArray())
        f.levelCount = std::max<int>(1, static_cast<int>(levels->size()));
    if (const engine::Json* u = j.At("/levelManager/levelToUnlockBoosters"); u && u->IsArray()) {
        // Cleared only once an array is found, so the file's list replaces the defaults 3, 5, 7
        // instead of adding to them. An entry that is not an integer becomes 2^30, a level so high
        // that the booster counts as locked.
        f.boosterUnlock.clear();
        for (size_t i = 0; i < u->size(); ++i)
            f.boosterUnlock.push_back((*u)[i].IsInteger() ? static_cast<int>((*u)[i].AsInt()) : 1 << 30);
    }
    return f;
}

namespace {

uint64_t SplitMix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

uint64_t RunSeed(uint64_t seed, int level, int k) {
    // Level in the upper 32 bits, run in the lower: level 2, run 3 gives 0x200000003, so no two
    // pairs share a value. The casts through uint32_t keep a negative run from spreading its sign
    // over the level.
    const uint64_t which = (static_cast<uint64_t>(static_cast<uint32_t>(level)) << 32) | static_cast<uint32_t>(k);
    // The seed is hashed before the XOR; otherwise seed 1 with run 2 and seed 2 with run 1 of the
    // same level would both give 3 in the low bits and meet the same deal.
    return SplitMix64(SplitMix64(seed) ^ which) & ((1ull << 62) - 1);
}

std::map<std::string, int> StartingPrefs(int level, const Purse& purse, const SceneFacts& facts) {
    std::map<std::string, int> prefs{{"CurrentLevel", level}, {"Coin", purse.coins}};
    // With unlock levels 3, 5, 7 and level 5 the counts are 1, 1, 0; locked boosters get an
    // explicit zero.
    for (size_t i = 0; i < facts.boosterUnlock.size(); ++i)
        prefs["BoosterCount" + std::to_string(i)] = purse.boosters && level >= facts.boosterUnlock[i] ? 1 : 0;
    return prefs;
}

RunResult PlayRun(const RunPlan& plan, const SceneFacts& facts, bool checkInvariants, std::ostream* trace) {
    RunResult result;
    app::Driver::Options o;
    o.game.assetsDir = plan.assetsDir;
    o.game.seed = plan.seed;
    const bool daily = plan.dailyDay >= 0;
    // The daily's board takes the place of plan.level here, so the boosters handed out below
    // follow that board's number.
    const int level = daily ? game::DailyFor(plan.dailyDay, facts.levelCount).board : plan.level;
    o.prefs = StartingPrefs(level, plan.purse, facts);
    // Noon of the day in seconds: day 1 gives 129600. The day is captured by value because the
    // static clock outlasts this call, and the clock is set before the driver starts the game.
    if (daily) game::Daily::clock = [day = plan.dailyDay] { return day * 86400 + 43200; };
    app::Driver driver(o);
    if (!driver.Ok()) {
        result.error = driver.Error();
        return result;
    }
    if (daily) {
        // The level the game opened with is left at once for the daily, as the button does.
        game::CharacterManager::isAlive = false;
        game::Daily::Open();
        game::Managers::sceneManager->LoadScene();
        // The wait can also end at its limit, so the flag is tested again afterwards.
        driver.RunUntil([] { return game::Daily::active; }, 5.0f);
        if (!game::Daily::active) {
            result.error = "the daily of day " + std::to_string(plan.dailyDay) + " did not start";
            return result;
        }
    }
    auto policy = MakePolicy(plan.policy);
    if (!policy) {
        result.error = "no policy named " + plan.policy;
        return result;
    }
    // Multiplying by an odd constant is one-to-one in 64 bits, so different plan seeds still give
    // the player different seeds.
    Player player(driver, *policy, plan.seed * 0x9E3779B97F4A7C15ull + 7);
    player.SetTrace(trace);
    InvariantChecker checker;
    if (checkInvariants)
        player.SetFrameCheck([&] {
            for (auto& f : checker.Check(driver.Engine().time)) {
                // Traced before the text is moved into the result, which would leave nothing
                // certain to print.
                if (trace) *trace << "frame " << driver.Engine().frameCount << " invariant: " << f << "\n";
                result.invariantFailures.push_back(std::move(f));
            }
        });
    result.outcome = player.PlayLevel();
    result.frames = player.Frames();
    return result;
}

}  // namespace bot

// Motion kept small changes only what is drawn: the same replay gives the same state at every
// dump with the switch on and off, and yet the switch does keep the camera still at a loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/Json.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "tools/SimScript.h"

namespace {

std::vector<engine::Json> Replay(int reduceMotion, bool systemAsks) {
    app::Driver::Options o;
    o.game.seed = 11;
    o.prefs = {{"ReduceMotion", reduceMotion}};
    app::Driver d(o);
    EXPECT_TRUE(d.Ok()) << d.Error();
    d.Engine().prefersReducedMotion = systemAsks;
    // Level 1's tutorial, the rest of it, level 2 and on until the board fills and the level is
    // lost: landings, passes, packed boxes, a win's payout and a loss's shake.
    std::ifstream file(std::string(EYELET_SOURCE_DIR) + "/web/tests/replays/level1-onward.sim");
    EXPECT_TRUE(file.good());
    std::stringstream script;
    script << file.rdbuf() << "\n";
    // Then shoes dropped cell by cell until the board is full, the state seen every other frame,
    // so that laces are seen in flight and landing when they would.
    for (int k = 0; k < 90; ++k) {
        script << "drag dock " << k % 3 << " cell " << (k * 7) % 36 << "\n";
        for (int f = 0; f < 24; ++f) script << "wait 2f\ndump\n";
    }
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(tools::RunScript(d, script, out, &error)) << error;
    std::vector<engine::Json> dumps;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        engine::Json j;
        EXPECT_TRUE(engine::Json::Parse(line, j)) << line;
        j["prefs"].Erase("ReduceMotion");
        dumps.push_back(std::move(j));
    }
    return dumps;
}

TEST(ReducedMotion, TheSameReplayGivesTheSameDumpsOnAndOff) {
    const auto on = Replay(1, false);
    const auto off = Replay(-1, false);
    const auto bySystem = Replay(0, true);
    ASSERT_GT(on.size(), 10u);
    ASSERT_EQ(on.size(), off.size());
    ASSERT_EQ(on.size(), bySystem.size());
    EXPECT_EQ(on.back()["gameState"], "GameOver") << "the replay should reach a loss, where the camera shakes";
    const auto inFlight =
        std::count_if(on.begin(), on.end(), [](const auto& j) { return j["movingLaceCount"].AsInt() > 0; });
    EXPECT_GT(inFlight, 40) << "the replay should see laces in flight";
    for (size_t k = 0; k < on.size(); ++k) {
        EXPECT_EQ(on[k], off[k]) << "dump " << k;
        EXPECT_EQ(on[k], bySystem[k]) << "dump " << k;
    }
}

// How far the camera strays from where it stood while a lost level shakes it.
float ShakeReach(int reduceMotion) {
    app::Driver::Options o;
    o.prefs = {{"ReduceMotion", reduceMotion}};
    app::Driver d(o);
    d.StepSeconds(3);
    engine::GameObject* cam = d.Engine().mainCamera->gameObject;
    const engine::Vec3 rest = cam->Position();
    game::Managers::characterManager->Die();
    float reach = 0;
    for (int f = 0; f < 90; ++f) {
        d.Step();
        reach = std::max(reach, (cam->Position() - rest).Length());
    }
    return reach;
}

TEST(ReducedMotion, TheCameraStaysStillAtALossOnlyWithTheSwitchOn) {
    EXPECT_GT(ShakeReach(-1), 0.01f);
    EXPECT_EQ(ShakeReach(1), 0.0f);
}

}  // namespace

// The lines that tell each new thing once: what level 1 says from its start and in what order,
// that a line never takes a press, that what was shown is remembered across runs, and that each
// board thing and booster gets its line when it first appears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UI.h"
#include "game/Daily.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Tips.h"
#include "game/shoes/Shoes.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

class TipsTest : public GameFixture {
protected:
    Tips& tips() { return *driver->Engine().scene.Find("canvas")->Get<Tips>(); }
    [[nodiscard]] bool Up() {
        const Tips& t = tips();
        return t.panel->gameObject->ActiveSelf() && t.panel->alpha > 0.99f;
    }
    [[nodiscard]] std::string LineUp() { return Up() ? tips().text->text : std::string(); }
    static int AllSeenBut(int tip) { return ((1 << Tips::kCount) - 1) & ~(1 << tip); }
    // Steps the game, noting every line in the order it comes up.
    void StepNoting(float seconds, std::vector<std::string>& lines) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            driver->Step();
            const std::string l = LineUp();
            if (!l.empty() && (lines.empty() || lines.back() != l)) lines.push_back(l);
        }
    }
    bool InPlay() {
        return driver->RunUntil([] { return CharacterManager::isAlive && SceneManager::gameState == "Scene"; }, 5);
    }
};

TEST_F(TipsTest, TheFirstLevelSaysWhatToDoAndWhatHappensInTurn) {
    auto& d = Start();
    ASSERT_TRUE(InPlay());
    // As soon as the level shows, before any shoe can be picked, and for as long as no shoe landed.
    ASSERT_TRUE(d.RunUntil([&] { return Up(); }, 1.5f));
    EXPECT_EQ(tips().text->text, "Drag a shoe onto the lit tile");
    EXPECT_FALSE(d.Engine().scene.Find("levelText")->ActiveSelf()) << "the level label stays under the line";
    WaitForDock();
    d.StepSeconds(10);
    EXPECT_EQ(LineUp(), "Drag a shoe onto the lit tile");
    EXPECT_EQ(d.Prefs().GetInt(Tips::kSeenKey) & 1 << Tips::kDrag, 0) << "not done before a shoe has landed";

    // The line takes no press: a press on its plate reaches no control.
    const engine::Rect plate = engine::ui::ScreenRect(*tips().panel->gameObject, 1080, 1920);
    const engine::GameObject* hit =
        engine::ui::HitTest(d.Engine().scene, {plate.x + plate.w / 2, plate.y + plate.h / 2}, 1080, 1920);
    EXPECT_EQ(hit, nullptr) << hit->name;

    std::vector<std::string> lines;
    const struct { int slot, cell; } moves[] = {{2, 5}, {1, 6}, {0, 2}};
    for (const auto& m : moves) {
        ASSERT_TRUE(d.RunUntil([&] { return CharacterManager::canTouch; }, 5));
        ASSERT_TRUE(d.DragDockToCell(m.slot, m.cell));
        StepNoting(6, lines);
    }
    EXPECT_NE(d.Prefs().GetInt(Tips::kSeenKey) & 1 << Tips::kDrag, 0);
    // The scripted moves fill shoes of one colour; the next shoes beside the one left on cell 6
    // pass laces.
    for (const int cell : {5, 7, 10}) {
        ASSERT_TRUE(d.RunUntil([&] { return CharacterManager::canTouch; }, 5));
        ASSERT_FALSE(ShoeManager::dockShoes.empty());
        ASSERT_TRUE(d.DragDockToCell(ShoeManager::dockShoes.front()->dockIndex, cell));
        StepNoting(6, lines);
    }
    const std::vector<std::string> expected{Tips::Line(Tips::kIntoBox), Tips::Line(Tips::kGather)};
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2), expected);
    EXPECT_TRUE(d.Engine().scene.Find("levelText")->ActiveSelf() || Up()) << "the label is back after the lines";

    // A new run with the same storage says none of it again.
    const int seen = d.Prefs().GetInt(Tips::kSeenKey);
    auto& again = Start({{Tips::kSeenKey, seen}});
    ASSERT_TRUE(InPlay());
    WaitForDock();
    again.StepSeconds(2);
    EXPECT_EQ(LineUp(), "");
}

TEST_F(TipsTest, EachBoardThingAndBoosterHasItsLineTheFirstTimeItShows) {
    const struct {
        int tip, level;
    } cases[] = {{Tips::kForSale, 4}, {Tips::kLocked, 5},  {Tips::kHammer, 3},
                 {Tips::kSwap, 5},    {Tips::kShuffle, 7}, {Tips::kHint, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Tips::Line(c.tip));
        auto& d = Start({{"CurrentLevel", c.level}, {Tips::kSeenKey, AllSeenBut(c.tip)}});
        ASSERT_TRUE(InPlay());
        ASSERT_TRUE(d.RunUntil([&] { return Up(); }, 5));
        EXPECT_EQ(tips().text->text, Tips::Line(c.tip));
        EXPECT_EQ(d.Prefs().GetInt(Tips::kSeenKey), (1 << Tips::kCount) - 1);
        // Up for a while, then gone, and the level label back in its place.
        d.StepSeconds(tips().shownSeconds - 0.5f);
        EXPECT_TRUE(Up());
        d.StepSeconds(1.5f);
        EXPECT_FALSE(tips().panel->gameObject->ActiveSelf());
        EXPECT_TRUE(d.Engine().scene.Find("levelText")->ActiveSelf());
    }
    // Where the thing is not on the board, its line waits.
    auto& d = Start({{"CurrentLevel", 6}, {Tips::kSeenKey, AllSeenBut(Tips::kForSale)}});
    ASSERT_TRUE(InPlay());
    d.StepSeconds(5);
    EXPECT_FALSE(tips().panel->gameObject->ActiveSelf());
    EXPECT_EQ(d.Prefs().GetInt(Tips::kSeenKey), AllSeenBut(Tips::kForSale));
}

// A save from before the hint had a line: bits 0 to 11, one for each line then and the swap's
// hand. The hint's line comes up once, and no other line, so each old bit still means what it did.
TEST_F(TipsTest, ASaveFromBeforeTheHintsLineShowsOnlyThatLineOnce) {
    constexpr int kOldAllSeen = (1 << 12) - 1;
    auto& d = Start({{"CurrentLevel", 8}, {Tips::kSeenKey, kOldAllSeen}});
    ASSERT_TRUE(InPlay());
    std::vector<std::string> lines;
    StepNoting(3 * tips().shownSeconds, lines);
    EXPECT_EQ(lines, std::vector<std::string>{Tips::Line(Tips::kHint)});
    EXPECT_EQ(d.Prefs().GetInt(Tips::kSeenKey), kOldAllSeen | 1 << Tips::kHint);

    auto& again = Start({{"CurrentLevel", 8}, {Tips::kSeenKey, d.Prefs().GetInt(Tips::kSeenKey)}});
    ASSERT_TRUE(InPlay());
    lines.clear();
    StepNoting(5, lines);
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(again.Prefs().GetInt(Tips::kSeenKey), kOldAllSeen | 1 << Tips::kHint);
}

// A first daily brings up the four booster lines one after another in the label's place: the date
// label gives way to them, never shows under a line nor for a blink between two, and comes back
// after the last.
TEST_F(TipsTest, TheDailysDateStepsAsideForTheLinesAndComesBackAfterThem) {
    auto& d = Start({}, 1080, 1920, 1, EYELET_ASSETS_DIR);  // the shipped set, whose middle levels the daily draws
    ASSERT_TRUE(InPlay());
    CharacterManager::isAlive = false;
    Daily::OpenDay(20821);  // 3 JAN 2027
    Managers::sceneManager->LoadScene();
    const engine::GameObject* label = d.Engine().scene.Find("levelText");
    // Each frame: 'T' a line is up, 'L' the date shows, 'X' both, '.' neither.
    std::string frames;
    std::vector<std::string> lines;
    for (int f = 0; f < 60 * 30; ++f) {
        d.Step();
        const bool line = tips().panel->gameObject->ActiveSelf() && tips().panel->alpha > 0;
        const bool date = label->ActiveSelf() && !Managers::levelManager->levelText->text.empty();
        frames += line ? (date ? 'X' : 'T') : (date ? 'L' : '.');
        const std::string l = LineUp();
        if (!l.empty() && (lines.empty() || lines.back() != l)) lines.push_back(l);
    }
    EXPECT_EQ(Managers::levelManager->levelText->text, "DAILY 3 JAN 2027");
    EXPECT_EQ(lines, (std::vector<std::string>{Tips::Line(Tips::kHammer), Tips::Line(Tips::kSwap),
                                               Tips::Line(Tips::kShuffle), Tips::Line(Tips::kHint)}));
    EXPECT_EQ(frames.find('X'), std::string::npos) << "the date under a line";
    const size_t first = frames.find('T'), last = frames.rfind('T');
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(frames.substr(first, last - first).find('L'), std::string::npos) << "the date between two lines";
    EXPECT_EQ(frames.back(), 'L') << "the date back after the lines";
}

TEST_F(TipsTest, ALineGoesWhenTheLevelEnds) {
    auto& d = Start({{"CurrentLevel", 4}, {Tips::kSeenKey, AllSeenBut(Tips::kForSale)}});
    ASSERT_TRUE(InPlay());
    ASSERT_TRUE(d.RunUntil([&] { return Up(); }, 5));
    Managers::levelManager->FinishLevel();
    d.StepSeconds(0.5f);
    EXPECT_FALSE(tips().panel->gameObject->ActiveSelf());
}

}  // namespace
}  // namespace game::testing

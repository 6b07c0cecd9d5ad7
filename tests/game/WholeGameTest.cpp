// Whole levels played through the pointer alone: one to a win, one to a loss.
#include <gtest/gtest.h>

#include "game/CellView.h"
#include "game/board/LevelManager.h"
#include "game/board/PlayRecord.h"
#include "game/flow/CameraManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/shoes/Lace.h"
#include "game/shoes/Shoes.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

// Plays whole levels with pointer drags and button presses, then checks the game's state, saved
// preferences, sounds and analytics events. Play is the loop: it finds a shoe that can be picked
// up in the dock, lets ChooseCell rate the free cells for it, drags it there and repeats until
// CharacterManager::isAlive goes false or the time limit passes. A careful choice aims at a win
// and a careless one at a full board. The helpers read the managers' shared static state afresh on
// each call, so they need a started level. Tests call Start and WaitForDock before Play.
class WholeGameTest : public GameFixture {
protected:
    // A pickable dock shoe, or -1.
    static int PickableSlot() {
        // An index of -1 marks a shoe that holds no board cell. The collider check is what
        // separates a shoe that can be picked up from one that is merely in the dock.
        for (auto* s : ShoeManager::allShoes)
            if (s->gameObject->ActiveSelf() && s->index == -1 && s->collider->enabled) return s->dockIndex;
        return -1;
    }
    // Leaves out the collider check, as the slot has already passed it in PickableSlot. ChooseCell
    // reads the laces of the result without a null check, so the slot must come from PickableSlot
    // in the same frame.
    static Shoes* DockShoe(int slot) {
        for (auto* s : ShoeManager::allShoes)
            if (s->gameObject->ActiveSelf() && s->index == -1 && s->dockIndex == slot) return s;
        return nullptr;
    }
    static bool FreeCell(int i) {
        const CellView c = ViewCell(i);
        return c.TakesShoe() && !c.disabled;
    }
    // The free cell whose touching shoes share the most laces with `shoe` (with `careless`, the
    // fewest), ties to the lowest index.
    static int ChooseCell(const Shoes* shoe, bool careless) {
        const int w = LevelManager::width, h = LevelManager::height;
        int best = -1, bestScore = -1;
        for (int i = 0; i < w * h; ++i) {
            if (!FreeCell(i)) continue;
            int score = 0;
            // Cells are numbered row by row: on a board 3 wide, cell 4 is row 1, column 1, and its
            // neighbours are cells 1, 7, 3 and 5.
            const int r = i / w, c = i % w;
            const int nb[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
            for (const auto& n : nb) {
                // The column needs its own check: on a board 3 wide, column -1 of row 1 would
                // otherwise turn into index 2, the far end of row 0.
                if (n[0] < 0 || n[0] >= h || n[1] < 0 || n[1] >= w) continue;
                const Shoes* o = ShoeManager::activeShoes[static_cast<size_t>(n[0] * w + n[1])];
                if (!o || o->finished) continue;
                // Counts matching pairs, not distinct colours: laces 1, 1, 2 beside laces 1, 2
                // score 3.
                for (const auto* a : shoe->laces)
                    for (const auto* b : o->laces) score += a->colorID == b->colorID;
            }
            // Turns the order round so that the same comparison finds the fewest matches: 0 shared
            // laces become 1000 and 3 become 997.
            if (careless) score = 1000 - score;
            // The strict comparison keeps the lowest index on a tie, and the starting score of -1
            // lets a cell with no matches be chosen. The result stays -1 only when no cell is
            // free.
            if (score > bestScore) {
                best = i;
                bestScore = score;
            }
        }
        return best;
    }
    // Plays moves through the pointer until the level ends; returns the number of drops made.
    int Play(bool careless, float maxSeconds) {
        int drops = 0;
        // The limit is in game time, so a level that never ends stops the loop at the same point
        // however fast the machine is.
        const double end = driver->Engine().time + maxSeconds;
        while (CharacterManager::isAlive && driver->Engine().time < end) {
            const int slot = CharacterManager::canTouch ? PickableSlot() : -1;
            if (slot < 0) {
                // Each waiting branch must step the engine, since the loop's clock and the input
                // gate move on only with it.
                driver->Step();
                continue;
            }
            const int cell = ChooseCell(DockShoe(slot), careless);
            if (cell < 0) {
                driver->Step();
                continue;
            }
            driver->DragDockToCell(slot, cell);
            ++drops;
            driver->StepSeconds(0.3f);
        }
        return drops;
    }
};

TEST_F(WholeGameTest, ALevelWonThroughThePointer) {
    auto& d = Start({{"CurrentLevel", 2}});
    WaitForDock();
    EXPECT_EQ(d.Audio().Count("startGame"), 1) << "the level starts silent";
    const int drops = Play(false, 240);
    // Play also returns on a loss or at the time limit, so the win has to be checked separately.
    ASSERT_TRUE(LevelManager::finished) << "not won after " << drops << " drops; goal "
                                        << LevelManager::totalGoalFinished << "/" << LevelManager::totalGoalCount;
    EXPECT_EQ(LevelManager::totalGoalFinished, LevelManager::totalGoalCount);
    // By now the win has moved the current level on, while the completion event below still names
    // the level that was played.
    EXPECT_EQ(LevelManager::currentLevel, 3);
    EXPECT_EQ(d.Prefs().GetInt("CurrentLevel"), 3);
    // A reference, so the checks at the end of the test also see events recorded after this point.
    const auto& events = d.Analytics().events;
    auto complete =
        std::find_if(events.begin(), events.end(), [](const auto& e) { return e.name == "missionComplete"; });
    ASSERT_NE(complete, events.end());
    EXPECT_EQ(complete->Arg("missionName"), "Level_2");
    EXPECT_EQ(d.Audio().Count("complete"), 1) << "the goal's last box is packed in silence";
    // The payout runs, and the buttons panel offers the next level.
    d.StepSeconds(3.5f);
    EXPECT_EQ(SceneManager::gameState, "GameOver");
    EXPECT_EQ(LevelManager::coin, 50);  // the whole reward the win panel shows
    EXPECT_TRUE(Managers::sceneManager->btnsCanvanGroup->gameObject->ActiveSelf());
    EXPECT_EQ(Managers::levelManager->btnPlayText->text, "NEXT LEVEL");
    // Level 3 brings the hammer: its popup comes first and takes presses until it is closed.
    ASSERT_TRUE(Managers::sceneManager->unlockBoosterCanvasGroup->gameObject->ActiveSelf());
    // Either answer from the press is accepted, provided that the level has not started behind the
    // popup.
    EXPECT_FALSE(d.PressButton("btnPlay") && SceneManager::gameState == "Scene");
    ASSERT_TRUE(d.PressButton("btnCloseUnlock"));
    d.StepSeconds(0.5f);
    ASSERT_TRUE(d.PressButton("btnPlay"));
    d.StepSeconds(2.0f);
    EXPECT_EQ(SceneManager::gameState, "Scene");
    EXPECT_EQ(d.Audio().Count("startGame"), 2);
    EXPECT_EQ(events.back().name, "missionStart");
    EXPECT_EQ(events.back().Arg("missionName"), "Level_3");
}

TEST_F(WholeGameTest, AFullBoardLosesTheLevel) {
    auto& d = Start({{"CurrentLevel", 7}});
    WaitForDock();
    Play(true, 240);
    // A level still running here would mean that Play hit its time limit. The next check then
    // rules out a win.
    ASSERT_FALSE(CharacterManager::isAlive);
    ASSERT_FALSE(LevelManager::finished) << LevelManager::totalGoalFinished << "/" << LevelManager::totalGoalCount
                                         << " level " << LevelManager::currentLevel << " last event "
                                         << d.Analytics().events.back().name;
    EXPECT_EQ(SceneManager::gameState, "GameOver");
    // Only tiles for sale are left free: the board counted as full.
    EXPECT_TRUE(Managers::shoeManager->IsBoardFull());
    const auto& events = d.Analytics().events;
    ASSERT_EQ(events.back().name, "missionFail");
    EXPECT_EQ(events.back().Arg("missionName"), "Level_7");
    EXPECT_EQ(events.back().Arg("userScore"), std::to_string(LevelManager::totalGoalFinished));
    d.StepSeconds(1.5f);
    EXPECT_EQ(Managers::levelManager->losingBadgeAnim->LastTrigger(), "Appear");
    EXPECT_EQ(Managers::levelManager->btnPlayText->text, "TRY AGAIN");
    EXPECT_EQ(Managers::levelManager->levelText->text, "");
    EXPECT_EQ(Managers::cameraManager->grayScaleMat->GetFloat("_Intensity"), 1.0f);
    EXPECT_EQ(d.Audio().Count("gameOver"), 1);
    EXPECT_TRUE(Managers::sceneManager->btnsCanvanGroup->gameObject->ActiveSelf());
    EXPECT_EQ(d.Prefs().GetInt("CurrentLevel"), 7);
    // Trying again plays the same level, one attempt more.
    ASSERT_TRUE(d.PressButton("btnPlay"));
    d.StepSeconds(2.0f);
    EXPECT_EQ(events.back().name, "missionStart");
    EXPECT_EQ(events.back().Arg("missionName"), "Level_7");
    EXPECT_EQ(events.back().Arg("missionAttempt"), "2");
}

// A run of levels across two starts of the game: level 2 won, level 3 restarted from the
// settings, and (after the game was started again on level 7) a shuffle and a lost level.
TEST_F(WholeGameTest, TheRecordCountsAScriptedRun) {
    auto& first = Start({{"CurrentLevel", 2}});
    WaitForDock();
    Play(false, 240);
    ASSERT_TRUE(LevelManager::finished);
    // Copied now because the same counter is read again after level 7, and the record must hold
    // the sum of both.
    int boxes = LevelManager::totalGoalFinished;
    first.StepSeconds(3.5f);
    ASSERT_TRUE(first.PressButton("btnCloseUnlock"));
    first.StepSeconds(0.5f);
    ASSERT_TRUE(first.PressButton("btnPlay"));
    first.StepSeconds(2.0f);
    ASSERT_EQ(LevelManager::currentLevel, 3);
    WaitForDock();
    // The hammer, new on level 3, switches itself on; cancelled, it is not used.
    ASSERT_TRUE(first.RunUntil([] { return LevelManager::activatingBoosterIndex == Booster::kHammer; }, 3));
    ASSERT_TRUE(first.PressButton("btnCancelBooster"));
    first.StepSeconds(0.5f);
    ASSERT_TRUE(first.PressButton("btnSettings"));
    first.StepSeconds(0.5f);
    ASSERT_TRUE(first.PressButton("btnRestart"));
    first.StepSeconds(0.5f);
    ASSERT_TRUE(first.PressButton("btnConfirmRestart"));
    first.StepSeconds(2.0f);
    EXPECT_EQ(first.Prefs().GetInt(PlayRecord::kLevelsWon), 1);
    // Level 2, level 3 and the restarted level 3 make three attempts.
    EXPECT_EQ(first.Prefs().GetInt(PlayRecord::kAttempts), 3);
    EXPECT_EQ(first.Prefs().GetInt(PlayRecord::kHighestLevel), 3);

    // A copy of the stored values, which carries the record into the second start and can be
    // edited without changing the first game's preferences.
    auto saved = first.Prefs().values;
    saved["CurrentLevel"] = 7;
    saved["BoosterCount2"] = 1;
    auto& second = Start(saved);
    WaitForDock();
    ASSERT_TRUE(second.PressButton("2"));  // the shuffle
    second.StepSeconds(1.0f);
    EXPECT_EQ(LevelManager::boosterCounts[2], 0);
    Play(true, 240);
    ASSERT_FALSE(CharacterManager::isAlive);
    ASSERT_FALSE(LevelManager::finished);
    boxes += LevelManager::totalGoalFinished;

    const auto& p = second.Prefs();
    EXPECT_EQ(p.GetInt(PlayRecord::kLevelsWon), 1);
    EXPECT_EQ(p.GetInt(PlayRecord::kHighestLevel), 7);
    // The three saved attempts plus the one on level 7: the count continues across the two starts.
    EXPECT_EQ(p.GetInt(PlayRecord::kAttempts), 4);
    EXPECT_EQ(p.GetInt(PlayRecord::kBoxesPacked), boxes);
    // Keeps the sum above from passing as zero equal to zero.
    EXPECT_GT(boxes, 0);
    // The shuffle alone counts, as the hammer was cancelled.
    EXPECT_EQ(p.GetInt(PlayRecord::kBoostersUsed), 1);
    // The whole text is compared, so this also shows that no daily streak line appears when no
    // streak is saved.
    EXPECT_EQ(PlayRecord::Lines(), "LEVELS WON  1\nHIGHEST LEVEL  7\nATTEMPTS  4\nBOXES PACKED  " +
                                       std::to_string(boxes) + "\nBOOSTERS USED  1");
}

TEST_F(WholeGameTest, TheRecordShowsTheDailyStreakOnceThereIsOne) {
    // The current and best streaks differ, so a line that mixed them up would fail.
    Start({{"CurrentLevel", 2}, {"DailyStreak", 3}, {"DailyBestStreak", 8}, {PlayRecord::kLevelsWon, -4}});
    const std::string lines = PlayRecord::Lines();
    EXPECT_NE(lines.find("DAILY STREAK  3 (BEST 8)"), std::string::npos) << lines;
    EXPECT_NE(lines.find("LEVELS WON  0"), std::string::npos) << lines;  // a damaged count reads 0
}

}  // namespace
}  // namespace game::testing

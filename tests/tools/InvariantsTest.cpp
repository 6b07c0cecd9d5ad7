// The soak's invariant checker: quiet on a healthy game, and each rule speaks up when the state
// it guards is broken.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Lace.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"
#include "tools/bot/GameReader.h"
#include "tools/bot/Invariants.h"
#include "tools/bot/Player.h"

namespace {

using game::LaceManager;
using game::ShoeManager;

// A level under way: a few shoes on the board, laces in both pool lists.
class Invariants : public testing::Test {
protected:
    // Plays four real moves on level 3 so that the tests start from a state the game itself made.
    // A failed ASSERT here makes googletest skip the test body, so the tests can use driver and
    // player without checking them.
    void SetUp() override {
        app::Driver::Options o;
        o.prefs = {{"CurrentLevel", 3}};
        driver = std::make_unique<app::Driver>(o);
        ASSERT_TRUE(driver->Ok()) << driver->Error();
        policy = bot::MakePolicy("greedy");
        player = std::make_unique<bot::Player>(*driver, *policy, 5);
        ASSERT_TRUE(driver->RunUntil([] { return game::CharacterManager::isAlive && bot::DockShoeReady(); }, 10));
        // Each turn waits until touch is open and the dock can be taken from, then reads the board
        // afresh, because the drop before it changed what the policy has to choose from.
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(driver->RunUntil([] { return game::CharacterManager::canTouch && bot::DockShoeReady(); }, 5));
            const auto b = bot::ReadBoard();
            const auto a = policy->Choose(b, rng);
            ASSERT_TRUE(player->DropShoe(a.dock, a.cell));
        }
        // Gives what the last drop set going a second to run before a test looks at the state.
        driver->StepSeconds(1);
    }
    // Passes the engine's own time, which the checker needs to tell a passing state from one that
    // lasts.
    std::vector<std::string> Check() { return checker.Check(driver->Engine().time); }
    // Hands out the live list by reference, so a case can add events and take them back.
    std::vector<engine::AnalyticsEvent>& Events() { return driver->Analytics().events; }

    // Order matters: player is built on references to driver and policy, and members are destroyed
    // in reverse order, so it goes before both.
    std::unique_ptr<app::Driver> driver;
    std::unique_ptr<bot::Policy> policy;
    std::unique_ptr<bot::Player> player;
    engine::Random rng{9};
    bot::InvariantChecker checker;
};

// Takes the first filled cell in index order. An empty board gives null, so the caller has to test
// the result.
game::Shoes* AnyBoardShoe() {
    for (auto* s : ShoeManager::activeShoes)
        if (s) return s;
    return nullptr;
}

// Runs the checker from the player's frame callback through a whole level. failures adds up
// reports, not frames, so one frame that breaks two rules counts twice.
TEST_F(Invariants, HoldEveryFrameOfAPlayedLevel) {
    int frames = 0, failures = 0;
    player->SetFrameCheck([&] {
        ++frames;
        failures += static_cast<int>(Check().size());
    });
    player->PlayLevel();
    // Without this a callback that was hardly called would leave failures at 0 and the test would
    // pass having checked next to nothing.
    EXPECT_GT(frames, 300);
    EXPECT_EQ(failures, 0);
}

// Runs each case as break, look, mend, look again. All cases share one game state and one checker,
// so every mend must put back what its break changed or the next case starts from a broken state.
TEST_F(Invariants, EachBrokenRuleIsReported) {
    ASSERT_TRUE(Check().empty());
    game::Shoes* onBoard = AnyBoardShoe();
    ASSERT_NE(onBoard, nullptr);
    ASSERT_FALSE(ShoeManager::dockShoes.empty());
    ASSERT_FALSE(LaceManager::activeLaces.empty());
    struct Case {
        const char* what;  // a word the report must contain
        std::function<void()> breakIt, mendIt;
    };
    // Copies taken before anything is broken; the mends write these values back.
    const int cell = onBoard->index;
    const auto laces = onBoard->laces;
    const auto where = onBoard->gameObject->Position();
    game::Lace* lace = LaceManager::activeLaces.front();
    const Case cases[] = {
        {"movingLaceCount", [] { LaceManager::movingLaceCount += 1; }, [] { LaceManager::movingLaceCount -= 1; }},
        {"available and active", [lace] { LaceManager::availableLaces.push_back(lace); },
         [] { LaceManager::availableLaces.pop_back(); }},
        {"available and active", [lace] { std::erase(LaceManager::activeLaces, lace); },
         [lace] { LaceManager::activeLaces.push_back(lace); }},
        {"slots",
         [onBoard] {
             // Fills the shoe to one lace more than it has slots: with 4 slots and 4 laces one
             // push gives 5, and a shoe with fewer laces takes more pushes.
             while (onBoard->laces.size() <= onBoard->slots.size())
                 onBoard->laces.push_back(LaceManager::allLaces.back());
         },
         [onBoard, laces] { onBoard->laces = laces; }},
        {"index", [onBoard] { onBoard->index = -1; }, [onBoard, cell] { onBoard->index = cell; }},
        {"stands at",
         [onBoard] {
             // Moves the object and leaves index alone, so the two disagree about where the shoe
             // is.
             onBoard->gameObject->SetPosition({-68, 0, 0});
         },
         [onBoard, where] { onBoard->gameObject->SetPosition(where); }},
        {"dock", [cell] { ShoeManager::activeShoes[static_cast<size_t>(cell)] = ShoeManager::dockShoes.front(); },
         [cell, onBoard] { ShoeManager::activeShoes[static_cast<size_t>(cell)] = onBoard; }},
        // Where a shoe is: one place at a time, never in the pool while it is listed anywhere.
        {"in the pool", [onBoard] { ShoeManager::availableShoes.push_back(onBoard); },
         [] { ShoeManager::availableShoes.pop_back(); }},
        {"under the finger", [onBoard] { game::CharacterManager::selectingShoes = onBoard; },
         [] { game::CharacterManager::selectingShoes = nullptr; }},
        {"waits in the box queue", [] { ShoeManager::finishedShoes.push_back(ShoeManager::dockShoes.front()); },
         [] { ShoeManager::finishedShoes.pop_back(); }},
        {"unfinished shoe waits", [onBoard] { ShoeManager::finishedShoes.push_back(onBoard); },
         [] { ShoeManager::finishedShoes.pop_back(); }},
        {"availableTileCount", [] { game::LevelManager::availableTileCount += 1; },
         [] { game::LevelManager::availableTileCount -= 1; }},
        {"stays unfinished",
         [onBoard] { onBoard->laces.assign(static_cast<size_t>(onBoard->SlotCount()), onBoard->laces.front()); },
         [onBoard, laces] { onBoard->laces = laces; }},
        // The game state, the alive flag and the panels shown agree.
        {"game state", [] { game::SceneManager::gameState = "GameOver"; },
         [] { game::SceneManager::gameState = "Scene"; }},
        {"over a live board", [] { game::Managers::sceneManager->btnsCanvanGroup->gameObject->SetActive(true); },
         [] { game::Managers::sceneManager->btnsCanvanGroup->gameObject->SetActive(false); }},
        {"menu is open over the game over",
         [] {
             // The alive flag and the game state change together so that they agree with each
             // other, which leaves the open settings menu as the thing out of place.
             game::CharacterManager::isAlive = false;
             game::SceneManager::gameState = "GameOver";
             game::LevelManager::settingsShown = true;
         },
         [] {
             game::CharacterManager::isAlive = true;
             game::SceneManager::gameState = "Scene";
             game::LevelManager::settingsShown = false;
         }},
        {"play button says",
         [] {
             // Sets up a complete game over with its panel in full view, so that the label is what
             // contradicts the state.
             game::CharacterManager::isAlive = false;
             game::SceneManager::gameState = "GameOver";
             auto* buttons = game::Managers::sceneManager->btnsCanvanGroup;
             buttons->gameObject->SetActive(true);
             buttons->alpha = 1;
             game::Managers::levelManager->btnPlayText->text = "NEXT LEVEL";  // not won
         },
         [] {
             // The label and the alpha keep their changed values; with the panel inactive again
             // the check after the mend must still come back empty.
             game::CharacterManager::isAlive = true;
             game::SceneManager::gameState = "Scene";
             game::Managers::sceneManager->btnsCanvanGroup->gameObject->SetActive(false);
         }},
        // The level events come in a legal order.
        {"while level", [this] { Events().push_back(Events().back()); }, [this] { Events().pop_back(); }},
        {"not started",
         [this] {
             // A copy, renamed: the first abandon closes the running level, so the second arrives
             // with no level started.
             auto end = Events().back();
             end.name = "missionAbandon";
             Events().push_back(end);
             Events().push_back(end);
         },
         [this] {
             Events().pop_back();
             Events().pop_back();
         }},
    };
    // Both event cases rest on this. Repeating the last event gives a second start inside a
    // running level, and an abandon is legal once because a start came before it.
    ASSERT_EQ(Events().back().name, "missionStart");
    // No frame is stepped during the cases. Time passes only in the argument: looks at t, t+1, t+2
    // and t+3, then the mended state at t+4.
    const double t = driver->Engine().time;
    for (const auto& c : cases) {
        c.breakIt();
        // A few looks, seconds apart: some states may show for a moment, but never for long.
        std::vector<std::string> bad;
        for (int look = 0; look < 4; ++look)
            for (auto& b : checker.Check(t + look)) bad.push_back(std::move(b));
        // Mends before the asserts, since a failed ASSERT leaves the test at once and the broken
        // values sit in static game state.
        c.mendIt();
        ASSERT_FALSE(bad.empty()) << c.what;
        // One break may upset several rules, so it is enough that one report contains the expected
        // word.
        bool named = false;
        for (const auto& b : bad) named = named || b.find(c.what) != std::string::npos;
        EXPECT_TRUE(named) << c.what << ": " << bad.front();
        ASSERT_TRUE(checker.Check(t + 4).empty()) << c.what << " is mended";
    }
}

}  // namespace

// The soak's invariant checker: quiet on a healthy game, and each rule speaks up when the state
// it guards is broken.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Driver.h"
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
    void SetUp() override {
        app::Driver::Options o;
        o.prefs = {{"CurrentLevel", 3}};
        driver = std::make_unique<app::Driver>(o);
        ASSERT_TRUE(driver->Ok()) << driver->Error();
        policy = bot::MakePolicy("greedy");
        player = std::make_unique<bot::Player>(*driver, *policy, 5);
        ASSERT_TRUE(driver->RunUntil([] { return game::CharacterManager::isAlive && bot::DockShoeReady(); }, 10));
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(driver->RunUntil([] { return game::CharacterManager::canTouch && bot::DockShoeReady(); }, 5));
            const auto b = bot::ReadBoard();
            const auto a = policy->Choose(b, rng);
            ASSERT_TRUE(player->DropShoe(a.dock, a.cell));
        }
        driver->StepSeconds(1);
    }
    std::vector<std::string> Check() { return checker.Check(driver->Engine().time); }

    std::unique_ptr<app::Driver> driver;
    std::unique_ptr<bot::Policy> policy;
    std::unique_ptr<bot::Player> player;
    engine::Random rng{9};
    bot::InvariantChecker checker;
};

game::Shoes* AnyBoardShoe() {
    for (auto* s : ShoeManager::activeShoes)
        if (s) return s;
    return nullptr;
}

TEST_F(Invariants, HoldEveryFrameOfAPlayedLevel) {
    int frames = 0, failures = 0;
    player->SetFrameCheck([&] {
        ++frames;
        failures += static_cast<int>(Check().size());
    });
    player->PlayLevel();
    EXPECT_GT(frames, 300);
    EXPECT_EQ(failures, 0);
}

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
             while (onBoard->laces.size() <= onBoard->slots.size())
                 onBoard->laces.push_back(LaceManager::allLaces.back());
         },
         [onBoard, laces] { onBoard->laces = laces; }},
        {"index", [onBoard] { onBoard->index = -1; }, [onBoard, cell] { onBoard->index = cell; }},
        {"stands at",
         [onBoard] {
             onBoard->gameObject->SetPosition({-68, 0, 0});
         },
         [onBoard, where] { onBoard->gameObject->SetPosition(where); }},
        {"dock", [cell] { ShoeManager::activeShoes[static_cast<size_t>(cell)] = ShoeManager::dockShoes.front(); },
         [cell, onBoard] { ShoeManager::activeShoes[static_cast<size_t>(cell)] = onBoard; }},
    };
    for (const auto& c : cases) {
        c.breakIt();
        const auto bad = Check();
        c.mendIt();
        ASSERT_FALSE(bad.empty()) << c.what;
        bool named = false;
        for (const auto& b : bad) named = named || b.find(c.what) != std::string::npos;
        EXPECT_TRUE(named) << c.what << ": " << bad.front();
    }
}

}  // namespace

// Faults the bot found in the game, each as the smallest case that shows it. A test stays
// disabled until its fault is mended, then is switched on and kept.
#include <gtest/gtest.h>

#include "app/Driver.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"
#include "tools/bot/Player.h"

namespace {

// Level 1 makes the shoe of dock slot 2 pickable the moment it is dealt, while it still flies in
// from the start position and before its laces are drawn. Taken then and dropped on cell 5, it
// lands (the board lists it on cell 5), but its appear sequence goes on: the laces arrive a few
// frames later and the flight carries the shoe back into the dock slot, where it stands while the
// board still lists it on cell 5.
TEST(FoundBugs, DISABLED_ATutorialShoeTakenWhileItFliesInStaysOnTheCellItWasDroppedOn) {
    app::Driver::Options o;
    o.prefs = {{"CurrentLevel", 1}};
    app::Driver d(o);
    ASSERT_TRUE(d.Ok()) << d.Error();
    ASSERT_TRUE(d.RunUntil(
        [] {
            const auto& dock = game::ShoeManager::dockShoes;
            return dock.size() == 3 && dock[2]->collider && dock[2]->collider->enabled;
        },
        10));
    game::Shoes* shoe = game::ShoeManager::dockShoes[2];
    auto policy = bot::MakePolicy("random");
    bot::Player hands(d, *policy, 1);
    ASSERT_TRUE(hands.DropShoe(2, 5));
    d.StepSeconds(1.5f);
    ASSERT_EQ(game::ShoeManager::activeShoes[5], shoe);
    EXPECT_EQ(game::Managers::levelManager->IndexAt(shoe->gameObject->Position()), 5);
    EXPECT_EQ(shoe->laces.size(), 4u);
}

}  // namespace

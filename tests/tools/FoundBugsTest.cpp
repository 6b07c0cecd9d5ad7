// Faults the bot and the fuzzers found, each as the smallest case that shows it. A test of a
// fault not yet mended stays disabled until it is, then is switched on and kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/Driver.h"
#include "engine/backend/core/Png.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"
#include "tools/bot/Player.h"

namespace {

// Level 1 makes the shoe of dock slot 2 pickable the moment it is dealt, while it still flies in
// from the start position and before its laces are drawn. Taken then and dropped on cell 5, it
// landed (the board listed it on cell 5), but its appear sequence went on and carried it back into
// the dock slot. A shoe still flying in is not taken now; once it stands in the dock it is, and
// settles where it is dropped (complete, it then jumps from there into the box of its colour).
TEST(FoundBugs, ATutorialShoeTakenWhileItFliesInStaysOnTheCellItWasDroppedOn) {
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
    EXPECT_FALSE(hands.DropShoe(2, 5));  // still flying in: the press takes nothing
    EXPECT_EQ(game::ShoeManager::activeShoes[5], nullptr);
    ASSERT_TRUE(d.RunUntil([&] { return !shoe->appearing; }, 3));
    ASSERT_TRUE(hands.DropShoe(2, 5));
    ASSERT_TRUE(d.RunUntil([&] { return game::ShoeManager::activeShoes[5] == shoe; }, 1));
    d.StepSeconds(0.2f);
    ASSERT_EQ(game::ShoeManager::activeShoes[5], shoe);
    EXPECT_EQ(game::Managers::levelManager->IndexAt(shoe->gameObject->Position()), 5);
    EXPECT_EQ(shoe->laces.size(), 4u);
    EXPECT_TRUE(shoe->finished);
}

// Found by fuzz_level_image: an empty image-data chunk made the decoder copy from a null buffer.
TEST(FoundBugs, APngWithAnEmptyImageDataChunkIsRefusedAsDamaged) {
    std::ifstream f(std::string(EYELET_ASSETS_DIR) + "/levels/level01.png", std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    engine::backend::ImageRGBA img;
    std::string why;
    ASSERT_TRUE(engine::backend::LoadPngFromMemory(png.data(), png.size(), img, &why)) << why;
    const std::string idat = "IDAT";
    auto at = std::search(png.begin(), png.end(), idat.begin(), idat.end());
    ASSERT_NE(at, png.end());
    const uint8_t empty[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    png.insert(at - 4, empty, empty + 12);
    EXPECT_FALSE(engine::backend::LoadPngFromMemory(png.data(), png.size(), img, &why));
    EXPECT_NE(why.find("empty image data"), std::string::npos) << why;
}

}  // namespace

// The registry's wiring check: the scene assembly finds every manager under its name, and one
// that is missing is named (the game refuses such a scene at start-up instead of reading a null).
#include <gtest/gtest.h>

#include "game/flow/Managers.h"
#include "tests/game/TestScene.h"

namespace game::testing {
namespace {

TEST(Managers, TheRegistryNamesEveryManagerItCannotFind) {
    {
        engine::Engine bare;
        EXPECT_EQ(Managers::Register(bare.scene),
                  "sceneManager, soundManager, characterManager, Main Camera, levelManager, themeManager, "
                  "shoeManager, laceManager");
        EXPECT_EQ(Managers::sceneManager, nullptr);
    }
    TestScene s;  // assembled as the game is: every manager found
    EXPECT_EQ(Managers::laceManager, s.lam);
    s.lam->gameObject->name = "laces";
    s.scene.Destroy(s.snd->gameObject);
    EXPECT_EQ(Managers::Register(s.scene), "soundManager, laceManager");
    EXPECT_EQ(Managers::laceManager, nullptr);
    EXPECT_EQ(Managers::levelManager, s.lm);
}

}  // namespace
}  // namespace game::testing

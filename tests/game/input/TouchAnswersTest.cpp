// What a press answers with besides the move itself: a sound as a shoe is lifted and another when
// the board refuses the drop; a small shake from a shoe that cannot be taken.
#include <gtest/gtest.h>

#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SoundManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

class TouchAnswers : public GameFixture {
protected:
    static int Plays(engine::AudioSource* SoundManager::*source) {
        return (Managers::soundManager->*source)->playCount;
    }
    static Shoes* DockShoe(int slot) {
        for (auto* s : ShoeManager::allShoes)
            if (s->gameObject->ActiveSelf() && s->index == -1 && s->dockIndex == slot) return s;
        return nullptr;
    }
    static bool Shaking(const Shoes* s) { return s->anim && s->anim->state == "Shake"; }
};

// Level 5 starts with shoes on 16 and 18; 12 is free.
TEST_F(TouchAnswers, ALiftSoundsAndOnlyARefusedDropSoundsRefused) {
    auto& d = Start({{"CurrentLevel", 5}});
    WaitForDock();
    const int lifts = Plays(&SoundManager::pickUp), refusals = Plays(&SoundManager::dropRefused);
    ASSERT_TRUE(d.DragDockToCell(1, 12));
    d.StepSeconds(1.0f);
    ASSERT_NE(ShoeManager::activeShoes[12], nullptr);
    EXPECT_EQ(Plays(&SoundManager::pickUp), lifts + 1);
    EXPECT_EQ(Plays(&SoundManager::dropRefused), refusals) << "an accepted drop sounded refused";

    ASSERT_TRUE(d.DragDockToCell(2, 16));
    d.StepSeconds(1.0f);
    EXPECT_EQ(Plays(&SoundManager::pickUp), lifts + 2);
    EXPECT_EQ(Plays(&SoundManager::dropRefused), refusals + 1) << "a drop on a taken cell said nothing";

    // A press that takes nothing makes neither sound.
    d.Tap(d.CellPoint(13));
    d.StepSeconds(0.5f);
    EXPECT_EQ(Plays(&SoundManager::pickUp), lifts + 2);
    EXPECT_EQ(Plays(&SoundManager::dropRefused), refusals + 1);
}

// The swap's lift of a board shoe sounds as a dock shoe's does.
TEST_F(TouchAnswers, TheSwapsLiftSounds) {
    auto& d = Start({{"CurrentLevel", 5}, {"Coin", 500}});
    WaitForDock();
    ASSERT_TRUE(d.PressButton("1"));
    d.StepSeconds(0.6f);
    ASSERT_EQ(LevelManager::activatingBoosterIndex, 1);
    const int lifts = Plays(&SoundManager::pickUp);
    d.Press(d.CellPoint(16));
    ASSERT_NE(CharacterManager::selectingShoes, nullptr);
    EXPECT_EQ(Plays(&SoundManager::pickUp), lifts + 1);
}

// Level 1's dock: only slot 2 can be taken at first. A press on another dock shoe, or on a shoe
// on the board, is answered with a shake; the shoe that can be taken is taken, not shaken.
TEST_F(TouchAnswers, AShoeThatCannotBeTakenShakesAtAPress) {
    auto& d = Start({{"CurrentLevel", 1}});
    WaitForDock();
    Shoes* locked = DockShoe(0);
    ASSERT_NE(locked, nullptr);
    ASSERT_FALSE(locked->collider->enabled);
    const int refusals = Plays(&SoundManager::dropRefused);
    d.Tap(d.DockPoint(0));
    EXPECT_TRUE(Shaking(locked));
    EXPECT_EQ(Plays(&SoundManager::dropRefused), refusals + 1) << "the refusal is not heard";
    EXPECT_EQ(CharacterManager::selectingShoes, nullptr);
    EXPECT_FALSE(Shaking(DockShoe(1))) << "a shoe beside the pressed one shook";

    Shoes* free = DockShoe(2);
    d.Press(d.DockPoint(2));
    EXPECT_EQ(CharacterManager::selectingShoes, free);
    EXPECT_FALSE(Shaking(free));
    d.Release(d.DockPoint(2));
    d.StepSeconds(1.0f);

    // A shoe still flying into its slot cannot be taken yet either.
    auto& d5 = Start({{"CurrentLevel", 5}});
    Shoes* arriving = nullptr;
    ASSERT_TRUE(d5.RunUntil(
        [&] {
            const engine::Vec3 slot0 = Managers::shoeManager->shoesDockSlots[0]->Position();
            arriving = DockShoe(0);
            return arriving && arriving->appearing && (arriving->gameObject->Position() - slot0).Length() < 0.3f;
        },
        6.0f));
    d5.Tap(d5.DockPoint(0));
    EXPECT_TRUE(Shaking(arriving));
    EXPECT_EQ(CharacterManager::selectingShoes, nullptr);
    WaitForDock();
    Shoes* onBoard = ShoeManager::activeShoes[16];
    ASSERT_NE(onBoard, nullptr);
    d5.Tap(d5.CellPoint(16));
    EXPECT_TRUE(Shaking(onBoard));
    // A press on an empty tile shakes nothing.
    Shoes* other = ShoeManager::activeShoes[18];
    const int before = Plays(&SoundManager::dropRefused);
    d5.Tap(d5.CellPoint(12));
    EXPECT_FALSE(Shaking(other));
    EXPECT_EQ(Plays(&SoundManager::dropRefused), before);
}

}  // namespace
}  // namespace game::testing

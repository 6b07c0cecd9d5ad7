// The landing marker tells the truth: at every frame of a drag it stands on the cell where a
// release at that moment lands the shoe, and it is away exactly when such a release sends the
// shoe home. Drags toward random cells (map holes, locked tiles, tiles for sale, disabled and
// occupied cells among them) are let go at random frames, in the normal mode and with the swap.
#include <gtest/gtest.h>

#include "engine/Random.h"
#include "game/GameCommon.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

class LandingMarker : public GameFixture {
protected:
    struct Drop {
        int marker = -1;  // the marker's cell in the last frame before the release; -1 away
        int home = -1;    // where the shoe goes when the release is refused
        Shoes* shoe = nullptr;
    };

    // Presses at `from`, moves toward cell `toward` for `holdFrames` frames and lets go.
    Drop DragAndLetGo(engine::Vec2 from, int toward, int holdFrames) {
        Drop drop;
        driver->Press(from);
        drop.shoe = CharacterManager::selectingShoes;
        if (!drop.shoe) {
            driver->Release(from);
            return drop;
        }
        drop.home = drop.shoe->index;
        const engine::Vec2 to = driver->CellPoint(toward);
        engine::GameObject* marker = Managers::characterManager->landingArea;
        for (int f = 1; f <= holdFrames; ++f) {
            const float t = std::min(1.0f, static_cast<float>(f) / 18.0f);
            driver->Move(from + (to - from) * t);
        }
        const engine::Vec3 at = marker->Position();
        drop.marker = at == kParkingPosition ? -1 : Managers::levelManager->IndexAt(at);
        if (drop.marker != -1) {
            EXPECT_EQ(at, Managers::levelManager->CellCenter(drop.marker)) << "off a cell's centre";
        }
        driver->Release(driver->PointerPos());
        return drop;
    }

    // What the release did once the shoe has settled.
    void ExpectOutcome(const Drop& drop, const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(driver->RunUntil([&] { return !drop.shoe->landing; }, 2.0f));
        const int lands = drop.marker != -1 ? drop.marker : drop.home;
        EXPECT_EQ(drop.shoe->index, lands) << "the marker was on " << drop.marker;
        // (A shoe that landed without laces vanishes at once and leaves the cell free.)
        if (lands != -1 && !drop.shoe->laces.empty()) {
            EXPECT_EQ(ShoeManager::activeShoes[static_cast<size_t>(lands)], drop.shoe);
        }
    }

    static bool SwapLiftable(const Shoes* s) { return s && !s->finished && !s->landing; }
    // The dock slot of a shoe that a press would take now (a refused one waits there unlisted),
    // or -1.
    static int TakeableSlot(engine::Random& rng) {
        std::vector<int> slots;
        for (const Shoes* s : ShoeManager::allShoes)
            if (s->gameObject->ActiveSelf() && s->index == -1 && s->collider->enabled && !s->appearing && !s->landing &&
                !s->leaving)
                slots.push_back(s->dockIndex);
        return slots.empty() ? -1 : slots[static_cast<size_t>(rng.Range(0, static_cast<int>(slots.size())))];
    }
};

TEST_F(LandingMarker, StandsWhereAReleaseLandsAtEveryFrame) {
    struct Case {
        std::string assets;
        int level;
    };
    const std::string shipped = EYELET_ASSETS_DIR;
    const Case cases[] = {{TestAssets(), 1}, {TestAssets(), 5}, {shipped, 9}, {shipped, 12}};
    engine::Random rng(7);
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " of " + c.assets);
        Start({{"CurrentLevel", c.level}, {"Coin", 100000}}, 1080, 1920, 3, c.assets);
        WaitForDock();
        const int cells = LevelManager::width * LevelManager::height;
        int landed = 0, refused = 0;
        for (int drag = 0; drag < 60 && CharacterManager::isAlive; ++drag) {
            int slot = -1;
            if (!driver->RunUntil([&] { return CharacterManager::canTouch && (slot = TakeableSlot(rng)) != -1; }, 3.0f))
                break;
            const Drop drop = DragAndLetGo(driver->DockPoint(slot), rng.Range(0, cells), rng.Range(0, 30));
            ASSERT_NE(drop.shoe, nullptr) << "no shoe taken at dock slot " << slot;
            ExpectOutcome(drop, "drag " + std::to_string(drag));
            (drop.marker == -1 ? refused : landed) += 1;
            driver->Step(rng.Range(1, 20));
        }
        EXPECT_GT(landed, 0);
        EXPECT_GT(refused, 0);
    }
}

TEST_F(LandingMarker, WithTheSwapToo) {
    Start({{"CurrentLevel", 5}, {"BoosterCount1", 1000}}, 1080, 1920, 5);
    WaitForDock();
    engine::Random rng(11);
    const int cells = LevelManager::width * LevelManager::height;
    const auto liftable = [&] {
        std::vector<int> out;
        for (int i = 0; i < cells; ++i)
            if (SwapLiftable(ShoeManager::activeShoes[static_cast<size_t>(i)])) out.push_back(i);
        return out;
    };
    int moved = 0, home = 0;
    for (int drag = 0; drag < 40 && CharacterManager::isAlive; ++drag) {
        if (!driver->RunUntil([] { return CharacterManager::canTouch; }, 3.0f)) break;
        // Shoes to swap: dock shoes dropped on free cells while the board has too few.
        for (int tries = 0; liftable().size() < 3 && tries < 10 && CharacterManager::isAlive; ++tries) {
            if (LevelManager::activatingBoosterIndex == 1) {
                ASSERT_TRUE(driver->PressButton("btnCancelBooster"));
            }
            int slot = -1;
            ASSERT_TRUE(
                driver->RunUntil([&] { return CharacterManager::canTouch && (slot = TakeableSlot(rng)) != -1; }, 3.0f));
            driver->DragDockToCell(slot, rng.Range(0, cells));
            driver->StepSeconds(0.4f);
        }
        const std::vector<int> from = liftable();
        if (from.empty() || !CharacterManager::isAlive) break;
        if (LevelManager::activatingBoosterIndex != 1) {
            ASSERT_TRUE(driver->PressButton("1"));
        }
        const int cell = from[static_cast<size_t>(rng.Range(0, static_cast<int>(from.size())))];
        const Drop drop = DragAndLetGo(driver->CellPoint(cell), rng.Range(0, cells), rng.Range(0, 30));
        ASSERT_NE(drop.shoe, nullptr);
        ExpectOutcome(drop, "swap drag " + std::to_string(drag));
        (drop.marker == -1 || drop.marker == cell ? home : moved) += 1;
        driver->StepSeconds(0.6f);  // the other shoe of a swap settles
    }
    EXPECT_GT(moved, 2);
    EXPECT_GT(home, 2);
}

}  // namespace
}  // namespace game::testing

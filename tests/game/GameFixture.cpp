// Helpers of the game fixture.
#include "tests/game/GameFixture.h"

#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"

namespace game::testing {

void GameFixture::WaitForDock(float maxSeconds) {
    const bool ready = driver->RunUntil(
        [] {
            if (!CharacterManager::canTouch || ShoeManager::dockShoes.size() < 3) return false;
            // The shoe of the last slot arrives last; the tutorial's may be pickable before it lands.
            auto* last = ShoeManager::dockShoes.back();
            const auto slot = Managers::shoeManager->shoesDockSlots[static_cast<size_t>(last->dockIndex)]->Position();
            return last->collider && last->collider->enabled && (last->gameObject->Position() - slot).Length() < 1e-3f;
        },
        maxSeconds);
    ASSERT_TRUE(ready) << "the dock never became pickable";
}

}  // namespace game::testing

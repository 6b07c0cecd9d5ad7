// Helpers of the game fixture.
#include "tests/game/GameFixture.h"

#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"

namespace game::testing {

void GameFixture::WaitForDock(float maxSeconds) {
    const bool ready = driver->RunUntil(
        [] {
            if (!CharacterManager::canTouch || ShoeManager::dockShoes.size() < 3) return false;
            for (auto* s : ShoeManager::dockShoes)
                if (s->collider && s->collider->enabled) return true;
            return false;
        },
        maxSeconds);
    ASSERT_TRUE(ready) << "the dock never became pickable";
}

}  // namespace game::testing

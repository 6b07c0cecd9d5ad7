// What a press answers with when it cannot do what the player meant.
#include <limits>

#include "game/flow/SoundManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"

namespace game {

void CharacterManager::ShakeShoeThatCannotBeTaken(const engine::Ray& ray, Shoes* boardShoe) {
    // A dock shoe that takes no presses has its collider off (or is on its way in): its shape
    // still tells whether the finger is on it.
    Shoes* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Shoes* s : ShoeManager::allShoes) {
        if (!s->collider || s->index != -1 || s->dockIndex < 0 || s->landing || s->leaving) continue;
        if (s->collider->enabled && !s->appearing) continue;
        engine::RaycastHit hit;
        if (engine::physics::RaycastShape(*s->collider, ray, hit, engine::physics::kMaxDistance) &&
            hit.distance < best) {
            best = hit.distance;
            nearest = s;
        }
    }
    if (!nearest) nearest = boardShoe;
    if (!nearest) return;
    nearest->Shake();
    // Heard as well as seen: the board's soft "no", as for a drop it refuses.
    SoundManager::Play(&SoundManager::dropRefused);
}

}  // namespace game

// What the shoe manager does for the shoeboxes: the colour test of a box reopening, the box
// search of a finished shoe, and the two rotating sets of particle effects.
#include "game/GameCommon.h"
#include "game/board/LevelManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/rules/Boxes.h"
#include "game/shoes/Shoes.h"

namespace game {

namespace {

void PlayNext(const std::vector<engine::ParticleEffect*>& effects, int& next, engine::Vec3 pos) {
    if (effects.empty()) return;
    const int n = static_cast<int>(effects.size());
    next = ((next % n) + n) % n;
    if (engine::ParticleEffect* effect = effects[static_cast<size_t>(next)]) {
        effect->gameObject->SetPosition(pos);
        effect->Play();
    }
    next = (next + 1) % n;
}

}  // namespace

bool ShoeManager::HaveShoeboxWithColor(int colID) const {
    return rules::HaveShoeboxWithColor(Boxes(), colID);
}

void ShoeManager::PlayShoeBoxParticle(engine::Vec3 pos) {
    PlayNext(shoeboxParticles, shoeBoxParticleIndex, pos);
}

void ShoeManager::PlayFinishParticleAt(engine::Vec3 pos) {
    PlayNext(finishParticles, finishParticleIndex, pos);
}

// Boxes are tried from the one that packed last, wrapping round: a ready box of the shoe's
// colour first, then a ready rainbow box (the rule is rules::FindBoxFor).
bool ShoeManager::FindBoxFor(Shoes* shoe) {
    // A box must not take a shoe from under the finger: the release would put it back on a cell.
    if (IsCarried(shoe)) return false;
    const int k = rules::FindBoxFor(Boxes(), LevelManager::lastCollectShoeBoxIndex, shoe->colorID);
    if (k < 0) return false;
    shoeboxes[static_cast<size_t>(k)]->PackShoes(shoe);
    return true;
}

}  // namespace game

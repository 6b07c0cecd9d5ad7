// A shoebox: opens asking for a colour (a fixed pair on the tutorial level, now and then a
// rainbow box, otherwise a pool colour no box holds), packs finished shoes one at a time, and
// reopens until the level's goal is reached.
#include "game/play/Shoebox.h"

#include <algorithm>
#include <string>

#include "game/Daily.h"
#include "game/GameCommon.h"
#include "game/Waits.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SoundManager.h"
#include "game/play/ShoeManager.h"
#include "game/rules/Boxes.h"
#include "game/shoes/Shoes.h"

namespace game {

namespace {

void Trigger(engine::Animator* a, const char* name) {
    if (a) a->SetTrigger(name);
}

}  // namespace

void Shoebox::Awake() {
    spawnIndex = -1;
    // Home is where the box stands on whatever holds it, so a box on a shelf follows the shelf.
    homePosition = gameObject->localPosition;
}

void Shoebox::Appear() {
    ready = false;
    ++spawnIndex;
    // A reopening supersedes whatever the box was doing. In play the only sequence running is
    // the packing that calls this at its end; at a level start it may be a packing of the
    // level just left, which must not count a goal step or reopen the box in the new level.
    StopAllSequences();
    StartSequence(Appear_());
}

engine::Seq Shoebox::Appear_() {
    gameObject->localPosition = homePosition;
    // Every box counts in the colour test, this one with the colour it still has.
    rules::BoxOpening opening{RulesLevel(), spawnIndex, LevelManager::rainbowCountDown,
                              LevelManager::rainbowEveryColor};
    EngineDraws draws(BoxRng());
    const int colID = rules::ChooseBoxColor(opening, Managers::shoeManager->Boxes(),
                                            ShoeManager::availableColorIDs_ForShoeboxes, draws);
    LevelManager::rainbowCountDown = opening.rainbowCountDown;
    if (colID != -1) SetColor(colID);
    Trigger(anim, "Open");
    co_await engine::Seconds(waits::kBoxOpens);
    FindShoesToPack();
}

void Shoebox::SetColor(int colID) {
    colorID = colID;
    const ShoeManager* sm = Managers::shoeManager;
    if (sm->shoeboxMats.empty()) return;
    const auto& mats = sm->shoeboxMats;
    engine::Material* mat = nullptr;
    if (colID == kRainbowColorID)
        mat = mats.back();
    else if (colID >= 0 && colID < static_cast<int>(mats.size()))
        mat = mats[static_cast<size_t>(colID)];
    if (!mat) return;
    for (auto* r : shoeboxMeshRenderers)
        if (r) r->SetMaterial(mat);
}

void Shoebox::FindShoesToPack() {
    if (LevelManager::totalGoalFinished < LevelManager::totalGoalCount) {
        auto& queue = ShoeManager::finishedShoes;
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            Shoes* shoe = *it;
            // A queued shoe smashed off the board has been reset; it is no longer there to pack.
            // Nor is one under the finger.
            if (!shoe->finished || shoe->index < 0 || ShoeManager::IsCarried(shoe)) continue;
            if (shoe->colorID == colorID || colorID == kRainbowColorID) {
                queue.erase(it);
                PackShoes(shoe);
                return;
            }
        }
    }
    ready = true;
}

void Shoebox::PackShoes(Shoes* _shoes) {
    if (LevelManager::totalGoalFinished >= LevelManager::totalGoalCount) return;
    ready = false;
    LevelManager::availableTileCount += 1;
    LevelManager::lastCollectShoeBoxIndex = index;
    Managers::levelManager->UpdateProgress();
    StartSequence(PackShoes_(_shoes));
}

engine::Seq Shoebox::PackShoes_(Shoes* shoes_) {
    shoes = shoes_;
    // From here the look draws the box's trip from its shelf to the shoe.
    Trigger(anim, "Pack");
    gameObject->SetPosition(shoes_->gameObject->Position());
    shoes_->JumpIntoBox(this);
    co_await engine::Seconds(Managers::shoeManager->shoeJumpingDuration);

    Trigger(anim, "Close");
    if (engine::AudioSource* close = Managers::soundManager->boxClose) close->Play();
    Haptic(engine::HapticKind::LightImpact);
    co_await engine::Seconds(waits::kBoxCloses);

    shoes_->Reset();
    co_await engine::Seconds(waits::kPackedShoeGone);

    Trigger(anim, "Vanish");
    SoundManager::Play(&SoundManager::pack);
    LevelManager* lm = Managers::levelManager;
    lm->UpdateLockedTiles();
    co_await engine::Seconds(waits::kBoxVanishes);

    const int done = LevelManager::totalGoalFinished, goal = LevelManager::totalGoalCount;
    Trigger(lm->goalAnim, "Add");
    if (lm->progressText) lm->progressText->text = std::to_string(done) + "/" + std::to_string(goal);
    if (lm->progressBarTransform && goal > 0)
        lm->progressBarTransform->localScale = {static_cast<float>(done) / static_cast<float>(goal), 1, 1};
    if (done == goal) {
        co_await engine::Seconds(waits::kLastBoxToWin);
        lm->FinishLevel();
        Haptic(engine::HapticKind::LightImpact);
    } else {
        Appear();
        Haptic(engine::HapticKind::LightImpact);
    }
}

void Shoebox::Reset() {
    shoes = nullptr;
    ready = false;
    colorID = -1;
    gameObject->SetPosition(kParkingPosition);
    Trigger(anim, "Reset");
}

}  // namespace game

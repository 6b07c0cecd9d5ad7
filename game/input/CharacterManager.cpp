// The player's finger: pick, drag and drop of dock shoes, tile purchase taps, hammer and swap
// targeting; the input gate; the player's death.
#include "game/input/CharacterManager.h"

#include "game/GameCommon.h"
#include "game/board/LevelManager.h"
#include "game/flow/CameraManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"

namespace game {

using engine::Vec3;

namespace {
constexpr float kMaxRay = engine::physics::kMaxDistance;

Shoes* ShoeAt(int index) {
    auto& cells = ShoeManager::activeShoes;
    return index >= 0 && index < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

void CharacterManager::Awake() {
    isAlive = false;
    selectingShoes = nullptr;
    theRay = {};
    rayCastHit = {};
    canHideBlackScreen = true;
    HideBlackScreen();
    canTouch = true;
}

void CharacterManager::Update() {
    if (isAlive) CheckTouch();
}

void CharacterManager::Init() {
    isAlive = true;
    canTouch = false;
    selectingShoes = nullptr;
    if (landingArea) landingArea->SetPosition(kParkingPosition);
    if (finishParticle) {
        finishParticle->Stop();
        finishParticle->Clear();
    }
    StartSequence(EnableTouch_());
}

void CharacterManager::ReopenGate() {
    const bool goalReached =
        LevelManager::totalGoalCount > 0 && LevelManager::totalGoalFinished >= LevelManager::totalGoalCount;
    if (!ShoeManager::AnyShoeLanding() && !LevelManager::settingsShown && !goalReached) canTouch = true;
}

void CharacterManager::EnableTouch() {
    StartSequence(EnableTouch_());
}

engine::Seq CharacterManager::EnableTouch_() {
    co_await engine::Seconds(0.468f);
    // A booster switched off meanwhile may have opened the gate already, and a shoe dropped then
    // may be in flight now.
    ReopenGate();
}

void CharacterManager::Deselect() {
    if (Shoes* carried = selectingShoes) {
        const bool swapCarry = SwapCarry();
        selectingShoes = nullptr;
        if (swapCarry) {
            // A board shoe lifted by the swap goes home, not into the dock, and the shoe it
            // hovered over glides back to its own cell.
            if (Shoes* partner = ShoeAt(LevelManager::swapIndex1); partner && partner != carried) partner->MoveBack();
            const int home = carried->index;
            carried->Land(home, true);
            // Its landing took its own cell again: the count had kept that cell as taken.
            LevelManager::availableTileCount += 1;
            LevelManager::swapIndex0 = -1;
            LevelManager::swapIndex1 = -1;
        } else {
            carried->Land(-1, false);
        }
    }
    if (landingArea) landingArea->SetPosition(kParkingPosition);
}

bool CharacterManager::SwapCarry() {
    // Only a board shoe the swap lifted (it sets swapIndex0): a dock shoe already carried when the
    // swap switched itself on is dropped as an ordinary one, onto a free cell or back to the dock.
    return selectingShoes != nullptr && LevelManager::swapIndex0 != -1;
}

void CharacterManager::Die() {
    if (!isAlive) return;
    isAlive = false;
    canTouch = false;
    Deselect();
    Managers::cameraManager->Shake();
    Haptic(engine::HapticKind::Failure);
    Managers::sceneManager->LoadGameOver();
}

bool CharacterManager::IsDropRefused(int index) const {
    if (index == -1) return true;
    const auto* lm = Managers::levelManager;
    for (int d : LevelManager::disabledTiles)
        if (d == index) return true;
    if (lm->HaveLockedTileAt(index) || lm->HaveTileForSaleAt(index) || LevelManager::IsMapHole(index)) return true;
    const Shoes* there = ShoeAt(index);
    return there != nullptr && (!SwapCarry() || !Swappable(there));
}

bool CharacterManager::Swappable(const Shoes* shoe) {
    // A finished shoe waits for its box, which may take it at any moment: the swap leaves it be,
    // so that no box packs a shoe that is carried or on its way to another cell.
    return shoe != nullptr && !shoe->finished;
}

void CharacterManager::CheckTouch() {
    auto& e = engine::Engine::Current();
    const engine::Input& in = e.input;
    if (!canTouch || !(in.held || in.pressed || in.released)) return;
    auto* lm = Managers::levelManager;
    theRay = e.ScreenPointToRay(in.position);

    // The board index of the drag-surface point on a ray, or -1.
    auto dragPoint = [&](const engine::Ray& ray, Vec3& point) {
        if (!dragCollider || !engine::physics::Raycast(*dragCollider, ray, rayCastHit, kMaxRay)) return false;
        point = rayCastHit.point;
        return true;
    };
    auto dragIndex = [&](const engine::Ray& ray) {
        Vec3 p;
        return dragPoint(ray, p) ? lm->IndexAt(p) : -1;
    };
    auto cameraToShoeRay = [&] {
        const Vec3 cam = e.mainCamera->gameObject->Position();
        theRay.origin = cam;
        theRay.direction = (selectingShoes->gameObject->Position() - cam).Normalized();
    };

    if (in.pressed) {
        switch (LevelManager::activatingBoosterIndex) {
            case -1: {
                const int shoesMask = engine::physics::LayerMask(engine::physics::NameToLayer(GetScene(), "Shoes"));
                Shoes* hitShoe = nullptr;
                if (engine::physics::Raycast(GetScene(), theRay, rayCastHit, kMaxRay, shoesMask))
                    hitShoe = rayCastHit.collider->gameObject->Get<Shoes>();
                // A shoe still flying into the dock cannot be taken: its flight would carry it
                // back into the dock after it was dropped on the board.
                if (hitShoe && hitShoe->appearing) hitShoe = nullptr;
                if (hitShoe) {
                    selectingShoes = hitShoe;
                    hitShoe->SetOutline(true);
                    shoesSelectingTarget->SetPosition(hitShoe->gameObject->Position() +
                                                      shoesSelectingOffset->localPosition);
                    Vec3 p;
                    if (dragPoint(theRay, p)) lastPos = p;
                    Haptic(engine::HapticKind::LightImpact);
                } else {
                    const int index = dragIndex(theRay);
                    if (index != -1 && lm->HaveTileForSaleAt(index)) lm->PurchaseTileForSale(index);
                }
                break;
            }
            case 0: {
                const int index = dragIndex(theRay);
                if (Shoes* s = ShoeAt(index)) {
                    s->Hammered();
                    lm->DecreaseBooster(0);
                    lm->DeactivateBooster(true);
                }
                break;
            }
            case 1: {
                Vec3 p;
                const int index = dragPoint(theRay, p) ? lm->IndexAt(p) : -1;
                if (Shoes* s = ShoeAt(index); Swappable(s)) {
                    selectingShoes = s;
                    ShoeManager::activeShoes[static_cast<size_t>(s->index)] = nullptr;
                    shoesSelectingTarget->SetPosition(s->gameObject->Position() +
                                                      Vec3::Up() * shoesSelectingOffset->localPosition.y);
                    LevelManager::swapIndex0 = index;
                    Haptic(engine::HapticKind::LightImpact);
                    lastPos = p;
                }
                break;
            }
            default:
                break;
        }
        return;
    }

    if (in.held) {
        if (!selectingShoes) return;
        Vec3 p;
        if (dragPoint(theRay, p)) {
            shoesSelectingTarget->SetPosition(shoesSelectingTarget->Position() + (p - lastPos) * shoesDragMult);
            lastPos = p;
        }
        const float t = engine::Clamp01(e.deltaTime * shoesFollowSpeed);
        engine::GameObject* shoe = selectingShoes->gameObject;
        shoe->SetPosition(shoe->Position() + (shoesSelectingTarget->Position() - shoe->Position()) * t);
        cameraToShoeRay();
        const int drop = dragIndex(theRay);
        if (landingArea) landingArea->SetPosition(IsDropRefused(drop) ? kParkingPosition : lm->CellCenter(drop));
        if (SwapCarry()) {
            int& s1 = LevelManager::swapIndex1;
            if (s1 != -1 && s1 != drop)
                if (Shoes* back = ShoeAt(s1)) back->MoveBack();
            if (drop == -1 || lm->HaveLockedTileAt(drop) || lm->HaveTileForSaleAt(drop) || !Swappable(ShoeAt(drop))) {
                if (s1 != drop) s1 = -1;
            } else {
                s1 = drop;
                ShoeAt(drop)->MoveToSlot(LevelManager::swapIndex0);
            }
        }
        return;
    }

    if (in.released) {
        if (selectingShoes) {
            cameraToShoeRay();
            int index = dragIndex(theRay);
            for (int d : LevelManager::disabledTiles)
                if (d == index) index = -1;
            const bool swapping = SwapCarry();
            if (swapping && (index == -1 || LevelManager::IsMapHole(index) || lm->HaveLockedTileAt(index) ||
                             lm->HaveTileForSaleAt(index) || (ShoeAt(index) && !Swappable(ShoeAt(index)))))
                index = selectingShoes->index;
            Shoes* carried = selectingShoes;
            carried->Land(index, swapping);
            selectingShoes = nullptr;
            bool partnerSettles = false;
            if (swapping && index != LevelManager::swapIndex0) {
                if (auto* s = Managers::soundManager->swap) s->Play();
                lm->DeactivateBooster(true);
                lm->DecreaseBooster(1);
                if (Shoes* partner = ShoeAt(LevelManager::swapIndex1);
                    LevelManager::swapIndex1 != -1 && partner && partner != carried) {
                    partner->LandSwap();
                    partnerSettles = true;
                }
            }
            // A board shoe lifted by the swap left its cell free; its landing took one free tile.
            // Without a partner that gives one back, the count would drift one lower per swap.
            if (swapping && !partnerSettles) LevelManager::availableTileCount += 1;
            LevelManager::swapIndex0 = -1;
            LevelManager::swapIndex1 = -1;
            Haptic(engine::HapticKind::LightImpact);
        }
        if (landingArea) landingArea->SetPosition(kParkingPosition);
    }
}

void CharacterManager::ShowBlackScreen() {
    canHideBlackScreen = false;
    StartSequence(ShowBlackScreen_());
}

engine::Seq CharacterManager::ShowBlackScreen_() {
    engine::Panel* p = blackScreenCanvasGroup;
    p->gameObject->SetActive(true);
    float t = 0;
    while (t <= blackScreenShowTime) {
        p->alpha = blackScreenShowTime > 0 ? engine::Clamp01(t / blackScreenShowTime) : 1.0f;
        co_await engine::NextFrame();
        t += engine::DeltaTime();
    }
    p->alpha = 1;
    canHideBlackScreen = true;
}

void CharacterManager::HideBlackScreen() {
    StartSequence(HideBlackScreen_());
}

engine::Seq CharacterManager::HideBlackScreen_() {
    while (!canHideBlackScreen) co_await engine::NextFrame();
    engine::Panel* p = blackScreenCanvasGroup;
    float t = 0;
    while (t <= blackScreenHideTime) {
        p->alpha = 1 - (blackScreenHideTime > 0 ? engine::Clamp01(t / blackScreenHideTime) : 1.0f);
        co_await engine::NextFrame();
        t += engine::DeltaTime();
    }
    p->alpha = 0;
    p->gameObject->SetActive(false);
}

}  // namespace game

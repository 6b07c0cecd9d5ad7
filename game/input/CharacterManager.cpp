// The player's finger: pick, drag and drop of dock shoes, tile purchase taps, hammer and swap
// targeting; the input gate; the player's death.
#include "game/input/CharacterManager.h"

#include "engine/Tween.h"
#include "game/CellView.h"
#include "game/GameCommon.h"
#include "game/Replay.h"
#include "game/Waits.h"
#include "game/board/LevelManager.h"
#include "game/flow/CameraManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"
#include "game/play/RulesReplay.h"
#include "game/play/ShoeManager.h"
#include "game/rules/Boosters.h"
#include "game/rules/Cells.h"
#include "game/shoes/Shoes.h"

namespace game {

using engine::Vec3;

namespace {
constexpr float kMaxRay = engine::physics::kMaxDistance;

Shoes* ShoeAt(int index) {
    return ViewCell(index).shoe;
}

}  // namespace

void CharacterManager::ResetStatics() {
    isAlive = false;
    canTouch = false;
    canHideBlackScreen = false;
    selectingShoes = nullptr;
}

void CharacterManager::Awake() {
    ResetStatics();
    theRay = {};
    rayCastHit = {};
    canHideBlackScreen = true;
    HideBlackScreen();
    canTouch = true;
}

void CharacterManager::Update() {
    if (!isAlive) return;
    // A record played back makes its moves here, where the touches it stands for were handled.
    if (Replay::playing) {
        Replay::PlayFrame();
        return;
    }
    auto& e = engine::Engine::Current();
    pointer_ = keyCursor.Next(e.keys, e.input);
    if (keyCursor.Shown() && !e.focusedButton && !keyCursor.Covered()) e.focusRing = {true, keyCursor.ScreenRect()};
    CheckTouch();
}

void CharacterManager::Init() {
    isAlive = true;
    canTouch = false;
    selectingShoes = nullptr;
    keyCursor.Reset();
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
    co_await engine::Seconds(waits::kTouchGateOpens);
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

bool CharacterManager::IsDropRefused(int index) {
    // The tutorial's shut cells refuse even the swap's shoe.
    return !rules::AcceptsShoe(RulesCell(index), SwapCarry());
}

bool CharacterManager::IsSwapPartner(int index) {
    return rules::IsSwappable(RulesCell(index));
}

void CharacterManager::CheckTouch() {
    auto& e = engine::Engine::Current();
    // The frame's pointer: the real one, or the keyboard's finger while it is down.
    const engine::Input& in = pointer_;
    // One pointer at a time. A second finger's press is ignored, and from then until the pointer
    // is up the position may be either finger's: a carried shoe waits where it is (a jump to the
    // other finger would fling it across the board) and lands where it is seen at the release.
    if (in.pressed || !(in.held || in.released)) otherFingerDown_ = false;
    if (in.pressedAgain) otherFingerDown_ = true;
    if (!canTouch || !(in.held || in.pressed || in.released)) return;
    theRay = e.ScreenPointToRay(in.position);
    if (in.pressed)
        Pick();
    else if (in.held && !otherFingerDown_)
        Drag();
    else if (in.released)
        Drop();
}

bool CharacterManager::DragPoint(const engine::Ray& ray, Vec3& point) {
    if (!dragCollider || !engine::physics::Raycast(*dragCollider, ray, rayCastHit, kMaxRay)) return false;
    point = rayCastHit.point;
    return true;
}

int CharacterManager::DragIndex(const engine::Ray& ray) {
    Vec3 p;
    return DragPoint(ray, p) ? Managers::levelManager->IndexAt(p) : -1;
}

void CharacterManager::AimAtCarriedShoe() {
    // The cell under the carried shoe as the camera sees it, not under the finger: the shoe
    // trails the finger and is drawn above the board.
    const Vec3 cam = engine::Engine::Current().mainCamera->gameObject->Position();
    theRay.origin = cam;
    theRay.direction = (selectingShoes->gameObject->Position() - cam).Normalized();
}

// --- Pick: the press, by what waits for it ------------------------------------------------------

void CharacterManager::Pick() {
    const int waiting = LevelManager::activatingBoosterIndex;
    if (waiting == Booster::kNone) {
        PickDockShoe();
        return;
    }
    if (waiting < 0 || waiting >= Booster::kCount) return;
    switch (kBoosters[static_cast<size_t>(waiting)].target) {
        case BoosterTarget::BoardShoe:
            SmashWithHammer();
            break;
        case BoosterTarget::TwoCells:
            LiftForSwap();
            break;
        case BoosterTarget::None:
            break;
    }
}

void CharacterManager::PickDockShoe() {
    const int shoesMask = engine::physics::LayerMask(engine::physics::NameToLayer(GetScene(), "Shoes"));
    Shoes* hitShoe = nullptr;
    if (engine::physics::Raycast(GetScene(), theRay, rayCastHit, kMaxRay, shoesMask))
        hitShoe = rayCastHit.collider->gameObject->Get<Shoes>();
    if (hitShoe && hitShoe->appearing) {
        // A shoe still flying into the dock cannot be taken: its flight would carry it back into
        // the dock after it was dropped on the board. The press goes on as one beside the shoes.
        hitShoe = nullptr;
    }
    if (!hitShoe) {
        // A press beside the dock shoes buys the tile for sale under it.
        const int index = DragIndex(theRay);
        if (ViewCell(index).kind == CellKind::ForSale) {
            Replay::Record(ReplayMove::Kind::Buy, 0, index);
            Managers::levelManager->PurchaseTileForSale(index);
        } else {
            ShakeShoeThatCannotBeTaken(theRay, ShoeAt(index));
        }
        return;
    }
    selectingShoes = hitShoe;
    SoundManager::Play(&SoundManager::pickUp);
    hitShoe->SetOutline(true);
    shoesSelectingTarget->SetPosition(hitShoe->gameObject->Position() + shoesSelectingOffset->localPosition);
    Vec3 p;
    if (DragPoint(theRay, p)) lastPos = p;
    Haptic(engine::HapticKind::LightImpact);
}

void CharacterManager::SmashWithHammer() {
    const int index = DragIndex(theRay);
    if (!rules::HammerTakes(RulesCell(index))) return;
    Replay::Record(ReplayMove::Kind::Hammer, 0, index);
    SmashAt(index);
}

void CharacterManager::SmashAt(int index) {
    if (!rules::HammerTakes(RulesCell(index))) return;
    Shoes* s = ShoeAt(index);
    LevelManager* lm = Managers::levelManager;
    s->Hammered();
    lm->DecreaseBooster(Booster::kHammer);
    lm->DeactivateBooster(true);
}

void CharacterManager::LiftForSwap() {
    Vec3 p;
    const int index = DragPoint(theRay, p) ? Managers::levelManager->IndexAt(p) : -1;
    Shoes* s = ShoeAt(index);
    if (!rules::IsSwappable(RulesCell(index))) {
        // An empty cell, or a finished shoe waiting for its box: nothing is lifted.
        return;
    }
    selectingShoes = s;
    // Lifted, its cell is free in the board list until the swap settles.
    ShoeManager::activeShoes[static_cast<size_t>(s->index)] = nullptr;
    // Lifted as a dock shoe is, by the whole offset: it floats over the finger, not under it, so
    // the cell seen behind it (where it lands) is the one the player looks at.
    shoesSelectingTarget->SetPosition(s->gameObject->Position() + shoesSelectingOffset->localPosition);
    LevelManager::swapIndex0 = index;
    SoundManager::Play(&SoundManager::pickUp);
    Haptic(engine::HapticKind::LightImpact);
    lastPos = p;
}

// --- Drag: the carried shoe follows the finger ---------------------------------------------------

void CharacterManager::Drag() {
    if (!selectingShoes) return;
    Vec3 p;
    if (DragPoint(theRay, p)) {
        shoesSelectingTarget->SetPosition(shoesSelectingTarget->Position() + (p - lastPos) * shoesDragMult);
        lastPos = p;
    }
    const float t = engine::Clamp01(engine::DeltaTime() * shoesFollowSpeed);
    engine::GameObject* shoe = selectingShoes->gameObject;
    shoe->SetPosition(shoe->Position() + (shoesSelectingTarget->Position() - shoe->Position()) * t);
    AimAtCarriedShoe();
    const int drop = DragIndex(theRay);
    if (landingArea)
        landingArea->SetPosition(IsDropRefused(drop) ? kParkingPosition : Managers::levelManager->CellCenter(drop));
    if (SwapCarry()) HoverSwapPartner(drop);
}

void CharacterManager::HoverSwapPartner(int drop) {
    // The shoe under the carried one glides over to the lifted shoe's cell; one left behind
    // glides back to its own.
    int& s1 = LevelManager::swapIndex1;
    if (s1 != -1 && s1 != drop)
        if (Shoes* back = ShoeAt(s1)) back->MoveBack();
    if (!IsSwapPartner(drop)) {
        if (s1 != drop) s1 = -1;
    } else {
        s1 = drop;
        ShoeAt(drop)->MoveToSlot(LevelManager::swapIndex0);
    }
}

// --- Drop: the release lets the carried shoe land ------------------------------------------------

void CharacterManager::Drop() {
    if (selectingShoes) {
        AimAtCarriedShoe();
        const bool swapping = SwapCarry();
        int index = DragIndex(theRay);
        if (IsDropRefused(index)) {
            // A refused drop flies back, with a word: to the dock, or for the swap's shoe to its
            // own cell.
            SoundManager::Play(&SoundManager::dropRefused);
            index = swapping ? selectingShoes->index : -1;
        }
        Shoes* carried = selectingShoes;
        if (!swapping && index != -1) Replay::Record(ReplayMove::Kind::Drop, carried->dockIndex, index);
        // A swap's shoe let go over its own cell undoes the lift: only a swap made is a move.
        if (swapping && index != LevelManager::swapIndex0)
            Replay::Record(ReplayMove::Kind::Swap, LevelManager::swapIndex0, index);
        carried->Land(index, swapping);
        selectingShoes = nullptr;
        if (swapping) FinishSwap(carried, index);
        LevelManager::swapIndex0 = -1;
        LevelManager::swapIndex1 = -1;
        Haptic(engine::HapticKind::LightImpact);
    }
    if (landingArea) landingArea->SetPosition(kParkingPosition);
}

void CharacterManager::SwapAt(int from, int to) {
    // The lift, the hover and the release of a swap in one frame, as a record plays it back.
    if (LevelManager::activatingBoosterIndex != Booster::kSwap || from == to || selectingShoes ||
        !rules::IsSwappable(RulesCell(from)))
        return;
    Shoes* carried = ShoeAt(from);
    auto& lifted = ShoeManager::activeShoes[static_cast<size_t>(from)];
    lifted = nullptr;
    selectingShoes = carried;
    LevelManager::swapIndex0 = from;
    if (IsDropRefused(to)) {
        lifted = carried;
        selectingShoes = nullptr;
        LevelManager::swapIndex0 = -1;
        return;
    }
    if (IsSwapPartner(to)) {
        LevelManager::swapIndex1 = to;
        ShoeAt(to)->MoveToSlot(from);
    }
    carried->Land(to, true);
    selectingShoes = nullptr;
    FinishSwap(carried, to);
    LevelManager::swapIndex0 = -1;
    LevelManager::swapIndex1 = -1;
}

void CharacterManager::FinishSwap(Shoes* carried, int index) {
    bool partnerSettles = false;
    if (index != LevelManager::swapIndex0) {
        if (auto* s = Managers::soundManager->swap) s->Play();
        LevelManager* lm = Managers::levelManager;
        lm->DeactivateBooster(true);
        lm->DecreaseBooster(Booster::kSwap);
        if (Shoes* partner = ShoeAt(LevelManager::swapIndex1);
            LevelManager::swapIndex1 != -1 && partner && partner != carried) {
            partner->LandSwap();
            partnerSettles = true;
        }
    }
    // A board shoe lifted by the swap left its cell free; its landing took one free tile.
    // Without a partner that gives one back, the count would drift one lower per swap.
    if (!partnerSettles) LevelManager::availableTileCount += 1;
}

void CharacterManager::ShowBlackScreen() {
    canHideBlackScreen = false;
    StartSequence(ShowBlackScreen_());
}

engine::Seq CharacterManager::ShowBlackScreen_() {
    engine::Panel* p = blackScreenCanvasGroup;
    p->gameObject->SetActive(true);
    for (engine::Tween tw(blackScreenShowTime); tw.Running(); co_await tw.NextFrame()) p->alpha = tw.Fraction();
    p->alpha = 1;
    canHideBlackScreen = true;
}

void CharacterManager::HideBlackScreen() {
    StartSequence(HideBlackScreen_());
}

engine::Seq CharacterManager::HideBlackScreen_() {
    while (!canHideBlackScreen) co_await engine::NextFrame();
    engine::Panel* p = blackScreenCanvasGroup;
    for (engine::Tween tw(blackScreenHideTime); tw.Running(); co_await tw.NextFrame()) p->alpha = 1 - tw.Fraction();
    p->alpha = 0;
    p->gameObject->SetActive(false);
}

}  // namespace game

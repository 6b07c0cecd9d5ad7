// A shoe's life: creation, appearing in the dock or on the board, the lace draws, landing and
// swapping, highlight, hammer, vanishing, the finish effects, the jump into a box, and the
// return to the pool.
#include <algorithm>

#include "engine/Tween.h"
#include "game/CellView.h"
#include "game/Daily.h"
#include "game/GameCommon.h"
#include "game/Narration.h"
#include "game/Waits.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SoundManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/RulesReplay.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/play/Tips.h"
#include "game/rules/Cells.h"
#include "game/rules/Deal.h"
#include "game/shoes/Lace.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"
#include "game/shoes/Slot.h"

namespace game {

using engine::HapticKind;
using engine::NextFrame;
using engine::Seconds;

namespace {
bool OnBoard(int index) {
    return index >= 0 && static_cast<size_t>(index) < ShoeManager::activeShoes.size();
}

void SetCell(int index, Shoes* shoe) {
    if (OnBoard(index)) ShoeManager::activeShoes[static_cast<size_t>(index)] = shoe;
}

Vec3 CellCenter(int index) {
    return Managers::levelManager->CellCenter(index);
}

}  // namespace

// --- Creation and preparation ----------------------------------------------------------------

void Shoes::Awake() {
    laces.clear();
    outlines.clear();
    const ShoeManager* sm = Managers::shoeManager;
    for (engine::MeshRenderer* r : shoeMeshRenderers) {
        if (!r) continue;
        // A clone already carries the template's outline on the copied object.
        auto* o = r->gameObject->Get<engine::Outline>();
        if (!o) o = r->gameObject->Add<engine::Outline>();
        o->width = sm->shoesOutlineWidth;
        o->color = sm->shoesOutlineColor;
        outlines.push_back(o);
    }
}

void Shoes::CommonPreparation() {
    finished = false;
    colorID = -1;
    gameObject->SetActive(true);
    if (collider) collider->enabled = false;
    if (border) border->SetActive(false);
    if (anim) anim->SetTrigger("Reset");
    SetOutline(false);
    const ShoeManager* sm = Managers::shoeManager;
    gameObject->SetParent(sm->shoesParent);
    for (engine::MeshRenderer* r : shoeMeshRenderers) {
        if (!r) continue;
        if (r->materials.size() < 2) r->materials.resize(2);
        r->materials[0] = sm->shoesMatGray;
        r->materials[1] = sm->shoesMatGray;
    }
}

// --- Appearing ---------------------------------------------------------------------------------

void Shoes::Appear(int index_) {
    CommonPreparation();
    index = -1;
    if (const engine::GameObject* start = Managers::shoeManager->shoesStartPos) {
        gameObject->SetPosition(start->Position());
        gameObject->SetRotation(start->Rotation());
    }
    dockIndex = index_;
    appearing = true;
    StartSequence(Appear_(index_, {}, false));
}

void Shoes::Appear(int index_, const std::vector<int>& cols_) {
    CommonPreparation();
    index = -1;
    if (const engine::GameObject* start = Managers::shoeManager->shoesStartPos) {
        gameObject->SetPosition(start->Position());
        gameObject->SetRotation(start->Rotation());
    }
    dockIndex = index_;
    // The sequence holds its own copy: the caller may change its list afterwards.
    appearing = true;
    StartSequence(Appear_(index_, cols_, true));
}

// Three frames, the lace draw, one frame, the dock slot's stagger, then the flight from the
// start position into the dock slot. Shoes with given colours stay unpickable (the tutorial
// decides which of them may be picked).
engine::Seq Shoes::Appear_(int index_, std::vector<int> cols, bool givenColors) {
    co_await NextFrame();
    co_await NextFrame();
    co_await NextFrame();
    if (givenColors) {
        GetLaces(cols);
    } else {
        GetLaces();
    }
    co_await NextFrame();
    const ShoeManager* sm = Managers::shoeManager;
    co_await Seconds(sm->shoesAppearInterval * static_cast<float>(index_));
    const bool haveSlot = index_ >= 0 && static_cast<size_t>(index_) < sm->shoesDockSlots.size();
    auto dockPos = [&] {
        return haveSlot ? sm->shoesDockSlots[static_cast<size_t>(index_)]->Position() : gameObject->Position();
    };
    // The curve is not clamped: a curve above 1 overshoots the slot. With motion kept small the
    // shoe comes in from close by its stand, with no overshoot; the flight takes its time all the
    // same (it cannot be picked before it ends).
    const bool calm = engine::ReduceMotion();
    for (engine::Tween tw(sm->shoesAppearDuration); tw.Running(); co_await tw.NextFrame()) {
        Vec3 start = sm->shoesStartPos ? sm->shoesStartPos->Position() : gameObject->Position();
        float a = sm->appearCurve.Evaluate(tw.Ratio());
        if (calm) {
            start = dockPos() + (start - dockPos()) * kCalmPathShare;
            a = engine::Clamp01(a);
        }
        gameObject->SetPosition(start + (dockPos() - start) * a);
    }
    gameObject->SetPosition(dockPos());
    appearing = false;
    if (!givenColors && collider) collider->enabled = true;
}

void Shoes::PreAppear(int index_) {
    CommonPreparation();
    index = index_;
    SetCell(index_, this);
    gameObject->SetPosition(CellCenter(index_));
    gameObject->SetRotation(engine::Quat{});
    StartSequence(GetLaces_PreSpawn_());
}

// --- Lace draws -------------------------------------------------------------------------------

void Shoes::GetLaces() {
    laces.clear();
    ShoeManager* sm = Managers::shoeManager;
    const ShoeManager::PickInputs in = sm->ReadPickInputs();
    EngineDraws draws(engine::Rng());
    const std::vector<int> cols =
        rules::GetLaces(sm->DealTuning(SlotCount()), ShoeManager::availableColorIDs_ForShoeboxes, in.Context(), draws);
    for (int c : cols) PutALaceToSlot(static_cast<int>(laces.size()), c);
}

// A pre-placed shoe draws until it has its whole target or no colour is left. On level 4 and
// later it may take any colour the level can reach, not only those already in play.
engine::Seq Shoes::GetLaces_PreSpawn_() {
    co_await NextFrame();
    laces.clear();
    ShoeManager* sm = Managers::shoeManager;
    const ShoeManager::PickInputs in = sm->ReadPickInputs();
    EngineDraws draws(engine::Rng());
    const std::vector<int> cols = rules::GetLacesPreSpawn(
        sm->DealTuning(SlotCount()),
        rules::PreSpawnCandidates(RulesLevel(), sm->maxColorCount, ShoeManager::availableColorIDs_ForShoeboxes),
        in.Context(), draws);
    for (int c : cols) PutALaceToSlot(static_cast<int>(laces.size()), c);
}

void Shoes::GetLaces(const std::vector<int>& cols) {
    laces.clear();
    for (size_t k = 0; k < cols.size(); ++k) PutALaceToSlot(static_cast<int>(k), cols[k]);
}

void Shoes::PutALaceToSlot(int slotIndex, int colID_) {
    // A shoe never holds more laces than it has slots, whatever the tuning asks for.
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots.size()) return;
    Managers::laceManager->PutALaceToSlot(slots[static_cast<size_t>(slotIndex)], colID_);
    if (LaceManager::currentLace) {
        laces.push_back(LaceManager::currentLace);
        lacesTouched_ = true;
    }
}

// --- Pool ----------------------------------------------------------------------------------------

void Shoes::Reset() {
    StopAllSequences();
    appearing = false;
    leaving = false;
    EndFlight();
    index = -1;
    if (collider) collider->enabled = false;
    gameObject->SetActive(false);
    gameObject->SetParent(Managers::shoeManager->shoesParent);
    gameObject->SetPosition(kParkingPosition);
    for (Lace* lace : laces) lace->Reset();
    laces.clear();
    auto& pool = ShoeManager::availableShoes;
    if (std::find(pool.begin(), pool.end(), this) == pool.end()) pool.push_back(this);
}

void Shoes::SetOutline(bool val) {
    for (engine::Outline* o : outlines)
        if (o) o->enabled_ = val;
}

// --- Landing ---------------------------------------------------------------------------------

void Shoes::Land(int _index, bool swapping) {
    RemoveFirst(ShoeManager::dockShoes, this);
    StartSequence(Land_(_index, swapping));
}

// Flies the shoe to the cell (or back to its dock slot when the cell cannot take it) with the
// input gate closed, then books the landing and starts the merge pass. Each frame covers a
// growing fraction of the remaining way, so the shoe decelerates into place.
engine::Seq Shoes::Land_(int index_, bool swapping_) {
    SetOutline(false);
    ShoeManager* sm = Managers::shoeManager;
    // The swap's shoe lands on its partner's cell while the partner still stands there.
    const bool refused = !OnBoard(index_) || !rules::AcceptsShoe(RulesCell(index_), swapping_);
    Vec3 target = gameObject->Position();
    CharacterManager::canTouch = false;
    landing = true;
    if (refused) {
        if (dockIndex >= 0 && static_cast<size_t>(dockIndex) < sm->shoesDockSlots.size())
            target = sm->shoesDockSlots[static_cast<size_t>(dockIndex)]->Position();
    } else {
        // The cell is taken from this moment; a refused drop takes none, so the free-tile count
        // that steers the colour pick stays the number of free tiles.
        LevelManager::availableTileCount -= 1;
        index = index_;
        if (collider) collider->enabled = false;
        ShoeManager::landedShoeCount += 1;
        target = CellCenter(index_);
    }
    for (engine::Tween tw(sm->shoeLandingDuration); tw.Running(); co_await tw.NextFrame()) {
        const Vec3 p = gameObject->Position();
        gameObject->SetPosition(p + (target - p) * tw.Fraction());
    }
    gameObject->SetPosition(target);
    EndFlight();
    if (refused) {
        if (collider) collider->enabled = true;
        // On the tutorial level the hand points at the move again.
        if (RulesLevel() == 1 && CharacterManager::isAlive) sm->ShowTutorialHandAgain();
        co_return;
    }
    Haptic(HapticKind::LightImpact);
    SoundManager::Play(&SoundManager::shoeLanding);
    const int cell = index;
    SetCell(cell, this);
    if (!swapping_) {
        ShoeManager::shoesInDock -= 1;
        ShoeManager::shoesOnBoard += 1;
    }
    if (ShoeManager::shoesInDock == 0) sm->SpawnShoes();
    ShoeManager::lastLandingIndex = cell;
    if (ShoeManager::shoesOnBoard > 1) {
        sm->CollectConnectingShoes(cell);
        sm->Sort();
    }
    FinishIfCompleteAlone();
    if (RulesLevel() == 1 && ShoeManager::landedShoeCount <= 3) sm->TutorialStepAfterLanding();
}

void Shoes::EndFlight() {
    if (!landing) return;
    landing = false;
    // The gate opens when the last flight has settled (the other shoe of a swap settles after the
    // carried one, and its cell is free in the board list until then), and not while the
    // settings menu is open.
    CharacterManager::ReopenGate();
}

void Shoes::FinishIfCompleteAlone() {
    // A shoe in the pass's group is finished by the pass; one that touches nobody, or shares
    // nothing with its neighbours, would otherwise wait unfinished for some later landing.
    const auto& group = ShoeManager::connectingShoes;
    if (finished || !IsComplete() || std::find(group.begin(), group.end(), this) != group.end()) return;
    Finished();
    SetColor();
}

void Shoes::LandSwap() {
    LevelManager::availableTileCount += 1;
    // Until it settles its new cell is free in the board list: the input stays closed so that no
    // dock shoe is dropped there meanwhile.
    landing = true;
    CharacterManager::canTouch = false;
    StartSequence(LandSwap_());
}

// The other shoe of a swap has already glided over while the finger hovered; it settles on
// the carried shoe's old cell once that shoe's own landing is well under way.
engine::Seq Shoes::LandSwap_() {
    index = LevelManager::swapIndex0;
    co_await Seconds(waits::kSwapPartnerSettles);
    co_await NextFrame();
    const int cell = index;
    gameObject->SetPosition(CellCenter(cell));
    SetCell(cell, this);
    EndFlight();
    ShoeManager::lastLandingIndex = cell;
    if (ShoeManager::shoesOnBoard > 1 && OnBoard(cell)) {
        Managers::shoeManager->CollectConnectingShoes(cell);
        Managers::shoeManager->Sort();
    }
    if (OnBoard(cell)) FinishIfCompleteAlone();
}

// --- Swap glides ------------------------------------------------------------------------------

void Shoes::MoveToSlot(int index_) {
    StartSequence(MoveToSlot_(index_));
}

void Shoes::MoveBack() {
    StopAllSequences();
    StartSequence(MoveBack_());
}

// Both swap glides: from where the shoe is, straight to a cell's centre over swapDuration.
engine::Seq Shoes::GlideTo_(int cell) {
    const Vec3 start = gameObject->Position();
    const Vec3 target = CellCenter(cell);
    for (engine::Tween tw(Managers::shoeManager->swapDuration); tw.Running(); co_await tw.NextFrame())
        gameObject->SetPosition(start + (target - start) * tw.Fraction());
    gameObject->SetPosition(target);
}

engine::Seq Shoes::MoveToSlot_(int index_) {
    return GlideTo_(index_);
}

engine::Seq Shoes::MoveBack_() {
    return GlideTo_(index);
}

// --- Leaving the board -----------------------------------------------------------------------

void Shoes::Hammered() {
    SetCell(index, nullptr);
    // Its cell is free again, as for a shoe that vanishes or is packed.
    LevelManager::availableTileCount += 1;
    // A merge pass still waiting for flying laces must not keep a shoe that has left the board,
    // nor may the box queue keep one that returns to the pool (and may be dealt again).
    RemoveFirst(ShoeManager::connectingShoes, this);
    RemoveFirst(ShoeManager::finishedShoes, this);
    if (engine::ParticleEffect* smash = Managers::shoeManager->hammerParticle) {
        smash->gameObject->SetPosition(gameObject->Position());
        smash->Play();
    }
    Haptic(HapticKind::LightImpact);
    SoundManager::Play(&SoundManager::hammer);
    Reset();
}

void Shoes::Shake() {
    // A finished shoe is on its way to a box, a leaving one on its way out: their own motions
    // stay.
    if (anim && !finished && !leaving) anim->SetTrigger("Shake");
}

void Shoes::Leave() {
    StopAllSequences();
    appearing = false;
    EndFlight();
    leaving = true;
    if (collider) collider->enabled = false;
    SetOutline(false);
    if (anim) anim->SetTrigger("Leave");
    StartSequence(Leave_());
}

engine::Seq Shoes::Leave_() {
    // As long as its "Leave" motion lasts.
    co_await Seconds(waits::kLeaveMotion);
    Reset();
}

void Shoes::Vanish() {
    Tips::emptiedShoes += 1;
    LevelManager::availableTileCount += 1;
    if (collider) collider->enabled = false;
    // The cell is free at once, while the shoe is still seen vanishing.
    SetCell(index, nullptr);
    RemoveFirst(ShoeManager::connectingShoes, this);
    // A swap partner emptied before it settled must not settle on its new cell now, nor glide on.
    StopAllSequences();
    EndFlight();
    StartSequence(Vanish_());
}

engine::Seq Shoes::Vanish_() {
    co_await Seconds(waits::kVanishStarts);
    if (anim) anim->SetTrigger("Disappear");
    co_await Seconds(waits::kVanishMotion);
    Reset();
}

// The finish effects, then the box search: a ready box of the shoe's colour, else a ready
// rainbow box, else the queue of finished shoes.
engine::Seq Shoes::SetColor_() {
    Narration::Say(Narration::What::ShoeFinished, colorID);
    if (anim) anim->SetTrigger("Finished");
    ShoeManager* sm = Managers::shoeManager;
    const size_t col = static_cast<size_t>(colorID);
    for (engine::MeshRenderer* r : shoeMeshRenderers) {
        if (!r) continue;
        if (r->materials.size() < 2) r->materials.resize(2);
        if (colorID >= 0 && col < sm->shoesMats.size()) r->materials[0] = sm->shoesMats[col];
        r->materials[1] = sm->shoesMatGray_Finished;
    }
    if (const LaceManager* lm = Managers::laceManager; colorID >= 0 && col < lm->laceMats_Finished.size())
        for (Lace* lace : laces)
            if (lace->meshRenderer) lace->meshRenderer->SetMaterial(lm->laceMats_Finished[col]);
    SoundManager::Play(&SoundManager::shoeFinish);
    Haptic(HapticKind::MediumImpact);
    sm->PlayFinishParticleAt(gameObject->Position());
    co_await Seconds(waits::kFinishToBoxSearch);
    if (LevelManager::totalGoalFinished >= LevelManager::totalGoalCount) co_return;
    if (!sm->FindBoxFor(this)) {
        auto& queue = ShoeManager::finishedShoes;
        if (std::find(queue.begin(), queue.end(), this) == queue.end()) queue.push_back(this);
    }
}

void Shoes::JumpIntoBox(Shoebox* box_) {
    SetCell(index, nullptr);
    if (border) border->SetActive(false);
    StartSequence(JumpIntoBox_(box_));
}

// A hop onto the box's shoe place: straight across, lifted by the height curve, turning into
// the box's rotation. The box may move meanwhile; the jump follows it.
engine::Seq Shoes::JumpIntoBox_(Shoebox* box_) {
    const Vec3 s0 = gameObject->Position();
    const engine::Quat r0 = gameObject->Rotation();
    const ShoeManager* sm = Managers::shoeManager;
    engine::GameObject* place = box_ ? box_->shoesPos : nullptr;
    if (!place) co_return;
    for (engine::Tween tw(sm->shoeJumpingDuration); tw.Running(); co_await tw.NextFrame()) {
        const float u = tw.Ratio();
        const Vec3 b = place->Position();
        const float lift = sm->shoeJumpingMaxHeight * sm->shoeJumpingHeightCurve.Evaluate(u) *
                           (engine::ReduceMotion() ? kCalmPathShare : 1.0f);
        gameObject->SetPosition(s0 + (b - s0) * u + Vec3::Up() * lift);
        gameObject->SetRotation(engine::Nlerp(r0, place->Rotation(), u));
    }
    gameObject->SetPosition(place->Position());
    gameObject->SetRotation(place->Rotation());
    Managers::shoeManager->PlayShoeBoxParticle(gameObject->Position());
    Haptic(HapticKind::MediumImpact);
}

}  // namespace game

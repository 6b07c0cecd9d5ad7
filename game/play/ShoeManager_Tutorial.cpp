// The scripted first level: a fixed dock, one usable tile at a time, and a hand that draws the
// drag from a dock shoe to the cell where it should go (also shown once on level 2). The hand
// ends where the finger must be, which is not on the cell: a carried shoe floats above the
// finger, and the hand carries a see-through copy of the shoe that ends over the cell.
#include <algorithm>
#include <string>

#include "game/Booster.h"
#include "game/Daily.h"
#include "game/GameCommon.h"
#include "game/Waits.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"

namespace game {

namespace {

void SetPickable(Shoes* shoe, bool on) {
    if (shoe && shoe->collider) shoe->collider->enabled = on;
}

using engine::Vec3;

Vec3 CameraPosition() {
    const engine::Camera* cam = engine::Engine::Current().mainCamera;
    return cam ? cam->gameObject->Position() : Vec3{};
}

// The point of the drag surface that the camera sees at `p`: where a finger seen at p touches
// it. The point itself when there is no surface to find.
Vec3 OnDragSurface(Vec3 p) {
    const CharacterManager* cm = Managers::characterManager;
    const Vec3 cam = CameraPosition();
    const engine::Ray ray{cam, (p - cam).Normalized()};
    engine::RaycastHit hit;
    if (cm && cm->dragCollider && engine::physics::Raycast(*cm->dragCollider, ray, hit, engine::physics::kMaxDistance))
        return hit.point;
    return p;
}

const Shoes* DockShoeAt(int slot) {
    for (const Shoes* s : ShoeManager::dockShoes)
        if (s->dockIndex == slot) return s;
    return nullptr;
}

// The shoe a hand takes: the one on board cell `fromCell` (the swap), else the one in dock slot
// `slot`.
const Shoes* HandShoe(int slot, int fromCell) {
    if (fromCell < 0) return DockShoeAt(slot);
    const auto at = static_cast<size_t>(fromCell);
    return at < ShoeManager::activeShoes.size() ? ShoeManager::activeShoes[at] : nullptr;
}

// The script's moves, one per step: the dock slot the hand starts from and the cell it points at.
struct Move {
    int slot, cell;
};
constexpr Move kMoves[] = {{2, 5}, {1, 6}, {0, 2}};

}  // namespace

void ShoeManager::SpawnShoes_Tut() {
    for (auto* shoe : dockShoes) shoe->Reset();
    dockShoes.clear();
    // Each shoe copies the list when dealt, so changing it for the next shoe is safe.
    std::vector<int> cols{2, 2, 2, 2};
    PutAPairOfShoesAt(0, cols);
    dockShoes.push_back(currentShoes);
    SetPickable(currentShoes, false);
    cols = {0, 0, 2, 2};
    PutAPairOfShoesAt(1, cols);
    dockShoes.push_back(currentShoes);
    SetPickable(currentShoes, false);
    cols = {0, 0, 0, 0};
    PutAPairOfShoesAt(2, cols);
    dockShoes.push_back(currentShoes);
    SetPickable(currentShoes, true);
    shoesInDock = 3;
}

void ShoeManager::TutorialStepAfterLanding() {
    LevelManager* lm = Managers::levelManager;
    if (RulesLevel() != 1) return;
    switch (landedShoeCount) {
        case 1:
            lm->DisableTileAt(5);
            lm->EnableTileAt(6);
            AnimateTutHand(kMoves[1].slot, kMoves[1].cell);
            if (!dockShoes.empty()) SetPickable(dockShoes.back(), true);
            break;
        case 2:
            lm->DisableTileAt(6);
            lm->EnableTileAt(2);
            AnimateTutHand(kMoves[2].slot, kMoves[2].cell);
            if (!dockShoes.empty()) SetPickable(dockShoes.back(), true);
            break;
        case 3:
            for (const BoardTile& tile : LevelManager::activeTiles) lm->EnableTileAt(tile.cell);
            break;
        default:
            break;
    }
}

void ShoeManager::AnimateTutHand(int shoeIndex_, int index_) {
    // The new move's hand replaces one that never saw its pick: two would pull the hand between
    // two ways.
    StopSequence(tutHand_);
    tutHand_ = StartSequence(AnimateTutHand_(shoeIndex_, index_));
}

void ShoeManager::AnimateSwapHand(int fromCell, int index) {
    StopSequence(tutHand_);
    tutHand_ = StartSequence(AnimateTutHand_(1, index, fromCell));
}

void ShoeManager::ShowTutorialHandAgain() {
    // The hand of a step ends when a shoe is picked up; a drop that flew back to the dock leaves
    // the step where it was, so its move is shown again (unless that hand never saw the pick).
    if (RulesLevel() != 1 || landedShoeCount < 0 || landedShoeCount >= 3 || IsRunning(tutHand_)) return;
    const Move& m = kMoves[landedShoeCount];
    AnimateTutHand(m.slot, m.cell);
}

// Where the hand's shoe stands: its board cell's centre for the swap, else its dock slot.
Vec3 ShoeManager::HandOrigin(int shoeIndex, int fromCell) const {
    if (fromCell >= 0 && Managers::levelManager) return Managers::levelManager->CellCenter(fromCell);
    return shoesDockSlots[static_cast<size_t>(shoeIndex)]->Position();
}

ShoeManager::TutorialDrag ShoeManager::TutorialDragFor(int shoeIndex, int index, int fromCell) const {
    const Vec3 slot = HandOrigin(shoeIndex, fromCell);
    // The finger takes the shoe by its middle (where its collider is), not by its sole: the
    // middle of the shoe standing in its slot (it may still be on its way there).
    Vec3 press = slot;
    if (const Shoes* shoe = HandShoe(shoeIndex, fromCell); shoe && shoe->collider)
        press = slot + shoe->gameObject->Rotation() * shoe->collider->center;
    const CharacterManager* cm = Managers::characterManager;
    if (!cm || !cm->shoesSelectingOffset || !Managers::levelManager) return {press, slot};
    // A drop goes to the cell seen behind the carried shoe from the camera, and the carried shoe
    // keeps its lifted height: it must stand where the camera's ray to the cell's centre passes
    // that height. The finger's way on the drag surface leads the shoe's way by the drag ratio.
    const Vec3 lift = cm->shoesSelectingOffset->localPosition;
    const Vec3 cam = CameraPosition();
    const Vec3 cell = OnDragSurface(Managers::levelManager->CellCenter(index));
    const float height = slot.y + lift.y;
    const float k = cam.y != cell.y ? (cam.y - height) / (cam.y - cell.y) : 1.0f;
    const Vec3 over = cam + (cell - cam) * k;
    const Vec3 start = OnDragSurface(press);
    Vec3 release = cm->shoesDragMult != 0 ? start + (over - slot - lift) / cm->shoesDragMult : start;
    release.y = start.y;
    return {press, release};
}

Vec3 ShoeManager::CarriedShoeAt(int shoeIndex, const TutorialDrag& drag, Vec3 finger, int fromCell) const {
    const Vec3 slot = HandOrigin(shoeIndex, fromCell);
    const CharacterManager* cm = Managers::characterManager;
    if (!cm || !cm->shoesSelectingOffset) return slot;
    Vec3 moved = (OnDragSurface(finger) - OnDragSurface(drag.press)) * cm->shoesDragMult;
    moved.y = 0;
    return slot + cm->shoesSelectingOffset->localPosition + moved;
}

// Sweeps the hand along a bulging path from the dock shoe to where the finger must be for the
// shoe to stand over the cell, carrying a see-through copy of the shoe as a drag would; rests,
// hides, and sweeps again, until the player picks a shoe up; a pick is seen at the next sweep
// frame.
engine::Seq ShoeManager::AnimateTutHand_(int shoeIndex, int index, int fromCell) {
    const int landedBefore = landedShoeCount;
    co_await engine::Seconds(waits::kTutorialHandFirstSweep);
    if (!tutHandTransform || !tutHandSpline || shoeIndex < 0 || shoeIndex >= static_cast<int>(shoesDockSlots.size()))
        co_return;
    if (fromCell >= 0 && !HandShoe(shoeIndex, fromCell)) co_return;
    const auto stillWanted = [&] { return fromCell < 0 || LevelManager::activatingBoosterIndex == Booster::kSwap; };

    const TutorialDrag drag = TutorialDragFor(shoeIndex, index, fromCell);
    const Vec3 p0 = drag.press;
    const Vec3 p2 = drag.release;
    const float s = engine::Rng().Range(0.68f * tutSplineOffset, tutSplineOffset);
    Vec3 side = Vec3::Right() * s;
    if (shoeIndex == 2 || (shoeIndex == 1 && engine::Rng().Value() < 0.5f)) side = -side;
    const Vec3 p1 = (p0 + p2) / 2.0f + Vec3::Up() * tutSplineHeight + side;
    AlignSplineWithPoints(tutHandSpline, {p0, p1, p2});

    if (tutGhost) {
        // It looks like the shoe it stands for.
        const Shoes* shoe = HandShoe(shoeIndex, fromCell);
        auto* ghost = tutGhost->Get<engine::MeshRenderer>();
        if (shoe && ghost && !shoe->shoeMeshRenderers.empty() && shoe->shoeMeshRenderers[0])
            ghost->mesh = shoe->shoeMeshRenderers[0]->mesh;
        if (shoe) tutGhost->SetRotation(shoe->gameObject->Rotation());
    }
    const auto placeHand = [&](Vec3 at) {
        tutHandTransform->SetPosition(at);
        if (tutGhost) tutGhost->SetPosition(CarriedShoeAt(shoeIndex, drag, at, fromCell));
    };
    const auto park = [this] {
        tutHandTransform->SetPosition(kParkingPosition);
        if (tutGhost) tutGhost->SetPosition(kParkingPosition);
    };

    engine::GameObject* handParent = tutHandTransform->Parent();
    const auto startTrail = [this] {
        if (!tutTrail) return;
        tutTrail->emitting = true;
        tutTrail->time = tutTrailTime;
    };
    float d = 0;
    if (handParent) handParent->SetActive(true);
    placeHand(tutHandSpline->PointAtDistance(0));
    startTrail();

    for (;;) {
        for (;;) {
            // A pick ends the hand; so does a move made while it rested or hid, which it never
            // saw (it would point from an empty slot at a move already made).
            if (CharacterManager::selectingShoes || landedShoeCount != landedBefore || !stillWanted()) {
                if (handParent) handParent->SetActive(false);
                co_return;
            }
            placeHand(tutHandSpline->PointAtDistance(d * tutHandSpline->Length()));
            d += engine::DeltaTime() / tutHandMovingDuration;
            if (d >= 1) {
                // It rests where the finger must let go, not a frame short of it.
                placeHand(tutHandSpline->PointAtDistance(tutHandSpline->Length()));
                d = 0;
                co_await engine::Seconds(tutHandStop);
                break;
            }
            co_await engine::NextFrame();
        }
        if (tutTrail) tutTrail->emitting = false;
        park();
        co_await engine::Seconds(tutHandPause);
        if (tutTrail) {
            tutTrail->time = 0;
            tutTrail->Clear();
        }
        placeHand(tutHandSpline->PointAtDistance(0));
        startTrail();
        co_await engine::NextFrame();
    }
}

void ShoeManager::AlignSplineWithPoints(engine::Spline* spline, const std::vector<engine::Vec3>& points_) {
    while (spline->NodeCount() > points_.size()) spline->RemoveNode(0);
    while (spline->NodeCount() < points_.size()) spline->AddNode({{0, 0, 0}, {0, 0, 1}});
    for (size_t k = 0; k < points_.size(); ++k) spline->SetPosition(k, points_[k]);
    for (size_t k = 0; k < points_.size(); ++k) {
        engine::Vec3 h;
        if (k > 0 && k + 1 < points_.size()) {
            const engine::Vec3 t = (points_[k + 1] - points_[k - 1]).Normalized();
            const float len =
                std::min(engine::Distance(points_[k], points_[k - 1]), engine::Distance(points_[k], points_[k + 1]));
            h = t * len * splineHandleLengthRatio;
        }
        spline->SetDirection(k, points_[k] + h);
        spline->SetUp(k, {h.z, 0, -h.x});
    }
}

}  // namespace game

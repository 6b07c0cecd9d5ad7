// The scripted first level: a fixed dock, one usable tile at a time, and a hand that draws the
// drag from a dock slot to the cell where the shoe should go (also shown once on level 2).
#include <algorithm>
#include <charconv>
#include <string>

#include "game/GameCommon.h"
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
    if (!lm || LevelManager::currentLevel != 1) return;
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
        case 3: {
            // Plain tiles are named with their board index.
            const std::vector<engine::GameObject*> tiles = LevelManager::activeTiles;
            for (const engine::GameObject* tile : tiles) {
                int index = 0;
                const std::string& name = tile->name;
                const auto res = std::from_chars(name.data(), name.data() + name.size(), index);
                if (res.ec == std::errc() && res.ptr == name.data() + name.size()) lm->EnableTileAt(index);
            }
            break;
        }
        default:
            break;
    }
}

void ShoeManager::AnimateTutHand(int shoeIndex_, int index_) {
    tutHand_ = StartSequence(AnimateTutHand_(shoeIndex_, index_));
}

void ShoeManager::ShowTutorialHandAgain() {
    // The hand of a step ends when a shoe is picked up; a drop that flew back to the dock leaves
    // the step where it was, so its move is shown again (unless that hand never saw the pick).
    if (LevelManager::currentLevel != 1 || landedShoeCount < 0 || landedShoeCount >= 3 || IsRunning(tutHand_)) return;
    const Move& m = kMoves[landedShoeCount];
    AnimateTutHand(m.slot, m.cell);
}

// Sweeps the hand along a bulging path from the dock slot to the cell, rests, hides, and sweeps
// again, until the player picks a shoe up; a pick is seen at the next sweep frame.
engine::Seq ShoeManager::AnimateTutHand_(int shoeIndex, int index) {
    co_await engine::Seconds(0.368f);
    if (!tutHandTransform || !tutHandSpline || shoeIndex < 0 || shoeIndex >= static_cast<int>(shoesDockSlots.size()) ||
        !Managers::levelManager)
        co_return;

    const engine::Vec3 p0 = shoesDockSlots[static_cast<size_t>(shoeIndex)]->Position();
    const engine::Vec3 p2 = Managers::levelManager->CellCenter(index);
    const float s = engine::Rng().Range(0.68f * tutSplineOffset, tutSplineOffset);
    engine::Vec3 side = engine::Vec3::Right() * s;
    if (shoeIndex == 2 || (shoeIndex == 1 && engine::Rng().Value() < 0.5f)) side = -side;
    const engine::Vec3 p1 = (p0 + p2) / 2.0f + engine::Vec3::Up() * tutSplineHeight + side;
    AlignSplineWithPoints(tutHandSpline, {p0, p1, p2});

    engine::GameObject* handParent = tutHandTransform->Parent();
    const auto startTrail = [this] {
        if (!tutTrail) return;
        tutTrail->emitting = true;
        tutTrail->time = tutTrailTime;
    };
    float d = 0;
    if (handParent) handParent->SetActive(true);
    tutHandTransform->SetPosition(tutHandSpline->PointAtDistance(0));
    startTrail();

    for (;;) {
        for (;;) {
            if (CharacterManager::selectingShoes) {
                if (handParent) handParent->SetActive(false);
                co_return;
            }
            tutHandTransform->SetPosition(tutHandSpline->PointAtDistance(d * tutHandSpline->Length()));
            d += engine::DeltaTime() / tutHandMovingDuration;
            if (d >= 1) {
                d = 0;
                co_await engine::Seconds(tutHandStop);
                break;
            }
            co_await engine::NextFrame();
        }
        if (tutTrail) tutTrail->emitting = false;
        tutHandTransform->SetPosition(kParkingPosition);
        co_await engine::Seconds(tutHandPause);
        if (tutTrail) {
            tutTrail->time = 0;
            tutTrail->Clear();
        }
        tutHandTransform->SetPosition(tutHandSpline->PointAtDistance(0));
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

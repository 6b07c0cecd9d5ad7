// The tutorial of level 1 (a 3 x 3 board; the script uses cells 5, 6 and 2) and the hand shown
// once more on level 2.
#include <cmath>

#include "engine/Spline.h"
#include "game/Booster.h"
#include "game/play/Tips.h"
#include "tests/game/play/PlayFixture.h"

namespace game::testing {
namespace {

class Tutorial : public PlayFixture {
protected:
    static std::vector<int> LaceColors(const Shoes* shoe) {
        std::vector<int> out;
        for (const Lace* l : shoe->laces) out.push_back(l->colorID);
        return out;
    }
    static bool Pickable(const Shoes* shoe) { return shoe->collider->enabled; }
    bool HandShown() { return SM().tutHandTransform->Parent()->ActiveSelf(); }
    // The hand's path as the last animation laid it: from node 0 over node 1 to node 2.
    const std::vector<engine::SplineNode>& Path() { return SM().tutHandSpline->Nodes(); }
    // The path runs from the drag's press on the shoe to its release (the hand's own end point;
    // FollowingTheHand... shows that following it lands the shoe).
    void ExpectPath(int slot, int cell) {
        ASSERT_EQ(Path().size(), 3u);
        const ShoeManager::TutorialDrag drag = SM().TutorialDragFor(slot, cell);
        EXPECT_EQ(Path()[0].position, drag.press);
        EXPECT_EQ(Path()[2].position, drag.release);
    }
    // One sweep of the hand as a finger would follow it: the screen point of its fingertip at
    // each frame, from the sweep's first frame through its rest at the end.
    std::vector<engine::Vec2> WatchOneSweep() {
        engine::GameObject* hand = SM().tutHandTransform;
        const bool started = driver->RunUntil(
            [&] { return HandShown() && Path().size() == 3 && hand->Position() == Path()[0].position; }, 4.0f);
        EXPECT_TRUE(started) << "the hand never began a sweep";
        std::vector<engine::Vec2> points;
        while (started && hand->Position() != kParkingPosition && points.size() < 600) {
            const engine::Vec3 p = driver->Engine().WorldToScreenPoint(hand->Position());
            points.push_back({p.x, p.y});
            driver->Step();
        }
        return points;
    }
    // Which side the middle of the path bulges to, seen along the world's right axis.
    float Bulge() { return Path()[1].position.x - (Path()[0].position.x + Path()[2].position.x) / 2; }
    static bool Disabled(int cell) { return ViewCell(cell).disabled; }
};

TEST_F(Tutorial, DealsTheFixedDockWithOnlySlotTwoPickable) {
    StartLevel(1);
    driver->StepSeconds(0.6f);
    ASSERT_EQ(ShoeManager::dockShoes.size(), 3u);
    EXPECT_EQ(LaceColors(ShoeManager::dockShoes[0]), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(LaceColors(ShoeManager::dockShoes[1]), (std::vector<int>{0, 0, 2, 2}));
    EXPECT_EQ(LaceColors(ShoeManager::dockShoes[2]), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(Pickable(ShoeManager::dockShoes[0]));
    EXPECT_FALSE(Pickable(ShoeManager::dockShoes[1]));
    EXPECT_TRUE(Pickable(ShoeManager::dockShoes[2]));
    EXPECT_EQ(ShoeManager::shoesInDock, 3);
}

TEST_F(Tutorial, HandSweepsFromSlotTwoToCellFiveAndHidesWhenAShoeIsPicked) {
    StartLevel(1);
    ASSERT_TRUE(driver->RunUntil([this] { return HandShown(); }, 1.0f));
    ExpectPath(2, 5);
    EXPECT_LT(Bulge(), 0) << "from slot 2 the path bulges to the left";
    const engine::Vec3 at = SM().tutHandTransform->Position();
    driver->Step(10);
    EXPECT_NE(SM().tutHandTransform->Position(), at);

    driver->Press(driver->DockPoint(2));
    ASSERT_NE(CharacterManager::selectingShoes, nullptr);
    driver->Step();
    EXPECT_FALSE(HandShown());
}

TEST_F(Tutorial, EachOfTheFirstThreeLandingsMovesTheScriptOn) {
    StartLevel(1);
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->DragDockToCell(2, 5));
    ASSERT_TRUE(driver->RunUntil([] { return ShoeManager::landedShoeCount == 1 && CharacterManager::canTouch; }, 1.0f));
    EXPECT_TRUE(Disabled(5));
    EXPECT_FALSE(Disabled(6));
    EXPECT_TRUE(Pickable(ShoeManager::dockShoes.back()));
    EXPECT_EQ(ShoeManager::dockShoes.back()->dockIndex, 1);
    driver->StepSeconds(0.4f);
    ExpectPath(1, 6);

    ASSERT_TRUE(driver->DragDockToCell(1, 6));
    ASSERT_TRUE(driver->RunUntil([] { return ShoeManager::landedShoeCount == 2 && CharacterManager::canTouch; }, 1.0f));
    EXPECT_TRUE(Disabled(6));
    EXPECT_FALSE(Disabled(2));
    EXPECT_TRUE(Pickable(ShoeManager::dockShoes.back()));
    EXPECT_EQ(ShoeManager::dockShoes.back()->dockIndex, 0);
    driver->StepSeconds(0.4f);
    ExpectPath(0, 2);
    EXPECT_GT(Bulge(), 0) << "from slot 0 the path bulges to the right";

    ASSERT_TRUE(driver->DragDockToCell(0, 2));
    ASSERT_TRUE(driver->RunUntil([] { return ShoeManager::landedShoeCount == 3 && CharacterManager::canTouch; }, 1.0f));
    EXPECT_TRUE(LevelManager::disabledTiles.empty());
}

// The first move drops a complete shoe on a board it has to itself: it finishes as it lands and
// goes into the box of its colour, so the first step shows what the game is about.
TEST_F(Tutorial, TheFirstMovesCompleteShoeFinishesAndIsPacked) {
    StartLevel(1);
    driver->StepSeconds(0.6f);
    Shoes* first = ShoeManager::dockShoes[2];
    ASSERT_TRUE(driver->DragDockToCell(2, 5));
    ASSERT_TRUE(driver->RunUntil([&] { return ShoeManager::activeShoes[5] == first; }, 1.0f));
    EXPECT_TRUE(first->finished);
    ASSERT_TRUE(driver->RunUntil([] { return LevelManager::totalGoalFinished == 1; }, 1.0f));
    EXPECT_EQ(first->colorID, 0);
    EXPECT_EQ(Box(1).colorID, 0);
}

// A drop that flies back to the dock leaves the script where it was, and the hand comes back to
// show the same move.
TEST_F(Tutorial, AfterARefusedDropTheHandPointsAtTheSameMoveAgain) {
    StartLevel(1);
    driver->StepSeconds(0.6f);
    struct Step {
        int slot, cell;
    };
    for (const Step step : {Step{2, 5}, Step{1, 6}}) {
        SCOPED_TRACE(step.cell);
        // Held long enough for the hand to see the pick and go, then let go over the dock.
        const engine::Vec2 slot = driver->DockPoint(step.slot);
        driver->Press(slot);
        ASSERT_NE(CharacterManager::selectingShoes, nullptr);
        for (int f = 0; f < 60; ++f) driver->Move(slot);
        ASSERT_FALSE(HandShown());
        driver->Release(slot);
        ASSERT_TRUE(driver->RunUntil([] { return CharacterManager::canTouch; }, 1.0f));
        ASSERT_EQ(ShoeManager::landedShoeCount, step.cell == 5 ? 0 : 1);
        ASSERT_TRUE(driver->RunUntil([this] { return HandShown(); }, 1.0f)) << "the hand did not come back";
        ExpectPath(step.slot, step.cell);
        ASSERT_TRUE(driver->DragDockToCell(step.slot, step.cell));
        ASSERT_TRUE(driver->RunUntil([] { return CharacterManager::canTouch; }, 1.0f));
    }
}

// A new player does what the hand shows: presses where it starts, moves the finger along its
// way at its pace, and lets go where it rests. Each of the three moves lands its shoe on the
// cell the hand points at, on the tests' level and the shipped one, on a phone, a taller phone
// and a tablet, whichever side the hand's path bulges to.
TEST_F(Tutorial, FollowingTheHandLandsEachShoeOnItsCell) {
    struct Screen {
        int w, h;
    };
    const std::string shipped = EYELET_ASSETS_DIR;
    for (const std::string& assets : {TestAssets(), shipped})
        for (const Screen screen : {Screen{1080, 1920}, Screen{1170, 2532}, Screen{1536, 2048}})
            for (const uint64_t seed : {1u, 2u, 3u}) {
                SCOPED_TRACE(assets + " " + std::to_string(screen.w) + "x" + std::to_string(screen.h) + " seed " +
                             std::to_string(seed));
                Start({{"CurrentLevel", 1}}, screen.w, screen.h, seed, assets);
                WaitForDock();
                const struct { int slot, cell; } moves[] = {{2, 5}, {1, 6}, {0, 2}};
                for (int m = 0; m < 3; ++m) {
                    SCOPED_TRACE("move " + std::to_string(m + 1));
                    const std::vector<engine::Vec2> sweep = WatchOneSweep();
                    ASSERT_GT(sweep.size(), 10u);
                    Shoes* shoe = nullptr;
                    for (Shoes* s : ShoeManager::dockShoes)
                        if (s->dockIndex == moves[m].slot) shoe = s;
                    ASSERT_NE(shoe, nullptr);
                    driver->Press(sweep.front());
                    ASSERT_EQ(CharacterManager::selectingShoes, shoe) << "the hand starts off the shoe to take";
                    for (size_t k = 1; k < sweep.size(); ++k) driver->Move(sweep[k]);
                    driver->Release(sweep.back());
                    ASSERT_TRUE(driver->RunUntil(
                        [&] { return ShoeManager::landedShoeCount == m + 1 && CharacterManager::canTouch; }, 1.0f))
                        << "the shoe flew back to the dock";
                    EXPECT_EQ(ShoeManager::activeShoes[static_cast<size_t>(moves[m].cell)], shoe);
                }
            }
}

// The swap's first use: the hand drags a board shoe over the cell beside it, and a finger that
// follows it makes that move; the next use shows no hand.
TEST_F(Tutorial, TheSwapsFirstUseShowsTheHandAndFollowingItSwaps) {
    Start({{"CurrentLevel", 6},
           {"BoosterCount1", 2},
           {Tips::kSeenKey, ((1 << Tips::kCount) - 1) & ~(1 << Tips::kSwapHand)}});
    WaitForDock();
    ASSERT_FALSE(HandShown());
    ASSERT_TRUE(driver->PressButton("1"));
    ASSERT_EQ(LevelManager::activatingBoosterIndex, Booster::kSwap);
    const std::vector<engine::Vec2> sweep = WatchOneSweep();
    ASSERT_GT(sweep.size(), 10u);
    driver->Press(sweep.front());
    ASSERT_NE(CharacterManager::selectingShoes, nullptr) << "the hand starts off any board shoe";
    Shoes* shoe = CharacterManager::selectingShoes;
    const int from = LevelManager::swapIndex0;
    ASSERT_GE(from, 0);
    for (size_t k = 1; k < sweep.size(); ++k) driver->Move(sweep[k]);
    // The hand saw the lift at its next sweep frame (the finger took the shoe in its pause).
    EXPECT_FALSE(HandShown()) << "the hand stays up once a shoe is lifted";
    driver->Release(sweep.back());
    driver->StepSeconds(1.0f);
    const int w = LevelManager::width;
    EXPECT_TRUE(shoe->index == from + 1 || shoe->index == from - 1 || shoe->index == from + w ||
                shoe->index == from - w)
        << "moved from " << from << " to " << shoe->index;
    EXPECT_EQ(LevelManager::boosterCounts[Booster::kSwap], 1);

    ASSERT_TRUE(driver->PressButton("1"));
    driver->StepSeconds(1.5f);
    EXPECT_FALSE(HandShown()) << "the hand shows only the first use";
}

// The copy of the shoe that the hand carries ends over the cell the hand points at, where a
// release drops it: the camera sees the cell's centre behind it.
TEST_F(Tutorial, TheHandsShoeEndsOverTheCell) {
    StartLevel(1);
    ASSERT_TRUE(driver->RunUntil([this] { return HandShown(); }, 1.0f));
    const engine::GameObject* ghost = SM().tutGhost;
    ASSERT_NE(ghost, nullptr);
    ASSERT_TRUE(driver->RunUntil(
        [&] { return (SM().tutHandTransform->Position() - Path()[2].position).Length() < 1e-4f; }, 3.0f));
    const engine::Vec3 seen = driver->Engine().WorldToScreenPoint(ghost->Position());
    const engine::Vec2 cell = driver->CellPoint(5);
    EXPECT_NEAR(seen.x, cell.x, 1.0f);
    EXPECT_NEAR(seen.y, cell.y, 1.0f);
    EXPECT_TRUE(ghost->ActiveInHierarchy());
    // It leaves with the hand (which sees a pick made while it rests at its next sweep frame).
    driver->Press(driver->DockPoint(2));
    EXPECT_TRUE(
        driver->RunUntil([&] { return !ghost->ActiveInHierarchy(); }, SM().tutHandStop + SM().tutHandPause + 0.1f));
    EXPECT_FALSE(HandShown());
}

// A quick player drops the shoe while the hand rests or hides, so it never sees the pick. Its slot
// is empty then: the hand does not come back to sweep from it, and the next move's hand sweeps
// alone, one steady way from its start to its end.
TEST_F(Tutorial, AMoveMadeWhileTheHandRestsEndsThatHand) {
    StartLevel(1);
    ASSERT_TRUE(driver->RunUntil([this] { return HandShown(); }, 1.0f));
    engine::GameObject* hand = SM().tutHandTransform;
    ASSERT_TRUE(driver->RunUntil([&] { return hand->Position() == Path()[2].position; }, 3.0f));
    ASSERT_TRUE(driver->DragDockToCell(2, 5));
    ASSERT_TRUE(HandShown()) << "the hand saw the pick: this test needs one it did not see";
    ASSERT_TRUE(driver->RunUntil([] { return ShoeManager::landedShoeCount == 1; }, 1.0f));
    // Until the next move's hand begins, no hand sweeps.
    for (int f = 0; f < 60 && !(HandShown() && Path()[2].position == SM().TutorialDragFor(1, 6).release); ++f) {
        EXPECT_TRUE(!HandShown() || hand->Position() == kParkingPosition)
            << "frame " << f << ": a hand sweeps from the emptied slot";
        driver->Step();
    }
    ExpectPath(1, 6);
    // The next hand moves steadily: no frame jumps by more than a few frames' worth of its way.
    ASSERT_TRUE(driver->RunUntil([&] { return hand->Position() == Path()[0].position; }, 2.0f));
    const float step = SM().tutHandSpline->Length() / (SM().tutHandMovingDuration * 60.0f);
    engine::Vec3 last = hand->Position();
    for (int f = 0; f < 60; ++f) {
        driver->Step();
        const engine::Vec3 now = hand->Position();
        if (now == kParkingPosition) break;
        EXPECT_LT((now - last).Length(), 3 * step) << "frame " << f << ": the hand jumps";
        last = now;
    }
}

TEST_F(Tutorial, Level2ShowsTheHandFromSlotTwoToCellFive) {
    StartLevel(2);
    ASSERT_TRUE(driver->RunUntil([this] { return HandShown(); }, 1.0f));
    ExpectPath(2, 5);
}

TEST_F(Tutorial, NoHandFromLevel3On) {
    StartLevel(3);
    driver->StepSeconds(1.0f);
    EXPECT_FALSE(HandShown());
}

TEST_F(Tutorial, AlignSplineWithPointsGivesInnerNodesSmoothHandles) {
    StartLevel(3);
    auto* spline = driver->Engine().scene.Create("testSpline")->Add<engine::Spline>();
    for (int i = 0; i < 5; ++i) spline->AddNode({{9, 9, 9}, {9, 9, 10}});
    SM().splineHandleLengthRatio = 0.5f;
    SM().AlignSplineWithPoints(spline, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    const auto& n = spline->Nodes();
    ASSERT_EQ(n.size(), 3u);
    const float h = std::sqrt(2.0f) * 0.5f;
    EXPECT_EQ(n[0].direction, n[0].position);
    EXPECT_EQ(n[2].direction, (engine::Vec3{2, 0, 0}));
    EXPECT_NEAR(n[1].direction.x, 1 + h, 1e-5f);
    EXPECT_NEAR(n[1].direction.y, 1, 1e-5f);
    EXPECT_NEAR(n[1].up.z, -h, 1e-5f);
    EXPECT_NEAR(n[1].up.x, 0, 1e-5f);

    // Neighbours at one point give no direction: the handle is zero, not a division by zero.
    SM().AlignSplineWithPoints(spline, {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {3, 0, 0}});
    ASSERT_EQ(spline->NodeCount(), 4u);
    EXPECT_EQ(spline->Nodes()[1].direction, (engine::Vec3{1, 0, 0}));
}

}  // namespace
}  // namespace game::testing

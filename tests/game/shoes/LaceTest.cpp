// Laces: the pool, the loop and flight curves, the flight's timing, and the count of laces in
// flight, which must stay equal to the laces really flying whatever happens to them.
#include <gtest/gtest.h>

#include <array>

#include "tests/game/shoes/ShoeScene.h"

namespace shoes_test {
namespace {

using engine::Spline;

// Compares component by component with non-fatal checks, so one bad coordinate is reported and the
// test runs on. The tolerance absorbs float rounding in the curve sums.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Asks for the world position afresh at each call, so a call made after a shoe has moved gives the
// eyelet's new place.
Vec3 Eyelet(const game::Slot* slot, int k) {
    return slot->eyelets[static_cast<size_t>(k)]->Position();
}

// Waits, as the merge pass and the out-of-space check do, until no lace is in flight.
class Waiter : public engine::ComponentT<Waiter> {
public:
    bool done = false;
    // Tests the count before it first waits, so with nothing in flight it finishes without giving
    // up a frame. One flight left on the count would keep it looping.
    engine::Seq Wait_() {
        while (LaceManager::movingLaceCount > 0) co_await engine::NextFrame();
        done = true;
    }
};

class Laces : public ::testing::Test {
protected:
    ShoeScene s;
    // Three empty cells in a row, so indices 0 to 2 of activeShoes exist and hold null until a
    // test fills them.
    void SetUp() override { s.Board(3, 1); }

    // The number of frames a flight lasts from its start to the frame it ends, for a lace of
    // resting length a flying along a curve of length l, stepping the clock as the engine does.
    [[nodiscard]] int FlightFrames(float a, float l) const {
        const auto timing =
            Lace::Timing(a, l, s.lam->laceMovingSpeed, s.lam->laceMovingMaxDuration, s.lam->jumpingMaxStretch);
        // Adds up the time as a float, frame by frame, so rounding builds up as it does in a
        // running flight. Both ends count: a duration of 0 still takes one frame, and 0.068 takes
        // five (t = 0, 0.017, 0.033, 0.05, 0.067).
        auto iterations = [](float duration) {
            int n = 0;
            for (float t = 0; t <= duration; t += kDt) ++n;
            return n;
        };
        // The delay (0 here) ends next frame; the curve is shaped and one frame waited; the
        // travel's frames; the settling's frames, the first of which shares the travel's end.
        return 2 + iterations(timing.duration1) + iterations(timing.duration2);
    }
};

TEST_F(Laces, PoolHandsOutNewLacesOnlyWhenEmpty) {
    Shoes* shoe = s.MakeShoe(4);
    s.lam->PutALaceToSlot(shoe->slots[0], 2);
    Lace* first = LaceManager::currentLace;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LaceManager::allLaces, std::vector<Lace*>{first});
    EXPECT_EQ(LaceManager::activeLaces, std::vector<Lace*>{first});
    EXPECT_EQ(first->colorID, 2);

    // A reset moves the lace from the active list to the pool, where the next request finds it.
    first->Reset();
    EXPECT_EQ(LaceManager::availableLaces, std::vector<Lace*>{first});
    EXPECT_TRUE(LaceManager::activeLaces.empty());
    first->Reset();  // a second reset does not list it twice
    EXPECT_EQ(LaceManager::availableLaces.size(), 1u);

    s.lam->PutALaceToSlot(shoe->slots[1], 3);
    EXPECT_EQ(LaceManager::currentLace, first);
    // The pool was emptied by the request before, so this one has to create a second lace.
    s.lam->PutALaceToSlot(shoe->slots[2], 3);
    EXPECT_NE(LaceManager::currentLace, first);
    EXPECT_EQ(LaceManager::allLaces.size(), 2u);
    EXPECT_TRUE(LaceManager::availableLaces.empty());
}

TEST_F(Laces, InitPoolsEveryLaceInCreationOrder) {
    Shoes* a = s.MakeShoe(4, "ABC");
    Shoes* b = s.MakeShoe(4, "DD");
    // With this lace pooled ahead of the others, merely appending the rest would give the wrong
    // order. The comparison with allLaces below therefore needs the pool to be rebuilt.
    a->laces[1]->Reset();  // pooled out of order
    ShoeManager::lockedLaces.clear();
    b->laces[0]->target = b->slots[3];
    // Leaves a flight under way, so Init has a count to bring back to zero and a sequence to stop.
    b->laces[0]->MoveToTargetSlot();
    ASSERT_EQ(LaceManager::movingLaceCount, 1);

    s.lam->Init();
    EXPECT_EQ(LaceManager::availableLaces, LaceManager::allLaces);
    EXPECT_EQ(LaceManager::allLaces.size(), 5u);
    EXPECT_TRUE(LaceManager::activeLaces.empty());
    EXPECT_EQ(LaceManager::movingLaceCount, 0);
    for (const Lace* l : LaceManager::allLaces) {
        EXPECT_EQ(l->colorID, -1);
        EXPECT_EQ(l->slot, nullptr);
        EXPECT_EQ(l->target, nullptr);
        EXPECT_EQ(l->gameObject->Parent(), s.lam->laceParent);
        ExpectNear(l->gameObject->Position(), game::kParkingPosition);
    }
    // Gives a flight that outlived Init time to land, which would take the count below zero.
    s.Step(30);
    EXPECT_EQ(LaceManager::movingLaceCount, 0);
}

TEST_F(Laces, AppearHangsTheLaceOnItsSlotAndBendsItOverTheLoop) {
    // Different values on each axis, so a mixed-up axis shows in the checks below.
    s.lam->laceBendRotation = {0, 90, 0};
    s.lam->laceBendScale = {1, 2, 3};
    Shoes* shoe = s.MakeShoe(4, Vec3{3, 0, 1});
    s.lam->PutALaceToSlot(shoe->slots[1], 4);
    Lace* lace = LaceManager::currentLace;
    // Hanging under the eyelets' own parent is what makes the lace follow the shoe when it moves,
    // as the end of this test checks.
    EXPECT_EQ(lace->gameObject->Parent(), shoe->slots[1]->eyelets[0]->Parent());
    EXPECT_EQ(lace->slot, shoe->slots[1]);
    EXPECT_EQ(lace->target, shoe->slots[1]);
    EXPECT_EQ(lace->meshRenderer->material(), s.lam->laceMats[4]);
    ASSERT_EQ(lace->spline->NodeCount(), 3u);
    const float length = lace->spline->Length();
    EXPECT_GT(length, 0.24f);  // at least the distance between the eyelets
    EXPECT_EQ(lace->bender->spline, lace->spline);
    EXPECT_FLOAT_EQ(lace->bender->intervalStart, 0);
    EXPECT_FLOAT_EQ(lace->bender->intervalEnd, length);
    EXPECT_TRUE(lace->bender->stretch);
    EXPECT_EQ(lace->bender->sourceRotation, (Vec3{0, 90, 0}));
    // The curve's length is added to the x scale alone: a curve of length 0.5 would give (1.5, 2,
    // 3).
    ExpectNear(lace->bender->sourceScale, Vec3{1 + length, 2, 3});
    // The lace moves with its shoe.
    shoe->gameObject->localPosition = {5, 0, 1};
    ExpectNear(lace->spline->WorldPointAtDistance(0), Eyelet(shoe->slots[1], 0));
}

TEST_F(Laces, LoopRisesOutOfOneEyeletAndDropsIntoTheOther) {
    s.lam->laceMiddlePointHeight = 0.2f;
    s.lam->laceMiddlePointZOffset = 0.05f;
    s.lam->laceHandleLength = 0.1f;
    Shoes* shoe = s.MakeShoe(4, Vec3{2, 0, 3});
    GameObject* splineObj = s.Obj("spline", shoe->gameObject);
    // Starts the spline object off the origin on purpose. The nodes below are compared with world
    // positions, which holds only if the call moves the object to the world origin.
    splineObj->localPosition = {1, 1, 1};
    auto* spline = splineObj->Add<Spline>();
    // Two nodes more than a loop has, so the call must also drop the surplus and not just
    // overwrite the first three.
    for (int k = 0; k < 5; ++k) spline->AddNode({Vec3{static_cast<float>(k), 0, 0}, Vec3{}});

    s.lam->SetSplineToSlot(shoe->slots[2], spline);
    const Vec3 e0 = Eyelet(shoe->slots[2], 0), e1 = Eyelet(shoe->slots[2], 1);
    ExpectNear(splineObj->Position(), Vec3{});
    ASSERT_EQ(spline->NodeCount(), 3u);
    const auto& n = spline->Nodes();
    // The z offset is subtracted: a setting of 0.05 moves the middle of the loop to -0.05.
    const Vec3 middle = (e0 + e1) / 2 + Vec3{0, 0.2f, -0.05f};
    ExpectNear(n[0].position, e0);
    // A node's direction is a point in space, not a vector: the node's position plus its handle.
    ExpectNear(n[0].direction, e0 + Vec3{0, 0.1f, 0});
    ExpectNear(n[1].position, middle);
    ExpectNear(n[1].direction, middle + (e1 - e0).Normalized() * 0.1f);
    ExpectNear(n[2].position, e1);
    ExpectNear(n[2].direction, e1 + Vec3{0, -0.1f, 0});

    // Eyelets at one point give the middle node no direction instead of a division by zero.
    shoe->slots[3]->eyelets[1]->localPosition = shoe->slots[3]->eyelets[0]->localPosition;
    s.lam->SetSplineToSlot(shoe->slots[3], spline);
    // A direction equal to the position means a handle of zero length.
    ExpectNear(spline->Nodes()[1].direction, spline->Nodes()[1].position);
    EXPECT_EQ(spline->NodeCount(), 3u);
}

// The nine nodes are three for the old loop, three for the leap (last old eyelet, peak, first new
// eyelet) and three for the new loop.
TEST_F(Laces, FlightCurveJoinsTheOldLoopToTheNewOne) {
    s.lam->laceMiddlePointHeight = 0.2f;
    s.lam->laceMiddlePointZOffset = 0.05f;
    s.lam->laceHandleLength = 0.1f;
    s.lam->laceHandleLength_Jumping = 0.5f;
    // No sideways lean, which otherwise differs from call to call, so the peak can be compared
    // exactly.
    s.lam->laceMovingOffset = 0;
    s.lam->laceMovingHeight_Min = 0.4f;
    s.lam->laceMovingHeight_Max = 1.2f;
    Shoes* from = s.MakeShoe(4, Vec3{0, 0, 0});
    Shoes* to = s.MakeShoe(4, Vec3{1, 0, 0});
    auto* spline = s.Obj("flight")->Add<Spline>();

    s.lam->SetASplineToConnectSlots(spline, from->slots[0], to->slots[1]);
    ASSERT_EQ(spline->NodeCount(), 9u);
    const Vec3 f0 = Eyelet(from->slots[0], 0), f1 = Eyelet(from->slots[0], 1);
    const Vec3 t0 = Eyelet(to->slots[1], 0), t1 = Eyelet(to->slots[1], 1);
    const Vec3 up{0, 1, 0}, down{0, -1, 0}, back{0, 0, -1};
    // The leap from the last old eyelet to the first new one, less the loop's height. The peak's
    // height and its handle both come from this vector.
    const Vec3 d = t0 - f1 - up * 0.2f;
    const float height = std::min(std::max(d.Length(), 0.4f), 1.2f);
    // Nodes 2 and 3 share one eyelet but have opposite handles: the curve drops into it, then
    // rises out of it again. Nodes 5 and 6 do the same at the new slot. The peak's handle is d
    // times 0.5 without normalizing, so a longer leap gets a longer handle.
    const Vec3 expected[9][2] = {
        {f0, f0 + up * 0.1f},
        {(f0 + f1) / 2 + up * 0.2f + back * 0.05f,
         (f0 + f1) / 2 + up * 0.2f + back * 0.05f + (f1 - f0).Normalized() * 0.1f},
        {f1, f1 + down * 0.1f},
        {f1, f1 + up * 0.1f},
        {(f1 + t0) / 2 + up * height, (f1 + t0) / 2 + up * height + d * 0.5f},
        {t0, t0 + down * 0.1f},
        {t0, t0 + up * 0.1f},
        {(t0 + t1) / 2 + up * 0.2f + back * 0.05f,
         (t0 + t1) / 2 + up * 0.2f + back * 0.05f + (t1 - t0).Normalized() * 0.1f},
        {t1, t1 + down * 0.1f},
    };
    for (size_t k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        ExpectNear(spline->Nodes()[k].position, expected[k][0]);
        ExpectNear(spline->Nodes()[k].direction, expected[k][1]);
    }
}

TEST_F(Laces, FlightPeakHeightIsTheDistanceWithinItsBounds) {
    // With no loop height to subtract, the leap vector is simply the line between the two eyelets,
    // and its length can be compared directly.
    s.lam->laceMiddlePointHeight = 0;
    s.lam->laceMovingOffset = 0;
    s.lam->laceMovingHeight_Min = 0.5f;
    s.lam->laceMovingHeight_Max = 1.5f;
    Shoes* from = s.MakeShoe(4, Vec3{0, 0, 0});
    auto* spline = s.Obj("flight")->Add<Spline>();
    // Target shoe offsets along x and the expected peak height above the midpoint.
    const std::pair<float, float> cases[] = {{0.3f, 0.5f}, {1.0f, -1}, {4.0f, 1.5f}};
    // The -1 marks the case between the bounds, where the eyelet distance itself is expected. The
    // offset 0.3 is raised to the minimum 0.5 and the offset 4 is cut to the maximum 1.5.
    for (const auto& [dx, expectedHeight] : cases) {
        Shoes* to = s.MakeShoe(4, Vec3{dx, 0, 0});
        s.lam->SetASplineToConnectSlots(spline, from->slots[0], to->slots[0]);
        const Vec3 f1 = Eyelet(from->slots[0], 1), t0 = Eyelet(to->slots[0], 0);
        const float height = expectedHeight < 0 ? (t0 - f1).Length() : expectedHeight;
        SCOPED_TRACE(dx);
        ExpectNear(spline->Nodes()[4].position, (f1 + t0) / 2 + Vec3{0, height, 0});
    }
}

TEST_F(Laces, FlightPeakLeansSidewaysAtRightAnglesWithinTheOffset) {
    s.lam->laceMiddlePointHeight = 0.2f;
    s.lam->laceMovingOffset = 0.3f;
    s.lam->laceMovingHeight_Min = 0.4f;
    s.lam->laceMovingHeight_Max = 1.2f;
    Shoes* from = s.MakeShoe(4, Vec3{0, 0, 0});
    Shoes* to = s.MakeShoe(4, Vec3{1.5f, 0, 0.7f});
    auto* spline = s.Obj("flight")->Add<Spline>();
    const Vec3 f1 = Eyelet(from->slots[0], 1), t0 = Eyelet(to->slots[0], 0);
    const Vec3 d = t0 - f1 - Vec3{0, 0.2f, 0};
    // The leap turned a quarter about the vertical: d.x * d.z - d.z * d.x = 0. It keeps the leap's
    // horizontal length, so the lean is a fraction of that length and not a fixed distance.
    const Vec3 side{d.z, 0, -d.x};
    bool leaned = false;
    // The lean varies between calls, so the bound is checked over many curves, and one visible
    // lean is enough to show that the offset is used.
    for (int k = 0; k < 20; ++k) {
        s.lam->SetASplineToConnectSlots(spline, from->slots[0], to->slots[0]);
        const Vec3 peak = spline->Nodes()[4].position;
        const Vec3 lean = peak - ((f1 + t0) / 2 + Vec3{0, std::min(std::max(d.Length(), 0.4f), 1.2f), 0});
        // lean = side * r with |r| <= 0.3
        const float r = engine::Dot(lean, side) / side.SqrLength();
        // r is the lean's share along side. Rebuilding the lean from it proves that no part points
        // upwards or along the leap.
        ExpectNear(lean, side * r);
        EXPECT_LE(std::abs(r), 0.3f + 1e-5f);
        leaned = leaned || std::abs(r) > 0.01f;
    }
    EXPECT_TRUE(leaned);
}

TEST_F(Laces, FlightTimingExample) {
    // Arguments are resting length, curve length, speed, longest travel time and stretch factor.
    // The travel is (5 - 1) / 10 = 0.4 before the cap.
    const auto t = Lace::Timing(1, 5, 10, 0.3f, 1.5f);
    EXPECT_FLOAT_EQ(t.maxStretch, 1.5f);
    EXPECT_FLOAT_EQ(t.duration1, 0.3f);  // 0.4 capped
    EXPECT_FLOAT_EQ(t.duration2, 0.068f);
    // A factor below 1 makes the stretch limit 2 * 0.5 = 1, shorter than the lace. In the first
    // case the lace, also 1, was the lesser, hence the same settling time.
    const auto slow = Lace::Timing(2, 3, 10, 0.3f, 0.5f);
    EXPECT_FLOAT_EQ(slow.duration1, 0.1f);
    EXPECT_FLOAT_EQ(slow.duration2, 0.068f);  // the lesser of the stretch and the lace, over the speed
}

TEST_F(Laces, FlightRunsAlongTheCurveAndLandsOnTheNewSlot) {
    // FlightFrames assumes a delay of 0.
    s.lam->movingDuration = 0;
    s.lam->laceMovingSpeed = 8;
    s.lam->laceMovingMaxDuration = 0.5f;
    s.lam->jumpingMaxStretch = 1.5f;
    Shoes* from = s.MakeShoe(4, "A", Vec3{0, 0, 0});
    Shoes* to = s.MakeShoe(4, Vec3{1.2f, 0, 0.4f});
    Lace* lace = from->laces[0];
    const float a = lace->spline->Length();
    lace->target = to->slots[2];
    lace->MoveToTargetSlot();
    // The count and the parent change within the call itself, before a frame has passed, while the
    // slot changes only when the delay ends.
    EXPECT_EQ(LaceManager::movingLaceCount, 1);
    EXPECT_EQ(lace->gameObject->Parent(), to->slots[2]->gameObject);

    s.Step();  // the delay ends: the flight curve is shaped
    const float l = lace->movingSpline->Length();
    EXPECT_EQ(lace->slot, to->slots[2]);
    const int frames = FlightFrames(a, l);
    const float maxStretch = a * 1.5f;
    float lastHead = 0;
    int ended = -1;
    // Starts at 2 because one frame has been stepped already. The limit stops a flight that fails
    // to land: ended then stays -1 and the check after the loop fails.
    for (int f = 2; f <= frames + 2 && ended < 0; ++f) {
        s.Step();
        if (LaceManager::movingLaceCount == 0) {
            ended = f;
            break;
        }
        const auto* b = lace->bender;
        EXPECT_EQ(b->spline, lace->movingSpline);
        EXPECT_GE(b->intervalStart, 0);
        EXPECT_LE(b->intervalEnd, l);
        EXPECT_LE(b->intervalEnd - b->intervalStart, maxStretch + 1e-4f);
        EXPECT_GE(b->intervalEnd, lastHead);  // the front end only runs forward
        lastHead = b->intervalEnd;
    }
    EXPECT_EQ(ended, frames);
    // On landing the bender goes back from the flight curve to the lace's own loop, over its full
    // length.
    EXPECT_EQ(lace->bender->spline, lace->spline);
    EXPECT_FLOAT_EQ(lace->bender->intervalEnd, lace->spline->Length());
    ExpectNear(lace->spline->Nodes()[0].position, Eyelet(to->slots[2], 0));
    EXPECT_EQ(lace->flightsInProgress, 0);
}

// One flight from a shoe to another as it is drawn, frame by frame.
struct SeenFlight {
    int landedFrame = -1;        // the frame the flight ends
    float highest = -1e9f;       // the drawn lace's highest point
    Vec3 firstFront, lastBack;   // the front end in the first frame, the back end in the last
    std::vector<float> lengths;  // the length the lace is drawn along, each frame
};

SeenFlight FlyOnce(ShoeScene& s, bool calm) {
    s.engine.prefs->SetInt("ReduceMotion", calm ? 1 : -1);
    engine::Rng().Seed(42);  // the same sideways lean both times
    Shoes* from = s.MakeShoe(4, "A", Vec3{0, 0, 0});
    Shoes* to = s.MakeShoe(4, Vec3{2.5f, 0, 0.8f});
    Lace* lace = from->laces[0];
    lace->target = to->slots[1];
    lace->MoveToTargetSlot();
    SeenFlight f;
    for (int frame = 1; frame < 200 && f.landedFrame < 0; ++frame) {
        s.Step();
        if (LaceManager::movingLaceCount == 0) f.landedFrame = frame;
        const engine::Bender* b = lace->bender;
        if (b->spline != lace->movingSpline) continue;
        if (f.lengths.empty()) f.firstFront = b->spline->WorldPointAtDistance(b->intervalEnd);
        f.lastBack = b->spline->WorldPointAtDistance(b->intervalStart);
        f.lengths.push_back(b->intervalEnd - b->intervalStart);
        for (int k = 0; k <= 40; ++k) {
            const float d = b->intervalStart + (b->intervalEnd - b->intervalStart) * static_cast<float>(k) / 40;
            f.highest = std::max(f.highest, b->spline->WorldPointAtDistance(d).y);
        }
    }
    lace->Reset();
    return f;
}

// With motion kept small a flying lace glides low between the same loops, yet takes exactly the
// frames it takes on the arc: leaving, drawn and landing on the same frames.
TEST_F(Laces, WithMotionKeptSmallAFlightGlidesLowOverTheSameFrames) {
    s.lam->movingDuration = 0.05f;
    s.lam->laceMovingMaxDuration = 1;  // the flight's frames follow its curve's length, uncapped
    const SeenFlight arc = FlyOnce(s, false);
    const SeenFlight glide = FlyOnce(s, true);
    ASSERT_GT(arc.landedFrame, 5);
    EXPECT_EQ(glide.landedFrame, arc.landedFrame);
    EXPECT_EQ(glide.lengths.size(), arc.lengths.size());
    const float eyelets = std::max(arc.firstFront.y, arc.lastBack.y);
    EXPECT_GT(arc.highest - eyelets, 0.45f);
    EXPECT_LT(glide.highest - eyelets, 0.5f * (arc.highest - eyelets));
    EXPECT_GT(glide.highest, eyelets);  // still over the shoes, not through them
    // It sets off from the old loop and comes down into the new one as on the arc.
    ExpectNear(glide.firstFront, arc.firstFront, 1e-3f);
    ExpectNear(glide.lastBack, arc.lastBack, 1e-3f);
    // Never drawn longer than on the arc.
    for (size_t k = 0; k < std::min(arc.lengths.size(), glide.lengths.size()); ++k)
        EXPECT_LE(glide.lengths[k], arc.lengths[k] + 1e-4f) << "frame " << k;
}

TEST_F(Laces, CurveValuesOutsideTheUnitRangeStayWithinTheCurve) {
    s.lam->movingDuration = 0;
    // The values start at -0.5, overshoot to 1.6 and end at 1.4, so unclamped they would put the
    // lace before the curve's start and beyond its end.
    s.lam->jumpingCurve = engine::AnimationCurve({{0, -0.5f, 0, 0}, {0.5f, 1.6f, 0, 0}, {1, 1.4f, 0, 0}});
    Shoes* from = s.MakeShoe(4, "A");
    Shoes* to = s.MakeShoe(4, Vec3{1, 0, 0});
    Lace* lace = from->laces[0];
    const float a = lace->spline->Length();
    lace->target = to->slots[0];
    lace->MoveToTargetSlot();
    s.Step();
    const float l = lace->movingSpline->Length();
    const float dist = l - a;
    while (LaceManager::movingLaceCount > 0) {
        s.Step();
        // On the landing frame the bender is already on the loop, where these limits do not apply.
        if (lace->bender->spline != lace->movingSpline) continue;
        EXPECT_GE(lace->bender->intervalStart, 0);
        EXPECT_LE(lace->bender->intervalStart, std::max(dist, l - a * 1.5f) + 1e-4f);
        // The front end starts one resting length along the curve and must not fall behind that.
        // On a curve shorter than the lace the limit is just before the curve's end.
        EXPECT_GE(lace->bender->intervalEnd, std::min(a, l - 0.0001f) - 1e-4f);
        EXPECT_LE(lace->bender->intervalEnd, l);
    }
}

TEST_F(Laces, OnlyLacesThatChangeSlotFly) {
    Shoes* shoe = s.MakeShoe(4, "AB");
    shoe->laces[0]->MoveToTargetSlot();  // already where it belongs
    EXPECT_EQ(LaceManager::movingLaceCount, 0);
    // No sequence was started either, so nothing can lower the count later.
    EXPECT_EQ(s.engine.scheduler.CountOwnedBy(shoe->laces[0]), 0);

    // Within one shoe, a lace flies like any other.
    shoe->laces[1]->target = shoe->slots[3];
    shoe->laces[1]->MoveToTargetSlot();
    EXPECT_EQ(LaceManager::movingLaceCount, 1);
    s.StepSeconds(1.5f);
    EXPECT_EQ(LaceManager::movingLaceCount, 0);
    EXPECT_EQ(shoe->laces[1]->slot, shoe->slots[3]);
}

TEST_F(Laces, ExchangedLacesBothFly) {
    Shoes* a = s.MakeShoe(4, "ABCD");
    Shoes* b = s.MakeShoe(4, "AEEE", Vec3{1, 0, 0});
    // Shoe a is full, so it gives back D, its last lace of another colour, for the A it receives.
    a->TakeLacesFromOther(b, 0);
    ASSERT_EQ(ShoeScene::Letters(a), "ABCa");
    for (Shoes* shoe : {a, b})
        for (Lace* l : shoe->laces) l->MoveToTargetSlot();
    // Of the eight laces told to move, the other six already stand in their target slots.
    EXPECT_EQ(LaceManager::movingLaceCount, 2);
    std::vector<int> counts;
    while (LaceManager::movingLaceCount > 0 && counts.size() < 200) {
        s.Step();
        counts.push_back(LaceManager::movingLaceCount);
    }
    ASSERT_EQ(counts.back(), 0);
    // Read backwards the counts must rise, so forwards they never go up.
    EXPECT_TRUE(std::is_sorted(counts.rbegin(), counts.rend()));
    // More than five frames with both in the air shows that the flights overlap and do not run one
    // after the other.
    EXPECT_GT(std::count(counts.begin(), counts.end(), 2), 5);
}

// A lace reset while it flies (its shoe reset or hammered) takes its flight off the count, at
// any moment of the flight: otherwise the merge pass and the out-of-space check would wait for
// it for ever.
TEST_F(Laces, ResetDuringAFlightTakesItOffTheCount) {
    s.lam->movingDuration = 0.1f;
    // The delay of 0.1 s is about six frames: 0 and 2 fall within it, the later values after it.
    for (int framesIntoFlight : {0, 2, 8, 14, 20}) {
        Shoes* from = s.MakeShoe(4, "A");
        Shoes* to = s.MakeShoe(4, Vec3{2, 0, 0});
        Lace* lace = from->laces[0];
        lace->target = to->slots[0];
        lace->MoveToTargetSlot();
        s.Step(framesIntoFlight);
        SCOPED_TRACE(framesIntoFlight);
        // A flight already over would leave nothing to test, so a tuning that shortens flights
        // shows up as a failure here.
        if (LaceManager::movingLaceCount == 0) {
            ADD_FAILURE() << "the flight ended before the reset";
            continue;
        }
        lace->Reset();
        EXPECT_EQ(LaceManager::movingLaceCount, 0);
        EXPECT_EQ(lace->flightsInProgress, 0);
        s.Step(60);
        EXPECT_EQ(LaceManager::movingLaceCount, 0);  // the stopped flight never lands
        EXPECT_EQ(lace->gameObject->Parent(), s.lam->laceParent);
    }
}

TEST_F(Laces, ASecondFlightDuringTheDelayCountsOnceMore) {
    s.lam->movingDuration = 0.2f;
    Shoes* shoe = s.MakeShoe(4, "A");
    Lace* lace = shoe->laces[0];
    lace->target = shoe->slots[1];
    lace->MoveToTargetSlot();
    // A second merge pass sends it on before it has left: it still stands in its old slot.
    lace->target = shoe->slots[2];
    // The slot has not changed yet and still differs from the target, so this call starts a second
    // flight beside the first. Each takes its own one off the count.
    lace->MoveToTargetSlot();
    EXPECT_EQ(LaceManager::movingLaceCount, 2);
    EXPECT_EQ(lace->flightsInProgress, 2);
    s.StepSeconds(2);
    EXPECT_EQ(LaceManager::movingLaceCount, 0);
    EXPECT_EQ(lace->flightsInProgress, 0);

    lace->target = shoe->slots[3];
    lace->MoveToTargetSlot();
    lace->target = shoe->slots[0];
    lace->MoveToTargetSlot();
    ASSERT_EQ(LaceManager::movingLaceCount, 2);
    // Both flights must come off at once; taking off just one would leave the count at 1.
    lace->Reset();
    EXPECT_EQ(LaceManager::movingLaceCount, 0);
}

// Sending the laces looks only at shoes whose laces changed or are still on their way: a lace
// still waiting to set off stands in its old slot and is sent again, a shoe untouched since its
// laces came home is passed by, and one whose lace is dealt anew is looked at again.
TEST_F(Laces, SendingLacesLooksAtEveryShoeWithLacesAway) {
    s.Board(3, 1);
    Shoes* giver = s.MakeShoe(4, "BBBA");
    Shoes* taker = s.MakeShoe(4, "A", Vec3{1, 0, 0});
    Shoes* aside = s.MakeShoe(4, "CC", Vec3{2, 0, 0});
    for (int cell = 0; cell < 3; ++cell) {
        Shoes* shoe = std::array{giver, taker, aside}[static_cast<size_t>(cell)];
        shoe->index = cell;
        ShoeManager::activeShoes[static_cast<size_t>(cell)] = shoe;
    }
    taker->TakeAllLaces(0, {taker, giver});
    s.sm->MoveLaces();
    const int sent = LaceManager::movingLaceCount;
    ASSERT_GT(sent, 0);
    s.sm->MoveLaces();  // another pass in the same frame: nothing has set off yet
    EXPECT_EQ(LaceManager::movingLaceCount, 2 * sent);
    s.Step(120);
    ASSERT_EQ(LaceManager::movingLaceCount, 0);
    s.sm->MoveLaces();
    EXPECT_EQ(LaceManager::movingLaceCount, 0);

    // A lace dealt to a shoe at rest into a slot out of its laces' order takes its place at the
    // next sending.
    aside->PutALaceToSlot(3, 2);
    s.sm->MoveLaces();
    EXPECT_EQ(aside->laces.back()->target, aside->slots[2]);
    EXPECT_EQ(LaceManager::movingLaceCount, 1);
}

TEST_F(Laces, NothingWaitsForeverOnLacesOfAHammeredOrResetShoe) {
    for (bool hammer : {true, false}) {
        SCOPED_TRACE(hammer ? "hammered" : "reset");
        // Empties the cells again, so the second round does not see the first round's shoes.
        s.Board(3, 1);
        Shoes* giver = s.MakeShoe(4, "BBBA");
        Shoes* taker = s.MakeShoe(4, "A", Vec3{1, 0, 0});
        // The index must agree with the shoe's place in activeShoes, which the test fills by hand.
        giver->index = 0;
        taker->index = 1;
        ShoeManager::activeShoes[0] = giver;
        ShoeManager::activeShoes[1] = taker;
        ShoeManager::connectingShoes = {giver, taker};
        // The giver's A goes to the taker, while the three Bs stay in their slots and do not fly.
        taker->TakeAllLaces(0, {taker, giver});
        for (Shoes* shoe : {giver, taker}) {
            shoe->SortLaces();
            for (Lace* l : shoe->laces) l->MoveToTargetSlot();
        }
        ASSERT_GT(LaceManager::movingLaceCount, 0);
        auto* waiter = s.Obj("waiter")->Add<Waiter>();
        waiter->StartSequence(waiter->Wait_());
        // Three frames are still within the 0.1 s delay, so the flight is pending when the shoe
        // goes.
        s.Step(3);
        ASSERT_FALSE(waiter->done);

        if (hammer)
            taker->Hammered();
        else
            taker->Reset();
        EXPECT_EQ(LaceManager::movingLaceCount, 0);
        s.Step(2);
        EXPECT_TRUE(waiter->done);
        EXPECT_TRUE(taker->laces.empty());
        // A hammered shoe leaves both its cell and the merge group; a reset one loses its laces
        // but stays in both.
        EXPECT_EQ(ShoeManager::activeShoes[1], hammer ? nullptr : taker);
        const std::vector<Shoes*> group = hammer ? std::vector<Shoes*>{giver} : std::vector<Shoes*>{giver, taker};
        EXPECT_EQ(ShoeManager::connectingShoes, group);
    }
}

}  // namespace
}  // namespace shoes_test

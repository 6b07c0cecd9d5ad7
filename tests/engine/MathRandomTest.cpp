// Random draws from a seed, rounding, rotations and splines.
#include <gtest/gtest.h>

#include "engine/Curve.h"
#include "engine/Engine.h"

namespace {

using namespace engine;

// These tests check the engine's numeric helpers by properties and small worked values: seeded
// draws, rounding to whole numbers, rotations, and lengths along splines and curves. Random is
// tested by running equal seeds side by side, which works only while both make the same calls in
// the same order. The spline tests need a Scene, built on a Scheduler, to create the object that
// holds the Spline; results found by float arithmetic are mostly compared within a tolerance.
TEST(RandomTest, DrawsStayInTheirRangesAndRepeatFromASeed) {
    Random a(42), b(42), c(43);
    bool sawZero = false, sawNinetyNine = false, differs = false;
    for (int i = 0; i < 20000; ++i) {
        const int d = a.Draw100();
        ASSERT_EQ(d, b.Draw100());
        // c draws once a round while a and b draw several times, so only its difference from a
        // matters, not its place in the sequence.
        differs |= d != c.Draw100();
        ASSERT_GE(d, 0);
        ASSERT_LE(d, 99);
        sawZero |= d == 0;
        sawNinetyNine |= d == 99;
        const float v = a.Value();
        ASSERT_EQ(v, b.Value());
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = a.Range(-2.0f, 3.0f);
        ASSERT_EQ(r, b.Range(-2.0f, 3.0f));
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
        const Vec3 p = a.InsideUnitSphere();
        ASSERT_EQ(p, b.InsideUnitSphere());
        ASSERT_LE(p.Length(), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawZero && sawNinetyNine);
    EXPECT_TRUE(differs);
    // Both ends of the float range can come out: 24 bits of 2^24 - 1 steps.
    EXPECT_EQ(static_cast<float>(0u) / 16777215.0f, 0.0f);
    // 16777215 is 2^24 - 1, which a float holds exactly, so the quotient is exactly 1.
    EXPECT_EQ(static_cast<float>(16777215u) / 16777215.0f, 1.0f);
}

TEST(RoundingTest, HalvesGoToTheEvenNeighbour) {
    // Only exact halves look at the neighbour's parity: 1.5 and 2.5 both give 2, while 2.4999 and
    // 2.5001 go to the nearest, 2 and 3.
    const std::pair<double, int> cases[] = {{0.5, 0},     {1.5, 2},    {2.5, 2},    {-0.5, 0},  {-1.5, -2},
                                            {112.5, 112}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7}};
    for (auto [v, want] : cases) EXPECT_EQ(RoundHalfEven(v), want) << v;
    EXPECT_EQ(RoundHalfEven(0.5f), 0);
    EXPECT_EQ(RoundHalfEven(3.5f), 4);
}

TEST(RotationTest, EulerAnglesRoundTripAndTiltTheForwardAxisDown) {
    for (Vec3 e : {Vec3{58, 0, 0}, Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{300, 45, 5}}) {
        const Vec3 back = Quat::Euler(e).EulerAngles();
        // Different angles can describe one rotation, so the two are compared by what they do to a
        // vector, not angle by angle.
        const Quat q1 = Quat::Euler(e), q2 = Quat::Euler(back);
        const Vec3 v{0.3f, -0.7f, 1.1f};
        EXPECT_NEAR(((q1 * v) - (q2 * v)).Length(), 0, 1e-4f);
    }
    const Vec3 f = Quat::Euler({45, 0, 0}) * Vec3::Forward();
    EXPECT_LT(f.y, 0);
    EXPECT_GT(f.z, 0);
}

TEST(SplineTest, LengthAndPointAtDistanceFollowTheCurve) {
    Scheduler sched;
    // Declared after the scheduler it refers to, so it is destroyed first.
    Scene scene(sched);
    auto* sp = scene.Create("s")->Add<Spline>();
    // A straight line as a Bézier: handles on the line.
    sp->AddNode({{0, 0, 0}, {1, 0, 0}});
    sp->AddNode({{4, 0, 0}, {5, 0, 0}});
    EXPECT_NEAR(sp->Length(), 4, 1e-3f);
    EXPECT_NEAR(sp->PointAtDistance(1).x, 1, 1e-2f);
    // Distances outside the curve are held to its ends: -3 gives the first node and 99 the last.
    EXPECT_NEAR(sp->PointAtDistance(-3).x, 0, 1e-6f);
    EXPECT_NEAR(sp->PointAtDistance(99).x, 4, 1e-6f);
    // An arch is longer than its chord, and its middle rises.
    sp->SetDirection(0, {0, 2, 0});
    // The handle is an absolute point on the outgoing side. The curve arrives from its mirror
    // image, (4, 2), so both inner control points have y = 2 and the middle rises to 3/4 of that,
    // 1.5.
    sp->SetDirection(1, {4, -2, 0});
    EXPECT_GT(sp->Length(), 4.5f);
    EXPECT_GT(sp->PointAtDistance(sp->Length() / 2).y, 1.0f);
}

TEST(SplineTest, DistanceAtANodeIsTheLengthUpToIt) {
    Scheduler sched;
    Scene scene(sched);
    auto* sp = scene.Create("s")->Add<Spline>();
    // A spline without nodes answers 0 instead of failing.
    EXPECT_EQ(sp->DistanceAtNode(0), 0);
    // Straight pieces of 1 and 3 along x.
    sp->AddNode({{0, 0, 0}, {0.25f, 0, 0}});
    sp->AddNode({{1, 0, 0}, {1.5f, 0, 0}});
    sp->AddNode({{4, 0, 0}, {4.5f, 0, 0}});
    EXPECT_NEAR(sp->DistanceAtNode(0), 0, 1e-6f);
    EXPECT_NEAR(sp->DistanceAtNode(1), 1, 1e-3f);
    EXPECT_NEAR(sp->DistanceAtNode(2), 4, 1e-3f);
    // An index past the last node gives the whole length.
    EXPECT_EQ(sp->DistanceAtNode(7), sp->Length());
    // Reshaping a piece moves the distances past it.
    sp->SetPosition(1, {2, 0, 0});
    // The handle does not count from its node, so it is set again to lie ahead of the new
    // position, and the first piece stays a straight run from 0 to 2.
    sp->SetDirection(1, {2.5f, 0, 0});
    EXPECT_NEAR(sp->DistanceAtNode(1), 2, 1e-3f);
}

TEST(CurveTest, KeysAreMetAndTheEndsHold) {
    const AnimationCurve c = AnimationCurve::Linear();
    EXPECT_NEAR(c.Evaluate(0.25f), 0.25f, 1e-5f);
    // Before the first key and after the last the curve keeps the end values instead of continuing
    // its slope, which would give -1 and 2 here.
    EXPECT_EQ(c.Evaluate(-1), 0);
    EXPECT_EQ(c.Evaluate(2), 1);
    const AnimationCurve arc = AnimationCurve::Arc();
    EXPECT_NEAR(arc.Evaluate(0.5f), 1, 1e-5f);
    EXPECT_NEAR(arc.Evaluate(1), 0, 1e-5f);
}

}  // namespace

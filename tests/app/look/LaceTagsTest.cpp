// Where a lace's tag hangs: beside the eyelet its lace ends in, the slots taking turns at the two
// sides and, along a side, at an inner and an outer place; in flight at the lace's moving end,
// coming to its place without a jump as the lace settles.
#include <gtest/gtest.h>

#include <cmath>

#include "app/look/LaceTags.h"

namespace {

using engine::Vec3;

constexpr float kEyelet = 0.12f;  // a slot's eyelets lie this far either side of its middle

// A loop from eyelet e0 to eyelet e1, rising between them, appended to a spline.
void AddLoop(engine::Spline& s, Vec3 e0, Vec3 e1) {
    const Vec3 middle = (e0 + e1) * 0.5f + Vec3{0, 0.1f, 0};
    s.AddNode({e0, e0 + Vec3{0, 0.05f, 0}});
    s.AddNode({middle, middle + (e1 - e0).Normalized() * 0.05f});
    s.AddNode({e1, e1 - Vec3{0, 0.05f, 0}});
}

TEST(LaceTags, RestingTagsTakeTurnsAtTheSidesOutsideTheLoopsWithinTheCell) {
    engine::Spline loop;
    AddLoop(loop, {-kEyelet, 0.44f, 0}, {kEyelet, 0.44f, 0});
    engine::Bender b;
    b.SetInterval(&loop, 0, loop.Length());
    Vec3 at[6];
    for (int slot = 0; slot < 6; ++slot) {
        const auto p = app::look::LaceTagPoint(b, slot);
        ASSERT_TRUE(p) << slot;
        at[slot] = *p;
        const float side = slot % 2 == 0 ? -1.0f : 1.0f;
        // Beside its own eyelet, clear of the strap (half its width), within the cell.
        EXPECT_GT(at[slot].x * side, kEyelet + 0.045f) << slot;
        EXPECT_LT(at[slot].x * side + app::look::kLaceTagRadius, 0.5f) << slot;
        EXPECT_NEAR(at[slot].z, 0, 1e-4f) << slot;
    }
    // Neighbours along a side stand apart across it, so that their tags clear each other
    // although their laces lie closer than a tag is wide.
    for (int slot = 0; slot + 2 < 6; ++slot)
        EXPECT_GT(std::fabs(at[slot].x - at[slot + 2].x), 0.1f) << slot << " and " << slot + 2;
    EXPECT_FALSE(app::look::LaceTagPoint(b, -1)) << "a lace in no slot";
}

TEST(LaceTags, InFlightTheTagRidesTheLacesEndAndComesHomeWithoutAJump) {
    // A flight curve: the old loop, then over to the new slot's loop two cells away.
    const Vec3 f0{-kEyelet, 0.44f, 0}, f1{kEyelet, 0.44f, 0}, t0{2 - kEyelet, 0.44f, 0}, t1{2 + kEyelet, 0.44f, 0};
    engine::Spline flight;
    AddLoop(flight, f0, f1);
    flight.AddNode({f1, f1 + Vec3{0, 0.05f, 0}});
    flight.AddNode({(f1 + t0) * 0.5f + Vec3{0, 0.8f, 0}, (f1 + t0) * 0.5f + Vec3{0.5f, 0.8f, 0}});
    flight.AddNode({t0, t0 - Vec3{0, 0.05f, 0}});
    AddLoop(flight, t0, t1);
    engine::Spline home;
    AddLoop(home, t0, t1);
    engine::Bender resting;
    resting.SetInterval(&home, 0, home.Length());

    const float a = home.Length(), l = flight.Length();
    for (const int slot : {2, 3}) {
        const bool atHead = slot % 2 == 1;
        engine::Bender b;
        // Setting off: the tag is at the lace's end, not pushed out (it has not come home).
        b.SetInterval(&flight, 0, a);
        const Vec3 start = *app::look::LaceTagPoint(b, slot);
        const Vec3 end = flight.PointAtDistance(atHead ? a : 0);
        EXPECT_LT((start - end).Length(), 1e-3f) << slot;
        // Settling: the interval's tail runs to the new loop; the tag ends where it rests there.
        Vec3 last = start;
        float largestStep = 0;
        constexpr int kSteps = 200;
        for (int k = 0; k <= kSteps; ++k) {
            const float e = static_cast<float>(k) / kSteps;
            const float head = std::min(l, a + (l - a) * e * 2), tail = std::max(0.0f, (l - a) * (e * 2 - 1));
            b.SetInterval(&flight, tail, head);
            const Vec3 p = *app::look::LaceTagPoint(b, slot);
            largestStep = std::max(largestStep, (p - last).Length());
            last = p;
        }
        const Vec3 rest = *app::look::LaceTagPoint(resting, slot);
        EXPECT_LT((last - rest).Length(), 1e-3f) << slot;
        // Each step moves the lace's end by about l / 100: the tag moves no more than that and
        // its push outward together.
        EXPECT_LT(largestStep, l / 100 + 0.03f) << slot;
    }
}

}  // namespace

// The interface's shapes are quads whose shader measures the distance to the shape from local
// coordinates: a part of a ring gets a quad round that part only, which must still hold every
// pixel the part covers (its edge softness too) and measure from the ring's centre.
#include "engine/backend/gl/Painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::Color;
using engine::Vec2;
using engine::gl::Painter;

TEST(Painter, APartOfARingGetsAQuadRoundThatPartOnly) {
    struct Case {
        const char* what;
        float radius, thickness, a0, a1;
        float mostOfTheSquare;  // the quad's area at most this share of the whole ring's
    };
    const Case cases[] = {
        {"the candy button's gloss (upper left)", 78, 5.5f, -2.6f, -1.2f, 0.3f},
        {"across the half turn (left)", 40, 6, 2.6f, 3.9f, 0.4f},
        {"across angle zero (right)", 40, 6, -0.5f, 0.5f, 0.3f},
        {"a filled slice holds the centre", 30, 0, 0.2f, 1.2f, 0.4f},
        {"more than half a turn", 50, 8, -1, 3.5f, 1},
        {"a thin ring's quarter", 120, 2, 0, 1.5707963f, 0.3f},
    };
    const Vec2 centre{300, 200};
    for (const Case& c : cases) {
        Painter p;
        p.Begin(600, 400);
        p.Circle(centre, c.radius, Color{1, 1, 1, 1}, c.thickness, c.a0, c.a1);
        const auto& v = p.Vertices();
        ASSERT_EQ(v.size(), 4u) << c.what;
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Painter::Vertex& q : v) {
            // The shader's coordinates are measured from the ring's centre at every corner.
            EXPECT_NEAR(q.pos[0] - q.local[0], centre.x, 1e-3f) << c.what;
            EXPECT_NEAR(q.pos[1] - q.local[1], centre.y, 1e-3f) << c.what;
            x0 = std::min(x0, q.pos[0]), x1 = std::max(x1, q.pos[0]);
            y0 = std::min(y0, q.pos[1]), y1 = std::max(y1, q.pos[1]);
        }
        // Every point the part covers, grown by the edge's softness (half a pixel of coverage
        // beyond the exact edge), lies inside the quad.
        const float inner = c.thickness > 0 ? c.radius - c.thickness * 0.5f : 0;
        const float outer = c.radius + c.thickness * 0.5f;
        int outside = 0;
        for (int i = 0; i <= 200; ++i) {
            const float t = static_cast<float>(i) / 200;
            for (float r = std::max(0.0f, inner - 0.5f); r <= outer + 0.5f; r += 0.25f) {
                // Along the arc, and past its ends by half a pixel of arc length.
                const float reach = r > 0 ? 0.5f / r : 0;
                const float a = c.a0 - reach + (c.a1 - c.a0 + 2 * reach) * t;
                const float x = centre.x + std::cos(a) * r, y = centre.y + std::sin(a) * r;
                if (x < x0 || x > x1 || y < y0 || y > y1) ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << c.what << ": points of the part outside its quad";
        const float square = (2 * outer + 3) * (2 * outer + 3);
        EXPECT_LE((x1 - x0) * (y1 - y0), c.mostOfTheSquare * square) << c.what;
    }
}

TEST(Painter, AShadowLeavesOutWhatIsCoveredAndNothingElse) {
    // The shadow of 100 x 60 at (50, 40) with a blur of 9: its quad is 120 x 80 from (40, 30).
    const engine::Rect shadow{50, 40, 100, 60};
    const Vec2 centre{100, 70};
    struct Case {
        const char* what;
        engine::Rect covered;
        int quads;
        float holeArea;  // of the covered rectangle inside the quad
    };
    const Case cases[] = {
        {"nothing covered", {}, 1, 0},
        {"the middle covered", {60, 50, 80, 40}, 4, 80 * 40},
        {"covered past the top edge", {60, 0, 80, 60}, 3, 80 * 30},
        {"covered beside the quad", {200, 50, 20, 20}, 1, 0},
        {"all of it covered", {0, 0, 300, 300}, 0, 120 * 80},
    };
    for (const Case& c : cases) {
        Painter p;
        p.Begin(400, 300);
        p.Shadow(shadow, 8, 9, Color{0, 0, 0, 0.3f}, c.covered);
        const auto& v = p.Vertices();
        ASSERT_EQ(v.size(), static_cast<size_t>(c.quads) * 4) << c.what;
        float area = 0;
        for (size_t q = 0; q < v.size(); q += 4) {
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (size_t k = q; k < q + 4; ++k) {
                // Every part measures from the shadow's own centre, so the bands join seamlessly.
                EXPECT_NEAR(v[k].pos[0] - v[k].local[0], centre.x, 1e-3f) << c.what;
                EXPECT_NEAR(v[k].pos[1] - v[k].local[1], centre.y, 1e-3f) << c.what;
                x0 = std::min(x0, v[k].pos[0]), x1 = std::max(x1, v[k].pos[0]);
                y0 = std::min(y0, v[k].pos[1]), y1 = std::max(y1, v[k].pos[1]);
            }
            area += (x1 - x0) * (y1 - y0);
            // No part reaches into the covered rectangle.
            const float ox = std::min(x1, c.covered.x + c.covered.w) - std::max(x0, c.covered.x);
            const float oy = std::min(y1, c.covered.y + c.covered.h) - std::max(y0, c.covered.y);
            EXPECT_FALSE(c.covered.w > 0 && ox > 1e-3f && oy > 1e-3f) << c.what;
        }
        // The parts tile the quad round the hole: nothing of the shadow that shows is lost.
        EXPECT_NEAR(area, 120 * 80 - c.holeArea, 1e-2f) << c.what;
    }
}

}  // namespace

// The board grid: cell centres from board indices and board indices from world points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/board/LevelManager.h"

namespace {

using engine::Vec3;
using game::LevelManager;

struct CentreCase {
    int index, w, h;
    float unitX, unitY;
    Vec3 expected;
};

TEST(LevelManagerGrid, CellCentres) {
    const CentreCase cases[] = {
        {0, 3, 2, 1, 1, {-1, 0, -0.5f}}, {4, 3, 2, 1, 1, {0, 0, 0.5f}},     {5, 3, 2, 1, 1, {1, 0, 0.5f}},
        {0, 1, 1, 2, 3, {0, 0, 0}},      {3, 4, 4, 1, 1, {1.5f, 0, -1.5f}}, {15, 4, 4, 2, 0.5f, {3, 0, 0.75f}},
        {1, 2, 1, 1, 1, {0.5f, 0, 0}},  // even width: no centre on x = 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " in " << c.w << "x" << c.h);
        const Vec3 p = LevelManager::GetWorldPositionFromPixelIndex(c.index, c.w, c.h, c.unitX, c.unitY);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_FLOAT_EQ(p.z, c.expected.z);
    }
}

struct IndexCase {
    Vec3 pos;
    int w, h;
    float unitX, unitY;
    int expected;
};

TEST(LevelManagerGrid, IndexOfWorldPoint) {
    const float inf = std::numeric_limits<float>::infinity();
    const IndexCase cases[] = {
        {{0, 7, 0}, 2, 1, 1, 1, 0},         // on the border (cx = 0.5): the even column; y ignored
        {{0.5f, 0, 0}, 2, 1, 1, 1, 1},      // cx = 1
        {{-0.5f, 0, 0}, 2, 1, 1, 1, 0},     // cx = 0
        {{-1.01f, 0, 0}, 2, 1, 1, 1, -1},   // left of the grid
        {{1.5f, 0, -1.5f}, 4, 4, 1, 1, 3},  // column 3, row 0
        {{0, 0, 2.1f}, 4, 4, 1, 1, -1},     // row 4 does not exist
        {{0.9f, 0, 1.4f}, 1, 1, 2, 3, 0},  {{1.1f, 0, 0}, 1, 1, 2, 3, -1},
        {{1.0f, 0, 0}, 3, 1, 1, 1, 2},    // border between columns 1 and 2: column 2 (even)
        {{-1.5f, 0, 0}, 3, 1, 1, 1, 0},   // the grid's left edge (cx = -0.5) goes to the even column 0
        {{1.0f, 0, 0}, 2, 1, 1, 1, -1},   // the right edge of an even width (cx = 1.5) goes to column 2
        {{1e30f, 0, 0}, 3, 3, 1, 1, -1},  // far away never overflows the rounding
        {{inf, 0, 0}, 3, 3, 1, 1, -1},     {{0, 0, 0}, 3, 3, 0, 1, -1},  // a zero cell size gives no cell
        {{0, 0, 0}, 0, 0, 1, 1, -1},                                     // no grid at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "point (" << c.pos.x << ", " << c.pos.z << ") in " << c.w << "x" << c.h);
        EXPECT_EQ(LevelManager::GetIndexFromWorldPosition(c.pos, c.w, c.h, c.unitX, c.unitY), c.expected);
    }
}

TEST(LevelManagerGrid, CentreOfEveryCellMapsBackToItsIndex) {
    const struct {
        int w, h;
        float ux, uy;
    } grids[] = {{1, 1, 1, 1}, {3, 2, 1, 1}, {4, 4, 1.3f, 0.7f}, {7, 9, 1.1f, 1.1f}, {8, 5, 2, 3}};
    for (const auto& g : grids) {
        for (int i = 0; i < g.w * g.h; ++i) {
            const Vec3 p = LevelManager::GetWorldPositionFromPixelIndex(i, g.w, g.h, g.ux, g.uy);
            EXPECT_EQ(LevelManager::GetIndexFromWorldPosition(p, g.w, g.h, g.ux, g.uy), i)
                << "cell " << i << " of " << g.w << "x" << g.h;
        }
    }
}

}  // namespace

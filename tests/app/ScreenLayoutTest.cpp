// The board fills the phone: on every level of the set (every image scene.json lists) and every
// supported screen shape, the board, the boxes and the dock are laid out large and close, clear of
// the interface.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "app/Driver.h"
#include "game/shoes/Shoes.h"
#include "tests/app/ScreenMeasure.h"

namespace {

using screen::Box;
using screen::Shape;

// A level started on a screen, its board dealt and the black screen gone.
struct Played {
    std::unique_ptr<app::Driver> d;
    Played(const Shape& s, int level) {
        app::Driver::Options o;
        o.game.screenWidth = s.width;
        o.game.screenHeight = s.height;
        o.prefs["CurrentLevel"] = level;
        d = std::make_unique<app::Driver>(o);
        d->StepSeconds(2.0f);
    }
};

int LevelCount() {
    Played p(screen::kPhone390, 1);
    return static_cast<int>(game::Managers::levelManager->maps.size());
}

// Where a board falls short of 85 % of the width, its whole stack (boxes, board, dock) must fill
// the height between the top bar and the booster bar: the board is as large as that screen
// allows. The figures go to the test's output.
TEST(ScreenLayout, OnTallScreensTheBoardFillsTheWidthOrTheStackFillsTheHeight) {
    const int levels = LevelCount();
    ASSERT_GT(levels, 0);
    for (const Shape& s : screen::kShapes) {
        if (!screen::Tall(s)) continue;
        float lowest = 1;
        int lowestLevel = 0, belowTarget = 0;
        float smallestTile = 1e9f;
        for (int level = 1; level <= levels; ++level) {
            SCOPED_TRACE(std::string(s.name) + " level " + std::to_string(level));
            Played p(s, level);
            const auto& e = p.d->Engine();
            const screen::Rows rows = screen::MeasureRows(e, s);
            const Box world = screen::WorldOnScreen(e), room = screen::FreeRoom(s);
            EXPECT_GE(world.x0, room.x0 - 1);
            EXPECT_LE(world.x1, room.x1 + 1);
            EXPECT_GE(world.y0, room.y0 - 1) << "the boxes reach into the top bar";
            EXPECT_LE(world.y1, room.y1 + 1) << "the dock reaches into the booster bar";
            if (rows.widestShare < 0.85f) {
                ++belowTarget;
                EXPECT_GE(world.Height(), room.Height() * 0.98f)
                    << "the board spans " << rows.widestShare << " of the width with height to spare";
            }
            if (rows.widestShare < lowest) lowest = rows.widestShare, lowestLevel = level;
            if (rows.columns <= 6) smallestTile = std::min(smallestTile, rows.smallestTile);
            // A tile on the 390-pixel phone is a finger's size on every board of up to 6 columns.
            if (s.width == screen::kPhone390.width && s.height == screen::kPhone390.height && rows.columns <= 6) {
                EXPECT_GE(rows.smallestTile, 44.0f) << "CSS px";
            }
        }
        std::printf(
            "[ layout   ] %s: widest row %.1f %% of the width at least (level %d), below 85 %% on %d of %d "
            "levels; tiles of boards up to 6 columns %.1f CSS px at least\n",
            s.name, lowest * 100, lowestLevel, belowTarget, levels, smallestTile);
    }
}

// The boxes stand just beyond the board's far edge and the dock just before its near edge: less
// than half a tile of screen between them.
TEST(ScreenLayout, TheBoxesAndTheDockSitCloseToTheBoard) {
    for (const Shape& s : screen::kShapes) {
        if (!screen::Tall(s)) continue;
        for (const int level : {1, 2, 5, 19}) {
            SCOPED_TRACE(std::string(s.name) + " level " + std::to_string(level));
            Played p(s, level);
            const auto& e = p.d->Engine();
            const app::BoardExtent b = screen::ExtentNow();
            const app::WorldLayout l = screen::LayoutNow();
            const float tile = screen::MeasureRows(e, s).smallestTile * s.pixelRatio;
            const float boardTop = e.WorldToScreenPoint({0, -0.09f, b.z1 + 0.2f}).y;
            const float boardBottom = e.WorldToScreenPoint({0, -0.51f, b.z0 - 0.2f}).y;
            for (const engine::Vec3& shelf : l.shelves) {
                const float boxBottom = e.WorldToScreenPoint(shelf + engine::Vec3{0, 0, -0.53f}).y;
                EXPECT_LT(boardTop - boxBottom, tile * 0.5f) << "a box stands far from the board";
                EXPECT_GT(boardTop - boxBottom, -tile * 0.5f) << "a box stands on the board";
            }
            for (const engine::Vec3& slot : l.dock) {
                const float standTop = e.WorldToScreenPoint(slot + engine::Vec3{0, 0, 0.54f}).y;
                EXPECT_LT(standTop - boardBottom, tile * 0.5f) << "the dock stands far from the board";
            }
        }
    }
}

// Turned on its side, or in a desktop window of that shape, the boxes stand left of the board
// and the dock right of it, everything clear of the top bar and the side columns, and tiles keep
// a finger's size.
TEST(ScreenLayout, OnWideScreensTheBoardKeepsItsTileSize) {
    const int levels = LevelCount();
    for (const Shape& s : screen::kShapes) {
        if (!app::SideBySide(static_cast<float>(s.width), static_cast<float>(s.height))) continue;
        float smallestTile = 1e9f;
        for (int level = 1; level <= levels; ++level) {
            SCOPED_TRACE(std::string(s.name) + " level " + std::to_string(level));
            Played p(s, level);
            const auto& e = p.d->Engine();
            const Box world = screen::WorldOnScreen(e), room = screen::FreeRoom(s);
            EXPECT_GE(world.x0, room.x0 - 1);
            EXPECT_LE(world.x1, room.x1 + 1);
            EXPECT_GE(world.y0, room.y0 - 1);
            EXPECT_LE(world.y1, room.y1 + 1);
            const app::WorldLayout l = screen::LayoutNow();
            EXPECT_LT(l.shelves[0].x, screen::ExtentNow().x0) << "the boxes stand left of the board";
            EXPECT_GT(l.dock[0].x, screen::ExtentNow().x1) << "the dock stands right of the board";
            const screen::Rows rows = screen::MeasureRows(e, s);
            if (rows.columns <= 6) {
                EXPECT_GE(rows.smallestTile, 44.0f) << "CSS px";
                smallestTile = std::min(smallestTile, rows.smallestTile);
            }
        }
        std::printf("[ layout   ] %s: tiles of boards up to 6 columns %.1f CSS px at least\n", s.name, smallestTile);
    }
}

// A window resized mid-level keeps the board in view: the camera follows at once, and a turn from
// tall to wide moves the boxes and the dock beside the board, the shoes waiting in the dock with
// them.
TEST(ScreenLayout, AResizedWindowIsLaidOutAgainMidLevel) {
    Played p(screen::kPhone390, 5);
    auto& e = p.d->Engine();
    p.d->StepSeconds(2.0f);
    const game::Shoes* waiting = nullptr;
    for (const game::Shoes* s : game::ShoeManager::dockShoes)
        if (s) waiting = s;
    ASSERT_NE(waiting, nullptr);
    e.screenWidth = 1600;
    e.screenHeight = 900;
    p.d->Step(2);
    const Shape desk{"1600x900", 1600, 900, 1};
    const Box world = screen::WorldOnScreen(e), room = screen::FreeRoom(desk);
    EXPECT_GE(world.x0, room.x0 - 1);
    EXPECT_LE(world.x1, room.x1 + 1);
    EXPECT_GE(world.y0, room.y0 - 1);
    EXPECT_LE(world.y1, room.y1 + 1);
    const auto* sm = game::Managers::shoeManager;
    EXPECT_LT(engine::Distance(waiting->gameObject->Position(),
                               sm->shoesDockSlots[static_cast<size_t>(waiting->dockIndex)]->Position()),
              0.05f)
        << "the waiting shoe stays on its stand";
    // A drag from the dock onto the board still lands where the finger lets go.
    const int before = game::ShoeManager::landedShoeCount;
    int free = -1;
    for (int i = 0; i < game::LevelManager::width * game::LevelManager::height && free < 0; ++i)
        if (!game::ShoeManager::activeShoes[static_cast<size_t>(i)] && !game::LevelManager::IsMapHole(i)) free = i;
    ASSERT_GE(free, 0);
    EXPECT_TRUE(p.d->DragDockToCell(waiting->dockIndex, free));
    p.d->StepSeconds(1);
    EXPECT_EQ(game::ShoeManager::landedShoeCount, before + 1);
    EXPECT_NE(game::ShoeManager::activeShoes[static_cast<size_t>(free)], nullptr);
}

}  // namespace

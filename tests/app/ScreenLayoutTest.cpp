// The board fills the phone: on every level of the set (every image scene.json lists) and every
// supported screen shape, the board, the boxes and the dock are laid out large and close, clear of
// the interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "app/Driver.h"
#include "game/shoes/Lace.h"
#include "game/shoes/Shoes.h"
#include "game/shoes/Slot.h"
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

// A dock stand's radius in world units, at the dock's full size.
constexpr float kStandRadius = 0.54f;

// On every level and every phone shape from 9:16 to 9:21 the board's widest row spans 85 % of
// the width, everything clear of the interface; where the boxes and the dock stand smaller for
// it, a dock stand is still a finger's size. The figures go to the test's output.
TEST(ScreenLayout, OnTallScreensTheBoardsWidestRowSpansMostOfTheWidth) {
    const int levels = LevelCount();
    ASSERT_GT(levels, 0);
    for (const Shape& s : screen::kShapes) {
        if (!screen::Tall(s)) continue;
        float lowest = 1, smallestTile = 1e9f, smallestStand = 1e9f, smallestScale = 1;
        int lowestLevel = 0;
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
            EXPECT_GE(rows.widestShare, 0.85f) << game::LevelManager::width << "x" << game::LevelManager::height;
            const app::WorldLayout l = screen::LayoutNow();
            const float stand = (e.WorldToScreenPoint(l.dock[1] + engine::Vec3{kStandRadius * l.pieceScale, 0, 0}).x -
                                 e.WorldToScreenPoint(l.dock[1] - engine::Vec3{kStandRadius * l.pieceScale, 0, 0}).x) /
                                s.pixelRatio;
            EXPECT_GE(stand, 44.0f) << "a dock stand, CSS px";
            smallestStand = std::min(smallestStand, stand);
            smallestScale = std::min(smallestScale, l.pieceScale);
            if (rows.widestShare < lowest) lowest = rows.widestShare, lowestLevel = level;
            if (rows.columns <= 6) smallestTile = std::min(smallestTile, rows.smallestTile);
            // A tile on the 390-pixel phone is a finger's size on every board of up to 6 columns.
            if (s.width == screen::kPhone390.width && s.height == screen::kPhone390.height && rows.columns <= 6) {
                EXPECT_GE(rows.smallestTile, 44.0f) << "CSS px";
            }
        }
        std::printf(
            "[ layout   ] %s: widest row %.1f %% of the width at least (level %d); tiles of boards up to 6 "
            "columns %.1f CSS px at least; boxes and dock at %.2f of a cell's size at least, a dock stand %.1f CSS "
            "px across at least\n",
            s.name, lowest * 100, lowestLevel, smallestTile, smallestScale, smallestStand);
    }
}

// On a small board the dock's shoes stand smaller than the board's: a shoe carried from the
// dock grows to the board's size as it crosses the board's near edge and lands at it, its laces
// in its eyelets all the way.
TEST(ScreenLayout, ADockShoeGrowsToTheBoardsSizeWithItsLaces) {
    int level = 0;
    for (int l = 1; l <= LevelCount() && !level; ++l) {
        Played p(screen::kPhone390, l);
        if (screen::LayoutNow().pieceScale < 0.9f) level = l;
    }
    ASSERT_GT(level, 0) << "no level of the set has a small dock";
    Played p(screen::kPhone390, level);
    const float k = screen::LayoutNow().pieceScale;
    const auto lacesInEyelets = [](const game::Shoes& shoe) {
        ASSERT_FALSE(shoe.laces.empty());
        for (const game::Lace* lace : shoe.laces) {
            const engine::Spline* spline = lace->spline;
            ASSERT_NE(spline, nullptr);
            const engine::Vec3 start =
                spline->gameObject->LocalToWorld().MultiplyPoint(spline->Nodes().front().position);
            EXPECT_LT(engine::Distance(start, lace->slot->eyelets[0]->Position()), 0.01f)
                << "a lace has left its eyelet";
        }
    };
    const game::Shoes* shoe = nullptr;
    for (const game::Shoes* s : game::ShoeManager::dockShoes)
        if (s) shoe = s;
    ASSERT_NE(shoe, nullptr);
    EXPECT_NEAR(shoe->gameObject->LossyScale().x, k, 1e-3f) << "a waiting shoe stands at the dock's size";
    lacesInEyelets(*shoe);

    const auto forSale = [](int cell) {
        for (const game::BoardTile& t : game::LevelManager::activeTileForSales)
            if (t.cell == cell) return true;
        return false;
    };
    int free = -1;
    for (int i = 0; i < game::LevelManager::width * game::LevelManager::height && free < 0; ++i)
        if (!game::ShoeManager::activeShoes[static_cast<size_t>(i)] && !game::LevelManager::IsMapHole(i) && !forSale(i))
            free = i;
    ASSERT_GE(free, 0);
    // Carried from its stand toward the cell, it grows steadily to the board's size.
    const engine::Vec2 from = p.d->DockPoint(shoe->dockIndex), to = p.d->CellPoint(free);
    p.d->Press(from);
    float last = k;
    for (int step = 1; step <= 20; ++step) {
        p.d->Move(from + (to - from) * (static_cast<float>(step) / 20));
        const float now = shoe->gameObject->LossyScale().x;
        EXPECT_GE(now, last - 1e-4f) << "the carried shoe shrinks on its way to the board";
        last = now;
    }
    EXPECT_NEAR(last, 1, 1e-3f) << "over the board the carried shoe has the board's size";
    p.d->Release(p.d->PointerPos());
    p.d->StepSeconds(1.5f);
    bool landed = false;
    for (const game::Shoes* s : game::ShoeManager::activeShoes) landed = landed || s == shoe;
    ASSERT_TRUE(landed) << "the carried shoe did not land";
    EXPECT_NEAR(shoe->gameObject->LossyScale().x, 1, 1e-4f);
    if (!shoe->laces.empty()) lacesInEyelets(*shoe);

    // The window turned into a tablet's shape mid-level: the dock stands at full size again, and
    // so does every shoe on it, laces and all.
    p.d->Engine().screenWidth = 1536;
    p.d->Engine().screenHeight = 2048;
    p.d->Step(2);
    ASSERT_EQ(screen::LayoutNow().pieceScale, 1.0f);
    int seen = 0;
    for (const game::Shoes* s : game::ShoeManager::dockShoes)
        if (s) {
            EXPECT_NEAR(s->gameObject->LossyScale().x, 1, 1e-4f) << "a dock shoe kept the smaller dock's size";
            lacesInEyelets(*s);
            ++seen;
        }
    EXPECT_GT(seen, 0);
}

// The platform lies under every used cell and reaches no further along a row than its first and
// last used cell, so a board with holes in its corners stands on a notched platform.
TEST(ScreenLayout, ThePlatformFollowsTheBoardsRows) {
    const int levels = LevelCount();
    int notched = 0;
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Played p(screen::kPhone390, level);
        const int w = game::LevelManager::width, h = game::LevelManager::height;
        const auto* lm = game::Managers::levelManager;
        const app::BoardExtent b = screen::ExtentNow();
        ASSERT_FALSE(b.platform.empty());
        notched += b.platform.size() > 1;
        for (int r = 0; r < h; ++r) {
            int first = w, last = -1;
            for (int c = 0; c < w; ++c)
                if (!game::LevelManager::IsMapHole(r * w + c)) first = std::min(first, c), last = c;
            for (int c = 0; c < w; ++c) {
                const engine::Vec3 m = lm->CellCenter(r * w + c);
                bool under = false;
                for (const app::CellSpan& s : b.platform)
                    under = under || (m.x > s.x0 && m.x < s.x1 && m.z > s.z0 && m.z < s.z1);
                EXPECT_EQ(under, c >= first && c <= last) << "cell " << c << ", " << r;
            }
        }
    }
    EXPECT_GT(notched, 0) << "the set has boards with holes in their corners";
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
            const float rim = app::PlatformRim(b);
            const float boardTop = e.WorldToScreenPoint({0, -0.09f, b.z1 + rim}).y;
            const float boardBottom = e.WorldToScreenPoint({0, -0.51f, b.z0 - rim}).y;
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

// The shoes waiting in the dock are seen from above enough to count their eyelets on every
// shape: the camera looks at each of them at most 40 degrees off its upright. On a wide screen the
// dock stands at the board's side, where a camera at the board's tilt would see the shoes from
// their side. How far apart the eyelets come on screen goes to the output: it follows the dock
// shoe's size, which follows the board's (a seven-column board or six slots bring them under 6
// CSS px on a phone), more than the angle it is seen at.
TEST(ScreenLayout, TheDockShoesShowTheirEyelets) {
    for (const Shape& s : screen::kShapes) {
        float steepest = 0, closest = 1e9f;
        for (const int level : {1, 5, 19, 40}) {
            SCOPED_TRACE(std::string(s.name) + " level " + std::to_string(level));
            Played p(s, level);
            const auto& e = p.d->Engine();
            ASSERT_NE(e.mainCamera, nullptr);
            const engine::Vec3 eye = e.mainCamera->gameObject->Position();
            int seen = 0;
            for (const game::Shoes* shoe : game::ShoeManager::dockShoes) {
                if (!shoe) continue;
                ++seen;
                const engine::Vec3 at = shoe->gameObject->Position();
                const engine::Vec3 up =
                    shoe->gameObject->LocalToWorld().MultiplyVector(engine::Vec3::Up()).Normalized();
                const float off =
                    std::acos(std::clamp(engine::Dot(up, (eye - at).Normalized()), -1.0f, 1.0f)) * 180.0f / 3.14159265f;
                EXPECT_LE(off, 40.0f) << "a dock shoe is seen from its side, degrees off its upright";
                steepest = std::max(steepest, off);
                std::vector<engine::Vec3> eyelets;
                for (const game::Slot* slot : shoe->slots)
                    for (const engine::GameObject* eyelet : slot->eyelets)
                        eyelets.push_back(e.WorldToScreenPoint(eyelet->Position()));
                ASSERT_GE(eyelets.size(), 2u);
                for (size_t i = 0; i < eyelets.size(); ++i)
                    for (size_t j = i + 1; j < eyelets.size(); ++j) {
                        const float apart =
                            std::hypot(eyelets[i].x - eyelets[j].x, eyelets[i].y - eyelets[j].y) / s.pixelRatio;
                        closest = std::min(closest, apart);
                    }
            }
            EXPECT_GT(seen, 0);
        }
        std::printf(
            "[ layout   ] %s: dock shoes seen %.1f degrees off their upright at most, eyelets %.1f CSS px "
            "apart at least\n",
            s.name, steepest, closest);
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

// What a player sees of the world on a screen, measured through the game's own camera: the
// board's rows and tiles, and the rectangles the board, the boxes and the dock cover. Shared by
// the layout tests and the screenshot checks.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "app/ScreenFit.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"

namespace screen {

// A phone or a window: its pixels and how many of them make a CSS pixel.
struct Shape {
    const char* name;
    int width, height;
    float pixelRatio;
};

// The screens the game is laid out for: tall phones from 9:16 to 9:21, the 390 x 844 phone
// turned on its side, a desktop window, a tablet.
inline constexpr Shape kPhone390{"390x844@3", 1170, 2532, 3};
inline constexpr Shape kShapes[] = {kPhone390,
                                    {"1080x1920", 1080, 1920, 3},
                                    {"720x1280@2", 720, 1280, 2},
                                    {"9:21 1080x2520", 1080, 2520, 3},
                                    {"844x390@3", 2532, 1170, 3},
                                    {"1600x900 desktop", 1600, 900, 1},
                                    {"1536x2048 tablet", 1536, 2048, 2}};

[[nodiscard]] inline bool Tall(const Shape& s) {
    return !app::SideBySide(static_cast<float>(s.width), static_cast<float>(s.height)) &&
           s.height * 9 >= s.width * 16 - 1;
}

struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(engine::Vec3 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    [[nodiscard]] bool Overlaps(const Box& o, float slack = 1) const {
        return x0 + slack < o.x1 && o.x0 + slack < x1 && y0 + slack < o.y1 && o.y0 + slack < y1;
    }
    [[nodiscard]] float Height() const { return y1 - y0; }
};

inline Box BoxOf(const engine::Rect& r) {
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

// The board's rows on screen: the widest row's share of the screen's width (from the outer edge
// of its first tile to that of its last) and the narrowest tile, in CSS pixels.
struct Rows {
    float widestShare = 0;
    float smallestTile = 1e30f;
    int columns = 0;
};

inline Rows MeasureRows(const engine::Engine& e, const Shape& s) {
    const auto* lm = game::Managers::levelManager;
    const int w = game::LevelManager::width, h = game::LevelManager::height;
    Rows out;
    out.columns = w;
    const float half = 0.465f * lm->unitWidth;  // a tile's half width (tile meshes are 0.93 wide)
    for (int r = 0; r < h; ++r) {
        int c0 = -1, c1 = -1;
        for (int c = 0; c < w; ++c)
            if (!game::LevelManager::IsMapHole(r * w + c)) {
                if (c0 < 0) c0 = c;
                c1 = c;
            }
        if (c0 < 0) continue;
        const float left = e.WorldToScreenPoint(lm->CellCenter(r * w + c0) - engine::Vec3{half, 0, 0}).x;
        const float right = e.WorldToScreenPoint(lm->CellCenter(r * w + c1) + engine::Vec3{half, 0, 0}).x;
        out.widestShare = std::max(out.widestShare, (right - left) / static_cast<float>(s.width));
        for (int c = c0; c <= c1; ++c) {
            const engine::Vec3 m = lm->CellCenter(r * w + c);
            const float tile = e.WorldToScreenPoint(m + engine::Vec3{half, 0, 0}).x -
                               e.WorldToScreenPoint(m - engine::Vec3{half, 0, 0}).x;
            out.smallestTile = std::min(out.smallestTile, tile / s.pixelRatio);
        }
    }
    return out;
}

// The pieces as the scene has them now.
inline app::BoardExtent ExtentNow() {
    const auto* lm = game::Managers::levelManager;
    const int w = game::LevelManager::width, h = game::LevelManager::height;
    return app::ExtentOf(w, h, lm->unitWidth, lm->unitHeight,
                         [&](int c, int r) { return !game::LevelManager::IsMapHole(r * w + c); });
}

inline app::WorldLayout LayoutNow() {
    const auto* sm = game::Managers::shoeManager;
    app::WorldLayout l;
    for (size_t k = 0; k < 2; ++k) l.shelves[k] = sm->shoeboxes[k]->gameObject->Parent()->Position();
    for (size_t k = 0; k < 3; ++k) l.dock[k] = sm->shoesDockSlots[k]->Position();
    l.pieceScale = sm->shoesDockSlots[0]->localScale.x;
    return l;
}

// The screen rectangle of everything the layout places: board, boxes, dock.
inline Box WorldOnScreen(const engine::Engine& e) {
    Box b;
    for (const engine::Vec3& p : app::LayoutPoints(ExtentNow(), LayoutNow())) b.Add(e.WorldToScreenPoint(p));
    return b;
}

// The free band the layout fills, as ScreenFit reckons it.
inline Box FreeRoom(const Shape& s) {
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const float ref = engine::ui::ScaleFactor(w, h);
    if (app::SideBySide(w, h))
        return {app::UiBands::kLeftColumn * ref, app::UiBands::kWideTop * ref, w - app::UiBands::kRightColumn * ref,
                h - h * 0.005f};
    return {w * app::UiBands::kMargin, app::UiBands::kTop * ref, w - w * app::UiBands::kMargin,
            h - app::UiBands::kBottom * ref};
}

}  // namespace screen

// Where the world's pieces stand for a level's board on a screen, and where the play camera goes
// so that they fill the room the interface leaves. The camera keeps its tilt and the field of
// view the screen's shape chose; only its place changes, so the board, the shoes on it, the
// boxes and the dock grow together. Where a small board would still leave the width half empty
// (the boxes and the dock filling the height first), the boxes and the dock stand smaller than
// the board's cells, keeping about the size on screen they have beside a large board.
//
// On a tall screen the boxes stand above the board and the dock below it, between the top bar
// and the booster bar; on a wide one (side by side) the boxes stand left of the board and the
// dock right of it, between a column of the interface at each edge (UiBands).
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "engine/Math.h"
#include "engine/UI.h"

namespace app {

// The interface's bands, in the reference units of engine::ui (a 1080 x 1920 screen, or 1920 x
// 1080 on its side): the world's pieces stay out of them.
struct UiBands {
    static constexpr float kTop = 300;      // top bar: gear, level, coins, progress, a booster's hint
    static constexpr float kBottom = 310;   // booster bar, tall screens
    static constexpr float kMargin = 0.0f;  // of the screen's width, at the sides
    // Wide screens: the top bar's parts stand in the side columns instead, leaving the board the
    // screen's height. Left: gear, level, progress, the line for a new thing, a booster's hint,
    // and the end of a level with its buttons; right: coins and boosters.
    static constexpr float kLeftColumn = 360;
    static constexpr float kRightColumn = 320;
    static constexpr float kWideTop = 30;  // above the world on a wide screen
};

// Wide enough to put the boxes and the dock beside the board.
[[nodiscard]] bool SideBySide(float screenW, float screenH);

// A rectangle of cells in world units, from the tiles' outer edges.
struct CellSpan {
    float x0 = -0.5f, x1 = 0.5f, z0 = -0.5f, z1 = 0.5f;
    bool operator==(const CellSpan&) const = default;
};

// The cells a board uses (its holes left out), in world units: the tiles' outer edges. The
// platform lies under the used cells only: a board whose edge rows are cut short (holes in its
// corners) stands on a notched platform, so its wide rows, not empty platform, reach the screen's
// sides.
struct BoardExtent : CellSpan {
    std::vector<CellSpan> platform;  // rectangles whose union covers every used cell
    bool operator==(const BoardExtent&) const = default;
};
// The used cells of a grid of cols x rows laid out as the game lays boards (centred on the world
// origin, unit cells), `used(col, row)` telling which cells are not holes.
template <class Used>
BoardExtent ExtentOf(int cols, int rows, float unitX, float unitZ, Used used);

// How far the board's platform reaches beyond its outer tiles: a narrow board's rim is thinner,
// so that its tiles, not the platform, reach toward the screen's sides.
[[nodiscard]] float PlatformRim(const BoardExtent& board);

// Rectangles covering the rows of a board, each row from its first used cell to its last
// (`first[r] > last[r]` for a row of holes): every row's run is widened across the neighbouring
// rows that hold it whole, and a run inside another's rectangle adds nothing.
[[nodiscard]] std::vector<CellSpan> PlatformOf(const std::vector<int>& first, const std::vector<int>& last, int cols,
                                               float unitX, float unitZ);

struct WorldLayout {
    std::array<engine::Vec3, 2> shelves;  // the shoeboxes' shelves
    std::array<engine::Vec3, 3> dock;     // the dock slots, in dealing order
    engine::Vec3 shoesStart;              // where dealt shoes fly in from, out of sight
    engine::Vec3 camera;                  // the play camera's place
    bool sideBySide = false;
    // The size of the dock's stands, the shoes waiting on them and the boxes on their shelves,
    // against the board's tiles and shoes (1 on wide screens and wherever the board is wide
    // enough with them at full size).
    float pieceScale = 1;
};

// On a phone held upright (a screen at least kPhoneShape times as tall as it is wide; a tablet
// is not one): the share of the width the board's widest row should span, and how small the
// boxes and the dock may stand to let it.
inline constexpr float kPhoneShape = 1.6f;
inline constexpr float kTargetRowShare = 0.86f;
inline constexpr float kSmallestPieceScale = 0.4f;

struct CameraLens {
    engine::Quat rotation;   // the play camera's tilt
    float fieldOfView = 45;  // vertical, degrees
    float nearClip = 0.3f;
    bool operator==(const CameraLens&) const = default;
};

// The pieces' places for a board, and the camera's that shows all of them, as large as they
// fit, within the screen less the interface's bands.
// `safe`: the screen's edges the interface keeps off (a notch, a home bar), in pixels; the world
// keeps off them too.
[[nodiscard]] WorldLayout LayOut(const BoardExtent& board, float screenW, float screenH, const CameraLens& lens,
                                 const engine::Insets& safe = {});

// The size a shoe is shown at where it stands: the board's on and beyond the board, the dock's on
// the dock and beyond it, and on the way between them (a shoe lifted from the dock grows to the
// board's size as it is carried over the board's near edge).
[[nodiscard]] float PieceScaleAt(const WorldLayout& layout, const BoardExtent& board, engine::Vec3 at);

// What the layout puts on screen: the points of everything it places (the board's platform, the
// shoes' tops, the boxes with their open lids, the dock's stands and shoes).
[[nodiscard]] std::vector<engine::Vec3> LayoutPoints(const BoardExtent& board, const WorldLayout& layout);

template <class Used>
BoardExtent ExtentOf(int cols, int rows, float unitX, float unitZ, Used used) {
    std::vector<int> first(static_cast<size_t>(std::max(rows, 0)), cols), last(first.size(), -1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (used(c, r)) {
                first[static_cast<size_t>(r)] = std::min(first[static_cast<size_t>(r)], c);
                last[static_cast<size_t>(r)] = c;
            }
    BoardExtent out;
    out.platform = PlatformOf(first, last, cols, unitX, unitZ);
    if (out.platform.empty()) {
        out.platform.push_back(out);
        return out;
    }
    out.x0 = out.z0 = 1e30f, out.x1 = out.z1 = -1e30f;
    for (const CellSpan& p : out.platform)
        out.x0 = std::min(out.x0, p.x0), out.x1 = std::max(out.x1, p.x1), out.z0 = std::min(out.z0, p.z0),
        out.z1 = std::max(out.z1, p.z1);
    return out;
}

}  // namespace app

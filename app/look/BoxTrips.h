// A shoebox's trip to the shoe it packs, as it is drawn. The game moves a box onto the shoe's cell
// in one frame (and sets "Pack" on its animator) and lets the shoe jump into it there; drawn like
// that, the box would blink from its shelf to the board, full size and standing over the
// neighbouring cells. Here the box is seen flying there instead: up from its shelf and down onto
// the cell from above, on an arc of a few tenths of a second, shrinking on the way to the size of
// one cell and turning round so that its lid lies open toward the player, and squashing a little
// as it lands; the packed shoe takes the box's size as it drops in. Only the drawing changes: box and shoe stay where
// the game has them, on its timings.
//
// Everything is worked out from what the scene holds at the moment of drawing (the box's parent
// is its shelf; the time in "Pack" is the time into the trip), so a picture of any moment shows
// the trip as it is then.
#pragma once

#include <vector>

#include "engine/backend/gl/Look.h"

namespace app::look {

class BoxTrips {
public:
    static constexpr float kSeconds = 0.3f;
    static constexpr float kArcHeight = 2.4f;  // of the curve's middle points over shelf and cell
    // The box's size on the board: its body then spans most of a cell and no more.
    static constexpr float kBoardScale = 0.76f;
    // A shoe in a box on the board: it fits inside the walls.
    static constexpr float kShoeScale = 0.66f;
    // On the board the box turns round on its way, so that its lid opens toward the player, and
    // the lid stands open nearly edge-on to the camera (which looks down at 55 degrees): open
    // behind the box, or lying flat in front of it, the lid would hide the shoes on the cells
    // behind or in front.
    static constexpr float kBoardLidDegrees = 130;

    // Finds the boxes away from their shelves.
    void BeginFrame(const engine::Engine& engine);
    // The box's motion `m` (of its animator's state) with the trip on top.
    [[nodiscard]] engine::gl::Motion Box(const engine::GameObject& box, const engine::Animator& anim,
                                         engine::gl::Motion m) const;
    // A finished shoe over a box on the board shrinks with the box's arrival.
    [[nodiscard]] engine::gl::Motion Shoe(const engine::GameObject& shoe, const engine::Animator& anim,
                                          engine::gl::Motion m) const;

    // Where a box flying from `shelf` to `cell` is drawn `t` seconds into its trip, and its size
    // against its shelf's (a shelf of `shelfScale` holds a box that much smaller than a cell).
    // arc: the height of the curve's middle points (lower while motion is kept small).
    static engine::Vec3 PointOnTrip(engine::Vec3 shelf, engine::Vec3 cell, float t, float arc = kArcHeight);
    static float ScaleOnTrip(float t, float shelfScale = 1);

private:
    struct Away {
        engine::Vec3 cell;
        float shoeScale;  // of a shoe dropping into it (1: none is)
    };
    std::vector<Away> away_;
    bool calm_ = false;  // motion kept small: a low trip and no squash
};

}  // namespace app::look

// The game's meshes, built in code. Sizes are in world units for a cell of 1 x 1. Tile meshes
// (the tile and the covers of tiles for sale and locked tiles) lie in their own x-y plane with the
// top toward -z, as the tile templates are turned; every other mesh is y-up with +z forward (a
// shoe's toe points to +z).
#pragma once

#include "app/look/BoardMeasures.h"
#include "engine/backend/gl/MeshData.h"

namespace app::look {

using engine::gl::MeshData;

// A vertex mark on a surface that shows its instance's colour symbol (the shoebox lid's liner)
// rather than a mark of its own.
inline constexpr float kMarkFromInstance = 100;
// The same on a square tag that is drawn only while its instance has a symbol to show (a
// finished shoe's hang tag): without one the renderer's plain program leaves it out, and the
// look's surface code cuts its disc.
inline constexpr float kMarkTag = engine::gl::kMarkLookOnly;

MeshData Tile();
// The slab laid over a tile for sale or a locked tile.
MeshData CoverSlab(float height);
// Four or six slots: the six-slot shoe is a little longer with a higher collar. The hull is the
// sole and the upper only, for the picked shoe's outline.
MeshData Shoe(bool highTop, bool hullOnly);
MeshData Eyelet();
// The frame round a finished shoe, on its tile.
MeshData Border();
MeshData Shoebox();
// Its origin is the hinge, on the box's back top edge.
MeshData ShoeboxLid();
MeshData DockStand();
MeshData LandingMarker();
// The tutorial's glove; its fingertip is the origin.
MeshData Hand();
MeshData Coin();
// A small padlock lying face up (toward -z) like the coin: a rounded body and its shackle above.
MeshData Padlock();
// The board platform for a footprint of sizeX x sizeZ, built per size so that its corners stay
// round under any scale.
MeshData Board(float sizeX, float sizeZ);

}  // namespace app::look

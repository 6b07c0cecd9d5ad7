// The game's meshes, built in code and chosen by MeshRenderer::mesh.
//
// Sizes are in world units for a cell of 1 x 1. Tile meshes ("tile", "tileForSale",
// "lockedTile") lie in their own x-y plane with the top toward -z, as the tile templates are
// turned; every other mesh is y-up with +z forward (a shoe's toe points to +z).
#pragma once

#include <string>

#include "engine/backend/gl/MeshData.h"

namespace engine::gl {

// A mesh's outline hull, when it has one of its own, is named by this suffix ("shoe4#hull").
inline constexpr const char* kHullSuffix = "#hull";

// The mesh of a name; false for a name we do not know (nothing is drawn for it).
bool BuildGameMesh(const std::string& name, MeshData& out);

// The board platform for a footprint of sizeX x sizeZ: rebuilt per size so that its corners stay
// round under any scale.
MeshData BuildBoard(float sizeX, float sizeZ);

// Where the board mesh is: top face height and corner radius.
inline constexpr float kBoardTop = -0.09f;

// Half the footprint of a mesh on the ground, for its contact shadow (x, z radii); zero when
// the mesh casts none.
Vec2 ShadowFootprint(const std::string& mesh);

}  // namespace engine::gl

// The renderer's shader sources, all `#version 300 es` so the web build uses them unchanged.
#pragma once

#include <string>
#include <vector>

namespace engine::gl::shaders {

// Lit meshes, drawn instanced: per-vertex layout of MeshData, per-instance placement, two
// material colours and parameters (the look's mark, gloss, the look's variant, flatness). The
// fragment shader takes the look's surface code (Look::surfaceShader; empty: plain albedo).
extern const char* const kLitVertex;
std::string LitFragment(const std::string& surface);
// The same meshes pushed out along their normals by a width in pixels: the outline's hull.
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
// Camera-facing or flat quads in the world: contact shadows, particles, trails, world text. The
// fragment shader draws the shapes in SHAPES (a bit per shape, see WithDefines).
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
// The background: a grid of cells over the screen on the far plane (uGrid columns and rows,
// six vertices a cell), lit at its corners.
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
// Screen passes: a full-screen triangle and the copy, edge smoothing, grey-scale and pixelate.
extern const char* const kFullscreenVertex;
extern const char* const kSmoothFragment;
extern const char* const kCopyFragment;
extern const char* const kGrayscaleFragment;
extern const char* const kPixelateFragment;
// The user interface: signed-distance shapes and font glyphs in pixel space. The fragment shader
// draws the Painter's kinds in KINDS (a bit per kind).
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// A source with `#define` lines put in after its `#version` line ({"SHAPES 1"} and the like): one
// source, several programs that each carry only the code they run.
std::string WithDefines(const std::string& source, const std::vector<std::string>& defines);

}  // namespace engine::gl::shaders

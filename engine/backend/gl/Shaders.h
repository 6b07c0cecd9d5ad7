// The renderer's shader sources, all `#version 300 es` so the web build uses them unchanged.
#pragma once

#include <string>

namespace engine::gl::shaders {

// Lit meshes, drawn instanced: per-vertex layout of MeshData, per-instance placement, two
// material colours and parameters (the look's mark, gloss, the look's variant, flatness). The
// fragment shader takes the look's surface code (Look::surfaceShader; empty: plain albedo).
extern const char* const kLitVertex;
std::string LitFragment(const std::string& surface);
// The same meshes pushed out along their normals by a width in pixels: the outline's hull.
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
// Camera-facing or flat quads in the world: contact shadows, particles, trails, world text.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
// Screen passes: a full-screen triangle and the background, copy, grey-scale and pixelate.
extern const char* const kFullscreenVertex;
extern const char* const kBackgroundFragment;
extern const char* const kCopyFragment;
extern const char* const kGrayscaleFragment;
extern const char* const kPixelateFragment;
// The user interface: signed-distance shapes and font glyphs in pixel space.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gl::shaders

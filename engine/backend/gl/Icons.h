// The game's pictures, drawn as simple filled shapes: icons (gear, coin, hammer, swap, shuffle,
// sound, haptics, crossed-out marks, restart, close, lock, colour-blind eye), badges, bars, the
// star, the tutorial hand and the logo.
#pragma once

#include <string>

#include "engine/backend/gl/Painter.h"

namespace engine::gl {

class Font;

// True for pictures that are a single-colour glyph (drawn in a colour of our choosing on a
// button, or in the image's colour elsewhere); false for pictures with colours of their own.
bool IsGlyphIcon(const std::string& sprite);
// True for every sprite name we can draw.
bool IsKnownSprite(const std::string& sprite);

// Draws a picture into the square centred in `r`. `color` tints glyph icons; pictures with
// colours of their own use them when `color` is white and take on `color` otherwise.
void DrawIcon(Painter& p, const Font& font, const std::string& sprite, const Rect& r, Color color, float time);

}  // namespace engine::gl

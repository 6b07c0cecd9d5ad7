// The game's pictures, drawn as simple filled shapes: icons (gear, coin, hammer, swap, shuffle,
// sound, haptics, crossed-out marks, restart, close, lock, colour-blind eye), the badge, the
// star, the tutorial hand and the logo.
#pragma once

#include <string>
#include <vector>

#include "engine/backend/gl/Painter.h"

namespace app::look {

// Every picture's name, and whether it is a single-colour glyph (drawn in a colour of our choosing
// on a button, or in the image's colour elsewhere) or has colours of its own.
struct IconName {
    const char* name;
    bool glyph;
};
const std::vector<IconName>& IconNames();

// Draws a picture into the square centred in `r`. `color` tints glyph icons; pictures with
// colours of their own use them when `color` is white and take on `color` otherwise.
void DrawIcon(engine::gl::Painter& p, const std::string& sprite, const engine::Rect& r, engine::Color color);

}  // namespace app::look

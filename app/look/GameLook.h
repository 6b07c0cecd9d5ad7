// The game's look for the renderer: every mesh the scene names, the interface's pictures, the
// motions behind the animator states, the colour-blind marks and the rainbow box's bands on the
// lit surfaces, the board platform under the tiles and the coins that fly to a counter.
#pragma once

#include "engine/backend/gl/Look.h"

namespace app::look {

// A new look, to hand to the renderer before it is initialised.
engine::gl::Look MakeGameLook();

}  // namespace app::look

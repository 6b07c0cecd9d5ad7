// The board platform's measures, shared by the mesh that draws it and the layout that places the
// world around it (app/ScreenFit.cpp).
#pragma once

namespace app::look {

// The board platform's top face height, and how far it reaches beyond the tiles' cells.
inline constexpr float kBoardTop = -0.09f;
inline constexpr float kPlatformRim = 0.2f;
// How thick the platform is below its top face.
inline constexpr float kPlatformDepth = 0.42f;

}  // namespace app::look

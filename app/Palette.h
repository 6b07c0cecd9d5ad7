// The colours of the game in one place: lace/shoe/box colours by colour id, and the scene's
// surfaces. The lace colours follow the Okabe-Ito set, brightened, and were moved (lightness
// first, hue within a few degrees) until every one stays apart from every other and from the
// grey shoe and the tile for the common colour blindnesses (tests/app/PaletteTest.cpp).
#pragma once

#include <array>

#include "engine/Math.h"

namespace app::palette {

using engine::Color;

inline constexpr int kColorCount = 9;
inline constexpr std::array<Color, kColorCount> kLace = {
    Color::FromBytes(216, 138, 17),   // 0 orange
    Color::FromBytes(114, 172, 226),  // 1 sky blue
    Color::FromBytes(59, 223, 141),   // 2 green (light: for red-green blindness a yellow, not a grey)
    Color::FromBytes(241, 207, 26),   // 3 yellow
    Color::FromBytes(31, 99, 195),    // 4 deep blue
    Color::FromBytes(188, 59, 3),     // 5 vermilion
    Color::FromBytes(194, 108, 181),  // 6 pink-purple
    Color::FromBytes(152, 98, 58),    // 7 brown
    Color::FromBytes(21, 138, 130),   // 8 teal (dark: a grey well below the shoe's for red-green blindness)
};

// The lace colours' names, as a player says them (the screen reader's words).
inline constexpr std::array<const char*, kColorCount> kLaceNames = {
    "orange", "sky blue", "green", "yellow", "deep blue", "vermilion", "pink-purple", "brown", "teal"};

inline constexpr Color kTile = Color::FromBytes(250, 246, 238);
inline constexpr Color kBoard = Color::FromBytes(250, 205, 170);  // the platform under the tiles
inline constexpr Color kTileDisabled = Color::FromBytes(226, 214, 202);
inline constexpr Color kTileForSale = Color::FromBytes(140, 212, 150);
inline constexpr Color kTileLocked = Color::FromBytes(168, 182, 198);
inline constexpr Color kShoeGray = Color::FromBytes(204, 209, 220);
inline constexpr Color kShoeGrayFinished = Color::FromBytes(245, 245, 245);
inline constexpr Color kBackgroundTop = Color::FromBytes(255, 236, 214);
inline constexpr Color kBackgroundBottom = Color::FromBytes(246, 200, 170);
inline constexpr Color kAccent = Color::FromBytes(255, 122, 89);
inline constexpr Color kInk = Color::FromBytes(74, 52, 46);
inline constexpr Color kPanel = Color::FromBytes(255, 250, 243);
inline constexpr Color kGreenButton = Color::FromBytes(78, 192, 114);
inline constexpr Color kOrangeButton = Color::FromBytes(246, 142, 62);
// Titles: white on a rim of the deep accent reads on any scene; on a light panel the deep accent
// is the text itself.
inline constexpr Color kAccentDeep = Color::FromBytes(166, 54, 32);
inline constexpr Color kTitle = Color::FromBytes(255, 255, 255);
inline constexpr Color kLossRim = Color::FromBytes(38, 50, 78);  // a sombre slate for the lost level
// Labels on the tiles' covers: dark tones of the covers' own colours.
inline constexpr Color kForSaleInk = Color::FromBytes(18, 68, 34);
inline constexpr Color kLockedInk = Color::FromBytes(38, 50, 66);
// A switch that is off: a flat grey, unlike any button's colour.
inline constexpr Color kSwitchOff = Color::FromBytes(150, 146, 142);
inline constexpr Color kCoinGold = Color::FromBytes(246, 190, 52);

// The rim of a light label on a coloured plate (a button, a badge): the plate's own colour,
// deepened until white on it reads at arm's length.
constexpr Color Rim(Color plate) {
    return {plate.r * 0.55f, plate.g * 0.55f, plate.b * 0.55f, 1};
}

}  // namespace app::palette

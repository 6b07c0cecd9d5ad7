// The lace colours must stay apart for players with the common colour blindnesses: compared in
// CIELAB after simulating protanopia, deuteranopia and tritanopia (tests/app/ColorMath.h), every
// lace colour against every other, and against what laces lie on: the grey shoe and the tile.
#include <gtest/gtest.h>

#include "app/Palette.h"
#include "tests/app/ColorMath.h"

namespace {

using colormath::DeltaE;
using colormath::kVisions;
using colormath::Seen;
namespace pal = app::palette;

// Told apart at a glance on small laces: the six colours of most levels by a wide margin, the
// three that late levels add by a smaller one (the colour-blind marks carry them too).
constexpr float kFirstSixApart = 20.0f, kAllApart = 15.0f;
// A lace on the shoe's body or on a tile, shaded alike, stands clear of it.
constexpr float kApartFromGround = 25.0f;

TEST(Palette, EveryLaceColourStaysApartFromEveryOtherForCommonColourBlindnesses) {
    for (const auto& v : kVisions)
        for (int a = 0; a < pal::kColorCount; ++a)
            for (int b = a + 1; b < pal::kColorCount; ++b)
                EXPECT_GE(
                    DeltaE(Seen(pal::kLace[static_cast<size_t>(a)], v), Seen(pal::kLace[static_cast<size_t>(b)], v)),
                    a < 6 && b < 6 ? kFirstSixApart : kAllApart)
                    << "colours " << a << " and " << b << " under " << v.name;
}

TEST(Palette, EveryLaceColourStandsOutFromTheGreyShoeAndTheTile) {
    for (const auto& v : kVisions)
        for (int c = 0; c < pal::kColorCount; ++c) {
            const auto lace = Seen(pal::kLace[static_cast<size_t>(c)], v);
            EXPECT_GE(DeltaE(lace, Seen(pal::kShoeGray, v)), kApartFromGround) << "colour " << c << " under " << v.name;
            EXPECT_GE(DeltaE(lace, Seen(pal::kTile, v)), kApartFromGround) << "colour " << c << " under " << v.name;
        }
}

}  // namespace

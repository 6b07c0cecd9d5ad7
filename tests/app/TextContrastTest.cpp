// Every label of the game reads at arm's length: at least 4.5:1 luminance contrast against what
// lies right behind its glyphs. That is its rim when it has one, else the plate it sits on (the
// nearest opaque picture among its ancestors: a button, a badge, a panel), else the scene's
// backdrop; the labels on the tiles' covers are judged against the covers.
#include <gtest/gtest.h>

#include <string>

#include "app/Driver.h"
#include "app/Palette.h"
#include "engine/UI.h"
#include "tests/app/ColorMath.h"

namespace {

using colormath::Contrast;
using engine::Color;
namespace palette = app::palette;

constexpr float kReadable = 4.5f;

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The lightest and the darkest tone of what lies behind a label without a rim: a plate's face
// with its sheen and shading, or the scene's backdrop from top to bottom.
std::pair<Color, Color> Behind(const engine::GameObject& label) {
    for (const engine::GameObject* o = label.Parent(); o; o = o->Parent()) {
        const auto* img = o->Get<engine::Image>();
        if (img && img->enabled && img->color.a >= 0.9f)
            return {Mix(img->color, {1, 1, 1, 1}, 0.2f), Mix(img->color, {0, 0, 0, 1}, 0.1f)};
    }
    return {palette::kBackgroundTop, palette::kBackgroundBottom};
}

TEST(TextContrast, EveryLabelReadsAgainstWhatLiesBehindIt) {
    app::Driver d({});
    ASSERT_TRUE(d.Ok()) << d.Error();
    d.StepSeconds(1);
    int labels = 0;
    for (const auto& o : d.Engine().scene.Objects()) {
        const auto* t = o->Get<engine::Text>();
        if (!t || !o->Get<engine::RectTransform>()) continue;
        ++labels;
        const std::string what = o->name + " (\"" + t->text + "\", under " +
                                 (o->Parent() ? o->Parent()->name : std::string("the screen")) + ")";
        if (t->outline.a > 0.5f) {
            EXPECT_GE(Contrast(t->color, t->outline), kReadable) << what << " on its rim";
            continue;
        }
        const auto [light, dark] = Behind(*o);
        EXPECT_GE(Contrast(t->color, light), kReadable) << what;
        EXPECT_GE(Contrast(t->color, dark), kReadable) << what;
    }
    EXPECT_GT(labels, 30);
}

TEST(TextContrast, TheCoversLabelsReadOnTheCovers) {
    // The cover's recessed face is a little darker than its material.
    const struct {
        const char* what;
        Color ink, cover;
    } kCovers[] = {{"a tile's price", palette::kForSaleInk, palette::kTileForSale},
                   {"a locked tile's count", palette::kLockedInk, palette::kTileLocked}};
    for (const auto& c : kCovers) {
        EXPECT_GE(Contrast(c.ink, c.cover), kReadable) << c.what;
        EXPECT_GE(Contrast(c.ink, Mix(c.cover, {0, 0, 0, 1}, 0.1f)), kReadable) << c.what;
    }
}

}  // namespace

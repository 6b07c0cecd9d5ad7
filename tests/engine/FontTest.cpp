// The baked font: what the build's baker writes is what a program reads back, and a damaged file
// is refused with a reason instead of being drawn from.
#include <gtest/gtest.h>

#include "engine/backend/gl/Font.h"
#include "tests/TestFont.h"

namespace {

using engine::gl::Font;

// Checks that a font survives the trip through Save and Parse, and that Parse and Load turn bad
// input away. The shared font from testfont serves both sides: its saved bytes feed the round
// trip, and the damaged cases are made from copies of them. The atlas is compared directly, the
// metrics, kerning and glyphs through the measuring and layout they produce.
const Font& Baked() {
    return testfont::GameFont();
}

TEST(FontTest, WhatIsSavedReadsBackTheSame) {
    const Font& baked = Baked();
    ASSERT_TRUE(baked.Loaded());
    Font read;
    std::string error;
    ASSERT_TRUE(read.Parse(baked.Save(), &error)) << error;
    EXPECT_EQ(read.Atlas(), baked.Atlas());
    EXPECT_EQ(read.AtlasWidth(), baked.AtlasWidth());
    EXPECT_EQ(read.AtlasHeight(), baked.AtlasHeight());
    EXPECT_FLOAT_EQ(read.CapHeight(100), baked.CapHeight(100));
    EXPECT_FLOAT_EQ(read.EdgeWidth(30), baked.EdgeWidth(30));
    // Kerned pairs ("AV") and the glyph boxes and atlas places come back as they were.
    EXPECT_FLOAT_EQ(read.Measure("AVATAR 1234", 57), baked.Measure("AVATAR 1234", 57));
    EXPECT_LT(baked.Measure("AV", 100), baked.Measure("A", 100) + baked.Measure("V", 100));
    // Every pair's kerning to the bit, and all else the file holds.
    for (char x = ' '; x <= '~'; ++x)
        for (char y = ' '; y <= '~'; ++y) {
            const std::string pair{x, y};
            ASSERT_EQ(read.Measure(pair, 1), baked.Measure(pair, 1)) << pair;
        }
    EXPECT_EQ(read.Save(), baked.Save());
    std::vector<engine::gl::GlyphQuad> a, b;
    baked.Layout("Wq!", 40, 3, 50, a);
    read.Layout("Wq!", 40, 3, 50, b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x1, b[i].x1);
        EXPECT_FLOAT_EQ(a[i].v1, b[i].v1);
    }
}

TEST(FontTest, ADamagedFileIsRefused) {
    const std::vector<uint8_t> good = Baked().Save();
    // Where the glyphs' places begin: after the tag, the atlas's size, the metrics and the 95
    // glyphs' metrics.
    constexpr size_t kPlaces = 8 + 8 + 24 + 95 * 20;
    const auto damaged = [&](auto change) {
        std::vector<uint8_t> d = good;
        change(d);
        return d;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> data;
    } cases[] = {
        {"empty", {}},
        {"another file's start", damaged([](auto& d) { d[0] = 'P'; })},
        {"an atlas of no size", damaged([](auto& d) { std::fill(d.begin() + 8, d.begin() + 12, 0); })},
        {"an atlas wider than any", damaged([](auto& d) { d[11] = 0x7f; })},
        {"cut short in the glyphs", std::vector<uint8_t>(good.begin(), good.begin() + 200)},
        // The first glyph's place: x, then y, w and h each after every glyph's one before.
        {"a glyph outside its atlas", damaged([](auto& d) { d[kPlaces] = d[kPlaces + 1] = 0xff; })},
        // The first glyph placed over the whole atlas: more glyph than atlas.
        {"glyphs that overlap", damaged([](auto& d) {
             d[kPlaces] = d[kPlaces + 1] = d[kPlaces + 190] = d[kPlaces + 191] = 0;
             d[kPlaces + 380] = 0x00, d[kPlaces + 381] = 0x04, d[kPlaces + 570] = 150, d[kPlaces + 571] = 0;
         })},
        // The kerning's count of values (after the places) more than its pairs.
        {"more kerning values than pairs",
         damaged([](auto& d) { d[kPlaces + 95 * 8 + 4] = d[kPlaces + 95 * 8 + 5] = 0xff; })},
        {"an atlas cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"an atlas cut short by a few bytes", std::vector<uint8_t>(good.begin(), good.end() - 4)},
        {"an atlas cut in half", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"a byte too many", damaged([](auto& d) { d.push_back(0); })},
    };
    for (const auto& c : cases) {
        Font f;
        std::string error;
        EXPECT_FALSE(f.Parse(c.data, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(f.Loaded()) << c.what;
    }
}

// The atlas is range coded, so one wrong byte in it throws off all that follows: the file is
// either refused or read as some other atlas of the size it says, never read beyond its end.
TEST(FontTest, AGarbledAtlasIsNeverTakenForTheBakedOne) {
    const Font& baked = Baked();
    const std::vector<uint8_t> good = baked.Save();
    for (const size_t at : {good.size() / 3, good.size() / 2, good.size() - 40}) {
        for (const uint8_t flip : {0x01, 0x80, 0xff}) {
            std::vector<uint8_t> d = good;
            d[at] ^= flip;
            Font f;
            std::string error;
            if (f.Parse(d, &error)) {
                EXPECT_EQ(f.Atlas().size(), baked.Atlas().size()) << at;
                EXPECT_NE(f.Atlas(), baked.Atlas()) << at;
            } else {
                EXPECT_FALSE(error.empty()) << at;
                EXPECT_FALSE(f.Loaded()) << at;
            }
        }
    }
}

TEST(FontTest, AFileThatIsNoBakedFontIsRefusedByName) {
    Font f;
    std::string error;
    EXPECT_FALSE(f.Load(EYELET_TEST_FONT, &error));
    // The reason has to carry the path, as the caller may have tried several files.
    EXPECT_NE(error.find(EYELET_TEST_FONT), std::string::npos) << error;
    EXPECT_FALSE(f.Load("/no/such/font", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace

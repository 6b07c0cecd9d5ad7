// The baked font: what the build's baker writes is what a program reads back, and a damaged file
// is refused with a reason instead of being drawn from.
#include <gtest/gtest.h>

#include "engine/backend/gl/Font.h"
#include "tests/TestFont.h"

namespace {

using engine::gl::Font;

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
        // The first glyph's place (after the tag, the atlas's size, the metrics and its own box).
        {"a glyph outside its atlas", damaged([](auto& d) { d[60] = d[61] = 0xff; })},
        {"an atlas cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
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

TEST(FontTest, AFileThatIsNoBakedFontIsRefusedByName) {
    Font f;
    std::string error;
    EXPECT_FALSE(f.Load(EYELET_TEST_FONT, &error));
    EXPECT_NE(error.find(EYELET_TEST_FONT), std::string::npos) << error;
    EXPECT_FALSE(f.Load("/no/such/font", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace

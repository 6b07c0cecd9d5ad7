// Baking a TrueType font into the distance-field atlas (stb_truetype). The build's font baker
// runs it and the program loads what that wrote, so no player waits for it.
#include <algorithm>

#include "engine/backend/gl/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace engine::gl {

namespace {
// A field upscales smoothly: glyphs baked at 40 pixels an em draw the same at every size the game
// uses, and the atlas the page downloads is under half of one baked at 64. The reach (an eighth
// of an em) and the field's change per em stay what they were at 64 pixels.
constexpr float kBakeSize = 40;                // em size of the baked glyphs, pixels
constexpr int kPadding = 5;                    // distance-field reach around each glyph, pixels
constexpr int kOnEdge = 128;                   // field value on the outline
constexpr float kPixelDist = 14.0f * 64 / 40;  // field units per pixel of distance
constexpr int kAtlasWidth = 1024, kMaxAtlasHeight = 1024;
}  // namespace

bool Font::Bake(const std::vector<uint8_t>& ttf, std::string* error) {
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        if (error) *error = "not a TrueType font";
        return false;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale / kBakeSize;
    descent_ = static_cast<float>(desc) * scale / kBakeSize;
    int cx0, cy0, cx1, cy1;
    if (stbtt_GetCodepointBox(&info, 'H', &cx0, &cy0, &cx1, &cy1))
        capHeight_ = static_cast<float>(cy1) * scale / kBakeSize;
    bakeSize_ = kBakeSize;
    distPerPixel_ = kPixelDist / 255.0f;
    reach_ = static_cast<float>(kPadding) * distPerPixel_;

    // Shelf packing into a fixed width; the atlas is as high as its shelves.
    atlasW_ = kAtlasWidth;
    std::vector<uint8_t> atlas(static_cast<size_t>(kAtlasWidth) * kMaxAtlasHeight, 0);
    glyphs_.assign(kLast - kFirst + 1, {});
    places_.assign(glyphs_.size(), {});
    int penX = 1, penY = 1, rowH = 0;
    for (int c = kFirst; c <= kLast; ++c) {
        Glyph& g = glyphs_[static_cast<size_t>(c - kFirst)];
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, c, &adv, &lsb);
        g.advance = static_cast<float>(adv) * scale / kBakeSize;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&info, scale, c, kPadding, kOnEdge, kPixelDist, &w, &h, &xoff, &yoff);
        if (!sdf) continue;
        if (penX + w + 1 > kAtlasWidth) {
            penX = 1;
            penY += rowH + 1;
            rowH = 0;
        }
        if (penY + h + 1 > kMaxAtlasHeight) {
            stbtt_FreeSDF(sdf, nullptr);
            if (error) *error = "the glyphs do not fit the atlas";
            atlas_.clear();
            return false;
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                atlas[static_cast<size_t>(penY + y) * kAtlasWidth + static_cast<size_t>(penX + x)] = sdf[y * w + x];
        stbtt_FreeSDF(sdf, nullptr);
        g.x0 = static_cast<float>(xoff) / kBakeSize;
        g.y0 = static_cast<float>(yoff) / kBakeSize;
        g.x1 = static_cast<float>(xoff + w) / kBakeSize;
        g.y1 = static_cast<float>(yoff + h) / kBakeSize;
        places_[static_cast<size_t>(c - kFirst)] = {static_cast<uint16_t>(penX), static_cast<uint16_t>(penY),
                                                    static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
        penX += w + 1;
        rowH = std::max(rowH, h);
    }
    atlasH_ = penY + rowH + 1;
    atlas.resize(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(atlasH_));
    atlas_ = std::move(atlas);
    PlaceGlyphs();
    const int n = kLast - kFirst + 1;
    kern_.assign(static_cast<size_t>(n * n), 0);
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            kern_[static_cast<size_t>(a * n + b)] =
                static_cast<float>(stbtt_GetCodepointKernAdvance(&info, a + kFirst, b + kFirst)) * scale / kBakeSize;
    return true;
}

}  // namespace engine::gl

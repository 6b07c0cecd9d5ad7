// Baking the distance-field atlas and laying out lines of text.
#include "engine/backend/gl/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace engine::gl {

namespace {
constexpr float kBakeSize = 64;   // em size of the baked glyphs, pixels
constexpr int kPadding = 8;       // distance-field reach around each glyph, pixels
constexpr int kOnEdge = 128;      // field value on the outline
// With kOnEdge and kPadding this fixes the field's range: 8 pixels outside the outline the value
// is 128 - 8 * 14 = 16, still above 0. A larger padding or slope could clip the field at 0 before
// the bitmap's border, and Reach() would then promise too much.
constexpr float kPixelDist = 14;  // field units per pixel of distance
}  // namespace

bool Font::Load(const std::string& path, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = path + ": missing or unreadable";
        return false;
    }
    ttf_.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf_.empty() || !stbtt_InitFont(&info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0))) {
        if (error) *error = path + ": not a TrueType font";
        return false;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    // Font units times scale are pixels at the bake size; dividing by kBakeSize leaves ems, so
    // every stored metric needs only a multiplication by the drawn size.
    ascent_ = static_cast<float>(asc) * scale / kBakeSize;
    descent_ = static_cast<float>(desc) * scale / kBakeSize;
    int cx0, cy0, cx1, cy1;
    // A font without an H keeps the capHeight_ it had, 0.7 em by default.
    if (stbtt_GetCodepointBox(&info, 'H', &cx0, &cy0, &cx1, &cy1))
        capHeight_ = static_cast<float>(cy1) * scale / kBakeSize;
    bakeSize_ = kBakeSize;
    distPerPixel_ = kPixelDist / 255.0f;

    // Shelf packing into a fixed-width atlas.
    atlasW_ = 1024;
    atlasH_ = 512;
    // Zero means far outside a glyph, so the gaps between packed bitmaps draw as empty.
    atlas_.assign(static_cast<size_t>(atlasW_) * static_cast<size_t>(atlasH_), 0);
    glyphs_.assign(kLast - kFirst + 1, {});
    int penX = 1, penY = 1, rowH = 0;
    for (int c = kFirst; c <= kLast; ++c) {
        Glyph& g = glyphs_[static_cast<size_t>(c - kFirst)];
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, c, &adv, &lsb);
        g.advance = static_cast<float>(adv) * scale / kBakeSize;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&info, scale, c, kPadding, kOnEdge, kPixelDist, &w, &h, &xoff, &yoff);
        // A glyph without an outline, such as the space, has no bitmap. Its advance is already
        // stored and its rectangle stays zero, which Layout takes as nothing to draw.
        if (!sdf) continue;
        // Starts a new shelf below the tallest glyph of the current one. The extra pixel keeps
        // neighbouring bitmaps apart, and rowH restarts so that the next shelf gets its own
        // height.
        if (penX + w + 1 > atlasW_) {
            penX = 1;
            penY += rowH + 1;
            rowH = 0;
        }
        if (penY + h + 1 > atlasH_) {
            stbtt_FreeSDF(sdf, nullptr);
            if (error) *error = path + ": glyphs do not fit the atlas";
            // Loaded() looks only at atlas_, so emptying it makes a half-packed font count as not
            // loaded.
            atlas_.clear();
            return false;
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                atlas_[static_cast<size_t>(penY + y) * static_cast<size_t>(atlasW_) + static_cast<size_t>(penX + x)] =
                    sdf[y * w + x];
        stbtt_FreeSDF(sdf, nullptr);
        g.x0 = static_cast<float>(xoff) / kBakeSize;
        g.y0 = static_cast<float>(yoff) / kBakeSize;
        g.x1 = static_cast<float>(xoff + w) / kBakeSize;
        g.y1 = static_cast<float>(yoff + h) / kBakeSize;
        g.u0 = static_cast<float>(penX) / static_cast<float>(atlasW_);
        g.v0 = static_cast<float>(penY) / static_cast<float>(atlasH_);
        g.u1 = static_cast<float>(penX + w) / static_cast<float>(atlasW_);
        g.v1 = static_cast<float>(penY + h) / static_cast<float>(atlasH_);
        penX += w + 1;
        rowH = std::max(rowH, h);
    }
    const int n = kLast - kFirst + 1;
    // Rows are the left character, columns the right one, 95 by 95. The pair A, V sits at (65 -
    // 32) * 95 + (86 - 32) = 3189; Kern must use the same order.
    kern_.assign(static_cast<size_t>(n * n), 0);
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            kern_[static_cast<size_t>(a * n + b)] =
                static_cast<float>(stbtt_GetCodepointKernAdvance(&info, a + kFirst, b + kFirst)) * scale / kBakeSize;
    return true;
}

const Font::Glyph* Font::Find(char c) const {
    // The cast to unsigned char puts bytes from 128 up above kLast instead of making them
    // negative. Text is read byte by byte, so a two-byte UTF-8 character is measured and drawn as
    // two question marks.
    const int i = static_cast<unsigned char>(c) - kFirst;
    if (i < 0 || i > kLast - kFirst || glyphs_.empty()) return nullptr;
    return &glyphs_[static_cast<size_t>(i)];
}

float Font::Kern(char a, char b) const {
    const int n = kLast - kFirst + 1;
    const int i = static_cast<unsigned char>(a) - kFirst, j = static_cast<unsigned char>(b) - kFirst;
    if (i < 0 || j < 0 || i >= n || j >= n || kern_.empty()) return 0;
    return kern_[static_cast<size_t>(i * n + j)];
}

// Adds advances and kerning in ems and scales once at the end, so the width grows linearly with
// size; Fit relies on this. Pen movement must match Layout, or aligned text would drift from its
// measured place.
float Font::Measure(const std::string& text, float size) const {
    float w = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        const Glyph* g = Find(text[k]);
        if (!g) g = Find('?');
        if (!g) continue;
        w += g->advance;
        if (k + 1 < text.size()) w += Kern(text[k], text[k + 1]);
    }
    return w * size;
}

// Appends to out without clearing it, so several lines can share one list.
void Font::Layout(const std::string& text, float size, float x, float baseline, std::vector<GlyphQuad>& out) const {
    float pen = x;
    for (size_t k = 0; k < text.size(); ++k) {
        const Glyph* g = Find(text[k]);
        if (!g) g = Find('?');
        if (!g) continue;
        if (g->x1 > g->x0)
            out.push_back({pen + g->x0 * size, baseline + g->y0 * size, pen + g->x1 * size, baseline + g->y1 * size,
                           g->u0, g->v0, g->u1, g->v1});
        pen += g->advance * size;
        if (k + 1 < text.size()) pen += Kern(text[k], text[k + 1]) * size;
    }
}

float Font::EdgeWidth(float size) const {
    // One screen pixel is bakeSize/size atlas pixels; soften over about 0.7 of a screen pixel.
    const float atlasPixelsPerScreenPixel = bakeSize_ / std::max(size, 1.0f);
    return std::min(0.25f, 0.7f * distPerPixel_ * atlasPixelsPerScreenPixel);
}

float Font::Reach() const {
    return static_cast<float>(kPadding) * distPerPixel_;
}

float Font::Dilation(float ems) const {
    // Stops at 80% of the reach, leaving field beyond the moved edge for softening. The limit is
    // met at 0.1 em (6.4 of the 8 padding pixels), so heavier growth looks no thicker.
    return std::clamp(ems * bakeSize_ * distPerPixel_, 0.0f, Reach() * 0.8f);
}

TextFit Font::Fit(const std::string& text, float size, const Rect& area, TextAlign align, float rim) const {
    TextFit f;
    if (text.empty() || size <= 0) return f;
    const auto inkWidth = [&](const std::string& line, float s) { return Measure(line, s) + 2 * rim * s; };
    f.lines = {text};
    float widest = inkWidth(text, size);
    if (widest > area.w) {
        auto wrapped = Wrap(text, size, area.w - 2 * rim * size);
        // Wrapping is kept only if the lines fit the height at full size: two lines at size 20
        // take 43.2, so a height of 44 passes and 40 does not. Otherwise the text stays one line
        // and is shrunk.
        if (wrapped.size() > 1 && static_cast<float>(wrapped.size()) * size * 1.08f <= area.h * 1.02f) {
            f.lines = wrapped;
            widest = 0;
            for (const auto& l : f.lines) widest = std::max(widest, inkWidth(l, size));
        }
    }
    // Also catches a single word wider than the area, which Wrap leaves whole. Width is
    // proportional to size, so one step suffices: 300 wide in 200 turns size 30 into 20.
    if (widest > area.w) size *= area.w / widest;
    // The block of lines from the first capitals' top to the last baseline, rim included.
    const auto blockHeight = [&](float s) {
        return static_cast<float>(f.lines.size() - 1) * s * 1.08f + CapHeight(s) + 2 * rim * s;
    };
    if (blockHeight(size) > area.h * 1.15f) size *= area.h * 1.15f / blockHeight(size);
    f.size = size;
    f.lineHeight = size * 1.08f;
    const float block = static_cast<float>(f.lines.size() - 1) * f.lineHeight + CapHeight(size);
    // Centres the block without its rim. With area.y 100, height 60 and one line whose capitals
    // are 28 high, the block starts at 116 and the baseline is 144.
    f.firstBaseline = area.y + (area.h - block) * 0.5f + CapHeight(size);
    float left = area.x + area.w, right = area.x, deepest = 0;
    for (size_t i = 0; i < f.lines.size(); ++i) {
        const float lw = Measure(f.lines[i], size);
        const float x = align == TextAlign::Left    ? area.x + rim * size
                        : align == TextAlign::Right ? area.x + area.w - lw - rim * size
                                                    : area.x + (area.w - lw) * 0.5f;
        f.x.push_back(x);
        left = std::min(left, x);
        right = std::max(right, x + lw);
        // Descent is negative, so subtracting it moves the ink's bottom down. The font's full
        // descent is used for any of these characters; other lines end at their baseline.
        const bool descends = f.lines[i].find_first_of("gjpqy,;()") != std::string::npos;
        if (descends)
            deepest = static_cast<float>(i) * f.lineHeight - Descent(size);
        else
            deepest = std::max(deepest, static_cast<float>(i) * f.lineHeight);
    }
    const float r = rim * size;
    f.ink = {left - r, f.firstBaseline - CapHeight(size) - r, right - left + 2 * r, CapHeight(size) + deepest + 2 * r};
    return f;
}

// Fills lines greedily, handling each '\n' paragraph separately. An empty paragraph still yields
// an empty line, so blank lines survive, and a word wider than maxWidth gets a line of its own
// uncut.
std::vector<std::string> Font::Wrap(const std::string& text, float size, float maxWidth) const {
    std::vector<std::string> lines;
    std::string para;
    auto flushPara = [&](const std::string& p) {
        std::string line;
        size_t i = 0;
        // The <= lets an empty paragraph run once; i = j + 1 then passes the end and stops the
        // loop.
        while (i <= p.size()) {
            size_t j = p.find(' ', i);
            if (j == std::string::npos) j = p.size();
            const std::string word = p.substr(i, j - i);
            const std::string cand = line.empty() ? word : line + " " + word;
            if (!line.empty() && Measure(cand, size) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = cand;
            }
            i = j + 1;
        }
        lines.push_back(line);
    };
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        flushPara(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace engine::gl

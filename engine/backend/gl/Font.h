// One font as a signed-distance atlas (stb_truetype), so text stays crisp at every size, and the
// layout of a line: glyph quads, kerning, measuring and fitting into a rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine::gl {

struct GlyphQuad {
    // Corners relative to the pen on the baseline, in pixels at the given size (y down).
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

class Font {
public:
    // Reads a TrueType file and bakes the printable ASCII range; false when it cannot.
    bool Load(const std::string& path, std::string* error);
    [[nodiscard]] bool Loaded() const { return !atlas_.empty(); }

    [[nodiscard]] int AtlasWidth() const { return atlasW_; }
    [[nodiscard]] int AtlasHeight() const { return atlasH_; }
    [[nodiscard]] const std::vector<uint8_t>& Atlas() const { return atlas_; }

    // Width of a line at a pixel size (the size of an em).
    [[nodiscard]] float Measure(const std::string& text, float size) const;
    // Quads of a line with the pen starting at (x, baseline).
    void Layout(const std::string& text, float size, float x, float baseline, std::vector<GlyphQuad>& out) const;
    // Ascent and descent of the font at a size (descent is negative).
    [[nodiscard]] float Ascent(float size) const { return ascent_ * size; }
    [[nodiscard]] float Descent(float size) const { return descent_ * size; }
    // Height of the capitals at a size: what centres a label of capitals visually.
    [[nodiscard]] float CapHeight(float size) const { return capHeight_ * size; }

    // Edge softness for the distance field at a drawn size (in distance units, for smoothstep).
    [[nodiscard]] float EdgeWidth(float size) const;

    // Splits text into lines that fit maxWidth at a size, breaking at spaces (and at '\n').
    [[nodiscard]] std::vector<std::string> Wrap(const std::string& text, float size, float maxWidth) const;

    static constexpr int kFirst = 32, kLast = 126;

private:
    struct Glyph {
        float advance = 0;                     // in ems
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bitmap rectangle relative to the pen, in ems (y down)
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    [[nodiscard]] const Glyph* Find(char c) const;
    float Kern(char a, char b) const;

    std::vector<uint8_t> ttf_;
    std::vector<uint8_t> atlas_;
    int atlasW_ = 0, atlasH_ = 0;
    std::vector<Glyph> glyphs_;
    std::vector<float> kern_;  // (kLast-kFirst+1)^2 pair adjustments, in ems
    float ascent_ = 0, descent_ = 0, capHeight_ = 0.7f;
    float bakeSize_ = 0;      // pixel size of the atlas glyphs
    float distPerPixel_ = 0;  // distance-field units per atlas pixel
};

}  // namespace engine::gl

// One font as a signed-distance atlas (stb_truetype), so text stays crisp at every size, and the
// layout of a line: glyph quads, kerning, measuring and fitting into a rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/UI.h"

namespace engine::gl {

struct GlyphQuad {
    // Corners relative to the pen on the baseline, in pixels at the given size (y down).
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// A label laid into its rectangle: the lines, where each starts, and the ink they cover.
struct TextFit {
    float size = 0;  // pixels per em after shrinking to fit
    std::vector<std::string> lines;
    std::vector<float> x;  // left end of each line's pen
    float firstBaseline = 0, lineHeight = 0;
    Rect ink;  // what the glyphs and their rim cover (capitals' top to the deepest descender)
};

// How far a label's glyphs reach beyond their advance on every side, in ems: a bold label's
// heavier strokes, and its rim when it has one.
inline constexpr float kBoldGrow = 0.02f;
inline float RimOf(const Text& t) {
    return (t.bold ? kBoldGrow : 0.0f) + (t.outline.a > 0.003f ? t.outlineWidth : 0.0f);
}

class Font {
public:
    // Bakes the printable ASCII range of a TrueType font into the atlas (FontBake.cpp: the build's
    // font baker does it; a program only loads what that wrote).
    bool Bake(const std::vector<uint8_t>& ttf, std::string* error);
    // The baked font as bytes, and back: metrics, glyphs, kerning and the atlas.
    [[nodiscard]] std::vector<uint8_t> Save() const;
    bool Parse(const std::vector<uint8_t>& data, std::string* error);
    // Reads a baked font file (Save's bytes); false with the reason when it cannot.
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
    // How far the edge moves out to grow every stroke by `ems` (in distance units), within the
    // reach of the field.
    [[nodiscard]] float Dilation(float ems) const;
    // How far out from an edge the field reaches, in distance units: an edge moved out further
    // than this would show the edges of the glyphs' quads.
    [[nodiscard]] float Reach() const;

    // Lays text into a rectangle at a size: wrapped at spaces when the rectangle has room for
    // more lines, otherwise shrunk, so that no line leaves it; centred vertically on the
    // capitals. `rim` is what each glyph reaches beyond its advance on every side, in ems (a
    // heavier stroke, an outline), and is kept inside too.
    [[nodiscard]] TextFit Fit(const std::string& text, float size, const Rect& area, TextAlign align,
                              float rim = 0) const;

    // Splits text into lines that fit maxWidth at a size, breaking at spaces (and at '\n').
    [[nodiscard]] std::vector<std::string> Wrap(const std::string& text, float size, float maxWidth) const;

    static constexpr int kFirst = 32, kLast = 126;

private:
    struct Glyph {
        float advance = 0;                     // in ems
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bitmap rectangle relative to the pen, in ems (y down)
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    // Where a glyph's field lies in the atlas, in atlas pixels (nothing for a blank glyph).
    struct Place {
        uint16_t x = 0, y = 0, w = 0, h = 0;
    };
    // A baked file holds the glyphs field by field (every glyph's advance, then every x0 ...), as
    // each field's numbers are alike.
    static constexpr float Glyph::*kGlyphFields[] = {&Glyph::advance, &Glyph::x0, &Glyph::y0, &Glyph::x1, &Glyph::y1};
    static constexpr uint16_t Place::*kPlaceFields[] = {&Place::x, &Place::y, &Place::w, &Place::h};
    void PlaceGlyphs();  // the glyphs' atlas coordinates from their places
    [[nodiscard]] const Glyph* Find(char c) const;
    float Kern(char a, char b) const;

    std::vector<uint8_t> atlas_;
    int atlasW_ = 0, atlasH_ = 0;
    std::vector<Glyph> glyphs_;
    std::vector<Place> places_;  // one a glyph; the atlas is zero outside them
    std::vector<float> kern_;    // (kLast-kFirst+1)^2 pair adjustments, in ems
    float ascent_ = 0, descent_ = 0, capHeight_ = 0.7f;
    float bakeSize_ = 0;      // pixel size of the atlas glyphs
    float distPerPixel_ = 0;  // distance-field units per atlas pixel
    float reach_ = 0;         // how far out from an edge the field reaches, in distance units
};

}  // namespace engine::gl

// Reading and writing a baked font, and laying out lines of text.
#include "engine/backend/gl/Font.h"

#include "engine/backend/core/Files.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace engine::gl {

namespace {

// A baked font file: this tag, the metrics, the glyphs' metrics and places in the atlas (field by
// field), the kerning pairs that are not zero (the few values they take, then each pair's place
// as its distance from the one before, a byte and 255 going on, then each pair's value as its
// number in those), and then each glyph's field (the atlas is zero between them), range coded. Each pixel is told as
// its difference from the plane through its left, upper and upper-left neighbours in the glyph, held within 0..255; the
// glyph's own first row and column are told from the pixel before them, and nothing is told from across a glyph's
// border. A distance field is nearly a plane near every edge, so the differences are mostly zeros and small numbers;
// how small depends on the neighbourhood (how far its own pixels missed their planes, how steep it is, whether it
// reaches the field's empty rim), so each difference is coded with the odds learnt so far in a neighbourhood of its
// kind.
constexpr char kTag[8] = {'E', 'Y', 'E', 'F', 'O', 'N', 'T', '4'};

// The plane's value at (x, y) of a glyph whose first pixel is at `at`, from the pixels known before.
uint8_t Predicted(const uint8_t* at, size_t stride, size_t x, size_t y) {
    if (y == 0) return x > 0 ? at[x - 1] : 0;
    if (x == 0) return at[(y - 1) * stride];
    const int left = at[y * stride + x - 1], up = at[(y - 1) * stride + x], corner = at[(y - 1) * stride + x - 1];
    return static_cast<uint8_t>(std::clamp(left + up - corner, 0, 255));
}

// A difference taken as a signed byte and folded so that small ones of either sign are small:
// 0, -1, 1, -2, 2 ... become 0, 1, 2, 3, 4 ...
uint8_t Folded(uint8_t difference) {
    const int d = static_cast<int8_t>(difference);
    return static_cast<uint8_t>(d >= 0 ? 2 * d : -2 * d - 1);
}
uint8_t Unfolded(uint8_t folded) {
    return static_cast<uint8_t>(folded & 1 ? -((folded + 1) >> 1) : folded >> 1);
}

// An adaptive binary range coder. Each bit is coded with its model's chance of a zero (in
// 1/65536ths), which then moves toward what was coded: by a half, a third, a quarter ... of the
// way while the model is new (so it soon holds the odds seen so far), then by a 64th. A folded
// difference is coded as whether it is 0, else whether it is 1, 2 or 3 (most are one of these),
// and else as the eight bits of what it is over 3, a path down a tree of 255 models, each of
// which learns the odds of one bit given the bits above it.
constexpr int kChanceBits = 16;
constexpr uint32_t kCertain = 1u << kChanceBits;
constexpr uint32_t kTop = 1u << 24;       // the range is kept at least this wide, a byte at a time
constexpr unsigned kSmall = 4;            // the differences told one by one before the tree
constexpr size_t kModels = 256 + kSmall;  // the tree's (from 1), then the small ones'

struct Model {
    static constexpr uint32_t kLeast = 32, kSlowest = 62;
    // What a step toward the bit coded is, in 1/65536ths of the way: 1 / (seen + 2), so that
    // learning multiplies instead of dividing.
    static constexpr auto kStep = [] {
        std::array<uint32_t, kSlowest + 1> step{};
        for (uint32_t i = 0; i < step.size(); ++i) step[i] = kCertain / (i + 2);
        return step;
    }();
    uint16_t chance = kCertain / 2;
    uint8_t seen = 0;
    void Learn(unsigned bit) {
        const uint32_t step = kStep[seen];
        const uint32_t c = bit == 0 ? chance + (((kCertain - chance) * step) >> kChanceBits)
                                    : chance - ((chance * step) >> kChanceBits);
        chance = static_cast<uint16_t>(std::clamp(c, kLeast, kCertain - kLeast));
        if (seen < kSlowest) ++seen;
    }
};

class RangeEncoder {
public:
    explicit RangeEncoder(std::vector<uint8_t>& out) : out_(out) {}
    void Bit(Model& m, unsigned bit) {
        const uint32_t bound = (range_ >> kChanceBits) * m.chance;
        if (bit == 0) {
            range_ = bound;
        } else {
            low_ += bound;
            range_ -= bound;
        }
        m.Learn(bit);
        while (range_ < kTop) {
            range_ <<= 8;
            ShiftLow();
        }
    }
    void Difference(Model* models, uint8_t folded) {
        for (unsigned small = 0; small < kSmall; ++small) {
            const unsigned more = folded != small ? 1 : 0;
            Bit(models[256 + small], more);
            if (more == 0) return;
        }
        unsigned node = 1;
        const auto over = static_cast<uint8_t>(folded - kSmall);
        for (int i = 7; i >= 0; --i) {
            const unsigned bit = (over >> i) & 1u;
            Bit(models[node], bit);
            node = node * 2 + bit;
        }
    }
    // Writes out what is still held: the decoder then reads exactly the bytes written.
    void Finish() {
        for (int i = 0; i < 5; ++i) ShiftLow();
    }

private:
    // Moves the top byte of `low_` out. A byte of 0xFF is held back until it is known whether a
    // carry reaches it; the very first byte (nothing, or a carry into nothing) is never written,
    // as the decoder's 32 bits do not see it.
    void ShiftLow() {
        if (static_cast<uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
            const auto carry = static_cast<uint8_t>(low_ >> 32);
            for (uint8_t next = cache_; held_ > 0; --held_, next = 0xFF) {
                if (!first_) out_.push_back(static_cast<uint8_t>(next + carry));
                first_ = false;
            }
            cache_ = static_cast<uint8_t>(low_ >> 24);
        }
        ++held_;
        low_ = (low_ & 0x00FFFFFFu) << 8;
    }
    std::vector<uint8_t>& out_;
    uint64_t low_ = 0;
    uint32_t range_ = 0xFFFFFFFFu;
    uint8_t cache_ = 0;
    size_t held_ = 1;
    bool first_ = true;
};

// Reads what RangeEncoder wrote. Past the end it reads zeros and says so (`Overran`): a stream cut
// short is refused, never read beyond.
class RangeDecoder {
public:
    RangeDecoder(const uint8_t* in, size_t size) : in_(in), end_(in + size) {
        for (int i = 0; i < 4; ++i) code_ = (code_ << 8) | Next();
    }
    unsigned Bit(Model& m) {
        const uint32_t bound = (range_ >> kChanceBits) * m.chance;
        const unsigned bit = code_ < bound ? 0 : 1;
        if (bit == 0) {
            range_ = bound;
        } else {
            code_ -= bound;
            range_ -= bound;
        }
        m.Learn(bit);
        while (range_ < kTop) {
            range_ <<= 8;
            code_ = (code_ << 8) | Next();
        }
        return bit;
    }
    uint8_t Difference(Model* models) {
        for (unsigned small = 0; small < kSmall; ++small)
            if (Bit(models[256 + small]) == 0) return static_cast<uint8_t>(small);
        unsigned node = 1;
        while (node < 256) node = node * 2 + Bit(models[node]);
        return static_cast<uint8_t>(node - 256 + kSmall);
    }
    [[nodiscard]] bool Overran() const { return overran_; }
    // Every byte read, and none wanted beyond them.
    [[nodiscard]] bool ReadAll() const { return !overran_ && in_ == end_; }

private:
    uint8_t Next() {
        if (in_ == end_) {
            overran_ = true;
            return 0;
        }
        return *in_++;
    }
    const uint8_t* in_;
    const uint8_t* end_;
    uint32_t code_ = 0, range_ = 0xFFFFFFFFu;
    bool overran_ = false;
};

// The kind of neighbourhood a pixel's difference is coded in: how far its left, upper, upper-left
// and upper-right neighbours missed their planes (folded), which way its left and upper ones
// missed, how steep the field is at its left and upper neighbours, and whether one of them is on
// the field's empty rim. Nothing outside the glyph counts (it reads as zero).
constexpr int kMissed[] = {0, 1, 2, 4, 8, 16};
constexpr int kSteep[] = {0, 2, 4, 6, 8, 12, 16, 24};
constexpr size_t kWays = 3;  // no miss, over, under
constexpr size_t kKinds = (std::size(kMissed) + 1) * (std::size(kSteep) + 1) * 2 * kWays * kWays;
// Which band of `edges` each number is in, looked up: the numbers above the last edge are all in
// the last band.
struct Bands {
    static constexpr size_t kSpan = 34;
    template <size_t N>
    constexpr explicit Bands(const int (&edges)[N]) {
        static_assert(N > 0);
        for (size_t v = 0; v < kSpan; ++v) {
            size_t i = 0;
            while (i<N&& static_cast<int>(v)> edges[i]) ++i;
            band[v] = static_cast<uint8_t>(i);
        }
    }
    [[nodiscard]] size_t Of(int v) const { return band[static_cast<size_t>(std::min(v, int{kSpan} - 1))]; }
    uint8_t band[kSpan] = {};
};
constexpr Bands kMissedBands(kMissed), kSteepBands(kSteep);
static_assert(kMissed[std::size(kMissed) - 1] + 1 < int{Bands::kSpan} &&
              kSteep[std::size(kSteep) - 1] + 1 < int{Bands::kSpan});
size_t Way(uint8_t folded) {
    return folded == 0 ? 0 : 1 + (folded & 1);
}
size_t Kind(const uint8_t* at, size_t stride, const uint8_t* folded, size_t w, size_t x, size_t y) {
    const bool hasLeft = x > 0, hasUp = y > 0;
    const int left = hasLeft ? at[y * stride + x - 1] : 0, up = hasUp ? at[(y - 1) * stride + x] : 0;
    const int corner = hasLeft && hasUp ? at[(y - 1) * stride + x - 1] : 0;
    const uint8_t missedLeft = hasLeft ? folded[y * w + x - 1] : 0, missedUp = hasUp ? folded[(y - 1) * w + x] : 0;
    int missed = missedLeft + missedUp;
    if (hasLeft && hasUp) missed += folded[(y - 1) * w + x - 1];
    if (hasUp && x + 1 < w) missed += folded[(y - 1) * w + x + 1];
    const int steep = std::abs(left - corner) + std::abs(up - corner);
    const bool rim = left == 0 || up == 0;
    size_t kind = kMissedBands.Of(missed);
    kind = kind * (std::size(kSteep) + 1) + kSteepBands.Of(steep);
    kind = kind * 2 + (rim ? 1 : 0);
    return (kind * kWays + Way(missedLeft)) * kWays + Way(missedUp);
}

// Walks the glyphs' pixels in the order they are stored, each with the models of its
// neighbourhood's kind and its plane's value; `coder.Pixel` writes or reads the pixel's difference
// and returns it folded, which the pixels after it take their kind from. Stops early when the
// coder has gone wrong.
template <typename Places, typename Pixel, typename Coder>
void WalkGlyphs(const Places& places, Pixel* atlas, size_t stride, Coder& coder) {
    std::vector<Model> models(kKinds * kModels);
    std::vector<uint8_t> folded;
    for (const auto& p : places) {
        Pixel* at = atlas + p.y * stride + p.x;
        folded.assign(size_t{p.w} * p.h, 0);
        for (size_t y = 0; y < p.h; ++y) {
            if (coder.Stopped()) return;
            for (size_t x = 0; x < p.w; ++x) {
                Model* kind = models.data() + Kind(at, stride, folded.data(), p.w, x, y) * kModels;
                folded[y * p.w + x] = coder.Pixel(kind, at[y * stride + x], Predicted(at, stride, x, y));
            }
        }
    }
}

constexpr int kGlyphs = Font::kLast - Font::kFirst + 1;
constexpr uint32_t kMaxAtlasSide = 4096;

class Writer {
public:
    template <typename T>
    void Put(T v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof v);
    }
    std::vector<uint8_t> bytes;
};

class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& b) : b_(b) {}
    template <typename T>
    bool Get(T& v) {
        if (b_.size() - at_ < sizeof v) return false;
        std::memcpy(&v, b_.data() + at_, sizeof v);
        at_ += sizeof v;
        return true;
    }
    [[nodiscard]] size_t Left() const { return b_.size() - at_; }
    [[nodiscard]] const uint8_t* Here() const { return b_.data() + at_; }

private:
    const std::vector<uint8_t>& b_;
    size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> Font::Save() const {
    Writer w;
    for (char c : kTag) w.Put(c);
    w.Put(static_cast<uint32_t>(atlasW_));
    w.Put(static_cast<uint32_t>(atlasH_));
    for (float f : {ascent_, descent_, capHeight_, bakeSize_, distPerPixel_, reach_}) w.Put(f);
    for (float Glyph::*f : kGlyphFields)
        for (const Glyph& g : glyphs_) w.Put(g.*f);
    for (uint16_t Place::*f : kPlaceFields)
        for (const Place& p : places_) w.Put(p.*f);
    std::vector<size_t> pairs;
    std::vector<float> values;
    for (size_t i = 0; i < kern_.size(); ++i)
        if (kern_[i] != 0) {
            pairs.push_back(i);
            if (std::find(values.begin(), values.end(), kern_[i]) == values.end()) values.push_back(kern_[i]);
        }
    w.Put(static_cast<uint32_t>(pairs.size()));
    w.Put(static_cast<uint16_t>(values.size()));
    for (float v : values) w.Put(v);
    size_t next = 0;
    for (size_t at : pairs) {
        size_t gap = at - next;
        for (; gap >= 255; gap -= 255) w.Put(uint8_t{255});
        w.Put(static_cast<uint8_t>(gap));
        next = at + 1;
    }
    for (size_t at : pairs) {
        const auto v = static_cast<size_t>(std::find(values.begin(), values.end(), kern_[at]) - values.begin());
        if (values.size() > 256)
            w.Put(static_cast<uint16_t>(v));
        else
            w.Put(static_cast<uint8_t>(v));
    }
    struct Writing {
        RangeEncoder out;
        uint8_t Pixel(Model* models, const uint8_t& pixel, uint8_t predicted) {
            const uint8_t f = Folded(static_cast<uint8_t>(pixel - predicted));
            out.Difference(models, f);
            return f;
        }
        static bool Stopped() { return false; }
    } writing{RangeEncoder(w.bytes)};
    WalkGlyphs(places_, atlas_.data(), static_cast<size_t>(atlasW_), writing);
    writing.out.Finish();
    return w.bytes;
}

bool Font::Parse(const std::vector<uint8_t>& data, std::string* error) {
    const auto fail = [&](const char* why) {
        if (error) *error = why;
        atlas_.clear();
        return false;
    };
    Reader r(data);
    char tag[8];
    for (char& c : tag)
        if (!r.Get(c)) return fail("not a baked font (too short)");
    if (std::memcmp(tag, kTag, sizeof tag) != 0)
        return fail("not a baked font of this version (the build's font baker makes them)");
    uint32_t w = 0, h = 0;
    if (!r.Get(w) || !r.Get(h) || w == 0 || h == 0 || w > kMaxAtlasSide || h > kMaxAtlasSide)
        return fail("a baked font with an atlas of no sane size");
    for (float* f : {&ascent_, &descent_, &capHeight_, &bakeSize_, &distPerPixel_, &reach_})
        if (!r.Get(*f)) return fail("a baked font cut short in its metrics");
    glyphs_.assign(kGlyphs, {});
    places_.assign(kGlyphs, {});
    for (float Glyph::*f : kGlyphFields)
        for (Glyph& g : glyphs_)
            if (!r.Get(g.*f)) return fail("a baked font cut short in its glyphs");
    for (uint16_t Place::*f : kPlaceFields)
        for (Place& p : places_)
            if (!r.Get(p.*f)) return fail("a baked font cut short in its glyphs");
    size_t pixels = 0;
    for (const Place& p : places_) {
        if (uint32_t{p.x} + p.w > w || uint32_t{p.y} + p.h > h)
            return fail("a baked font with a glyph outside its atlas");
        pixels += size_t{p.w} * p.h;
    }
    // The glyphs lie side by side in the atlas: more of them than it holds is a damaged file (and
    // would be work without end to read).
    if (pixels > size_t{w} * h) return fail("a baked font whose glyphs overlap");
    kern_.assign(static_cast<size_t>(kGlyphs * kGlyphs), 0);
    uint32_t pairs = 0;
    uint16_t kinds = 0;
    if (!r.Get(pairs) || pairs > kern_.size() || !r.Get(kinds) || kinds > pairs)
        return fail("a baked font with too many kerning pairs");
    std::vector<float> values(kinds);
    for (float& v : values)
        if (!r.Get(v)) return fail("a baked font cut short in its kerning");
    std::vector<size_t> at(pairs);
    size_t next = 0;
    for (size_t& a : at) {
        uint8_t gap = 0;
        a = next;
        do {
            if (!r.Get(gap)) return fail("a baked font cut short in its kerning");
            a += gap;
        } while (gap == 255 && a < kern_.size());
        if (a >= kern_.size()) return fail("a baked font with a bad kerning pair");
        next = a + 1;
    }
    for (size_t a : at) {
        uint16_t v = 0;
        uint8_t narrow = 0;
        if (kinds > 256 ? !r.Get(v) : !r.Get(narrow)) return fail("a baked font cut short in its kerning");
        if (kinds <= 256) v = narrow;
        if (v >= kinds) return fail("a baked font with a bad kerning pair");
        kern_[a] = values[v];
    }
    atlas_.assign(static_cast<size_t>(w) * h, 0);
    struct Reading {
        RangeDecoder in;
        uint8_t Pixel(Model* models, uint8_t& pixel, uint8_t predicted) {
            const uint8_t f = in.Difference(models);
            pixel = static_cast<uint8_t>(predicted + Unfolded(f));
            return f;
        }
        [[nodiscard]] bool Stopped() const { return in.Overran(); }
    } reading{RangeDecoder(r.Here(), r.Left())};
    WalkGlyphs(places_, atlas_.data(), size_t{w}, reading);
    if (!reading.in.ReadAll()) return fail("a baked font whose atlas is cut short or runs on");
    atlasW_ = static_cast<int>(w);
    atlasH_ = static_cast<int>(h);
    PlaceGlyphs();
    return true;
}

void Font::PlaceGlyphs() {
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        const Place& p = places_[i];
        Glyph& g = glyphs_[i];
        g.u0 = static_cast<float>(p.x) / static_cast<float>(atlasW_);
        g.v0 = static_cast<float>(p.y) / static_cast<float>(atlasH_);
        g.u1 = static_cast<float>(p.x + p.w) / static_cast<float>(atlasW_);
        g.v1 = static_cast<float>(p.y + p.h) / static_cast<float>(atlasH_);
    }
}

bool Font::Load(const std::string& path, std::string* error) {
    // Read as the game's other files are (a mounted pack first: the page has no file system); a
    // baked atlas is some hundred kilobytes, 16 MiB is far more than any could be.
    const backend::FileRead f = backend::ReadFile(path, size_t{16} << 20);
    if (f.status != backend::FileRead::Status::Ok) {
        if (error)
            *error = path + ": " +
                     (f.status == backend::FileRead::Status::Missing ? "missing or unreadable" : backend::Describe(f));
        return false;
    }
    const std::vector<uint8_t> data(f.bytes.begin(), f.bytes.end());
    std::string why;
    if (!Parse(data, &why)) {
        if (error) *error = path + ": " + why;
        return false;
    }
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
    return reach_;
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

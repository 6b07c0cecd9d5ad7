// The JSON value, its reader and its writer.
#include "engine/Json.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Turns JSON text into a tree of values and back, and lets callers look up, change and compare
// what the tree holds. Parse runs a Reader, whose cursor only moves forward while Value,
// Container, Text and Number fill the tree in place; on failure the tree is reset to null. An
// object is two parallel lists, keys_ and items_, matched by position, so whatever adds or removes
// a member must touch both. Dump walks the tree recursively, sending strings through Escape and
// doubles through JsonNumber, which lays out the digits that ShortestDigits finds.
const std::string kNoText;
// Shared results for lookups that find nothing: AsString and the const operator[] return
// references, so they need objects that outlive the call.
const Json kNull{};

// --- Doubles as text. The digits are the shortest that read back to the double, found with
// integers alone on 64-bit "do-it-yourself" floats (Loitsch's Grisu2, with its interval and its
// rounding): the saves, replies and dumps written before this reader and writer came out that way.

struct DiyFp {
    // The value is f * 2^e. There is no hidden bit and no sign, so callers deal with the sign
    // beforehand.
    std::uint64_t f;
    int e;
};

// f * 2^e, rounded to 64 bits.
DiyFp Mul(DiyFp x, DiyFp y) {
    // Schoolbook multiplication on 32-bit halves. The low 64 bits of the 128-bit product are
    // dropped, hence the 64 added to the exponent. The three parts summed in mid are each below
    // 2^32, so mid cannot overflow and its upper half is the carry into the result.
    const std::uint64_t a = x.f >> 32, b = x.f & 0xFFFFFFFFu, c = y.f >> 32, d = y.f & 0xFFFFFFFFu;
    const std::uint64_t ac = a * c, bc = b * c, ad = a * d, bd = b * d;
    std::uint64_t mid = (bd >> 32) + (ad & 0xFFFFFFFFu) + (bc & 0xFFFFFFFFu);
    mid += std::uint64_t{1} << 31;  // round the dropped half
    return {ac + (ad >> 32) + (bc >> 32) + (mid >> 32), x.e + y.e + 64};
}

// Shifts until the top bit is set, keeping the value the same. x.f must not be zero, or the loop
// would never end.
DiyFp Normalize(DiyFp x) {
    while ((x.f >> 63) == 0) {
        x.f <<= 1;
        --x.e;
    }
    return x;
}

// 10^k for k = -300, -292, ... 324 as 64-bit significands rounded to nearest, and their binary
// exponents.
struct CachedPower {
    // The power is f * 2^e. For instance 10^4 is stored as 0x9C40000000000000 with -50, since
    // 0x9C40 is 40000 and 40000 * 2^48 * 2^-50 = 10000.
    std::uint64_t f;
    short e;
};
// These two must match the table: entry i stands for 10^(kFirstPower + i * kPowerStep), and
// ShortestDigits computes both the index and the power from them.
constexpr int kFirstPower = -300;
constexpr int kPowerStep = 8;
constexpr CachedPower kPowers[] = {
    {0xAB70FE17C79AC6CA, -1060}, {0xFF77B1FCBEBCDC4F, -1034}, {0xBE5691EF416BD60C, -1007}, {0x8DD01FAD907FFC3C, -980},
    {0xD3515C2831559A83, -954},  {0x9D71AC8FADA6C9B5, -927},  {0xEA9C227723EE8BCB, -901},  {0xAECC49914078536D, -874},
    {0x823C12795DB6CE57, -847},  {0xC21094364DFB5637, -821},  {0x9096EA6F3848984F, -794},  {0xD77485CB25823AC7, -768},
    {0xA086CFCD97BF97F4, -741},  {0xEF340A98172AACE5, -715},  {0xB23867FB2A35B28E, -688},  {0x84C8D4DFD2C63F3B, -661},
    {0xC5DD44271AD3CDBA, -635},  {0x936B9FCEBB25C996, -608},  {0xDBAC6C247D62A584, -582},  {0xA3AB66580D5FDAF6, -555},
    {0xF3E2F893DEC3F126, -529},  {0xB5B5ADA8AAFF80B8, -502},  {0x87625F056C7C4A8B, -475},  {0xC9BCFF6034C13053, -449},
    {0x964E858C91BA2655, -422},  {0xDFF9772470297EBD, -396},  {0xA6DFBD9FB8E5B88F, -369},  {0xF8A95FCF88747D94, -343},
    {0xB94470938FA89BCF, -316},  {0x8A08F0F8BF0F156B, -289},  {0xCDB02555653131B6, -263},  {0x993FE2C6D07B7FAC, -236},
    {0xE45C10C42A2B3B06, -210},  {0xAA242499697392D3, -183},  {0xFD87B5F28300CA0E, -157},  {0xBCE5086492111AEB, -130},
    {0x8CBCCC096F5088CC, -103},  {0xD1B71758E219652C, -77},   {0x9C40000000000000, -50},   {0xE8D4A51000000000, -24},
    {0xAD78EBC5AC620000, 3},     {0x813F3978F8940984, 30},    {0xC097CE7BC90715B3, 56},    {0x8F7E32CE7BEA5C70, 83},
    {0xD5D238A4ABE98068, 109},   {0x9F4F2726179A2245, 136},   {0xED63A231D4C4FB27, 162},   {0xB0DE65388CC8ADA8, 189},
    {0x83C7088E1AAB65DB, 216},   {0xC45D1DF942711D9A, 242},   {0x924D692CA61BE758, 269},   {0xDA01EE641A708DEA, 295},
    {0xA26DA3999AEF774A, 322},   {0xF209787BB47D6B85, 348},   {0xB454E4A179DD1877, 375},   {0x865B86925B9BC5C2, 402},
    {0xC83553C5C8965D3D, 428},   {0x952AB45CFA97A0B3, 455},   {0xDE469FBD99A05FE3, 481},   {0xA59BC234DB398C25, 508},
    {0xF6C69A72A3989F5C, 534},   {0xB7DCBF5354E9BECE, 561},   {0x88FCF317F22241E2, 588},   {0xCC20CE9BD35C78A5, 614},
    {0x98165AF37B2153DF, 641},   {0xE2A0B5DC971F303A, 667},   {0xA8D9D1535CE3B396, 694},   {0xFB9B7CD9A4A7443C, 720},
    {0xBB764C4CA7A44410, 747},   {0x8BAB8EEFB6409C1A, 774},   {0xD01FEF10A657842C, 800},   {0x9B10A4E5E9913129, 827},
    {0xE7109BFBA19C0C9D, 853},   {0xAC2820D9623BF429, 880},   {0x80444B5E7AA7CF85, 907},   {0xBF21E44003ACDD2D, 933},
    {0x8E679C2F5E44FF8F, 960},   {0xD433179D9C8CB841, 986},   {0x9E19DB92B4E31BA9, 1013},
};

// The digits of v > 0 into buf (at most 17), and the power of ten of the last one.
int ShortestDigits(double v, char* buf, int& exponent10) {
    // With v positive the sign bit is clear, so shifting by 52 leaves just the biased exponent. A
    // biased exponent of 0 marks a subnormal, which has no implicit leading bit and the fixed
    // exponent -1074; other values get that bit added.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const std::uint64_t biased = bits >> 52, fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const DiyFp w = biased == 0 ? DiyFp{fraction, -1074}
                                : DiyFp{fraction + (std::uint64_t{1} << 52), static_cast<int>(biased) - 1075};
    // The interval of texts that read back to v: halfway to either neighbour (the lower one is
    // nearer at a power of two).
    const DiyFp plus = Normalize({2 * w.f + 1, w.e - 1});
    // The lower bound is w.f - 1/2 in units of w, or w.f - 1/4 at a power of two, where the
    // doubles below lie twice as close. The smallest normal exponent is left out because the
    // subnormals below it have the same spacing.
    DiyFp minus = fraction == 0 && biased > 1 ? DiyFp{4 * w.f - 1, w.e - 2} : DiyFp{2 * w.f - 1, w.e - 1};
    // Both ends must share one exponent, so that after multiplying by the same power their
    // significands can be subtracted directly.
    minus.f <<= minus.e - plus.e;
    minus.e = plus.e;

    // A cached power 10^-k that brings the upper end's exponent within [-60, -32].
    const int f = -60 - plus.e - 1;
    // The factor 78913 / 2^18 approximates log10(2), and adding 1 for positive f rounds up. For v
    // = 1.0, plus.e is -63, so f = 2, k = 1, index = (300 + 1 + 7) / 8 = 38 and kc = 4: v is
    // scaled by 10^4, which gives high.e = -63 - 50 + 64 = -49.
    const int k = (f * 78913) / (1 << 18) + (f > 0);
    const int index = (-kFirstPower + k + (kPowerStep - 1)) / kPowerStep;
    const DiyFp c{kPowers[index].f, kPowers[index].e};
    const int kc = kFirstPower + index * kPowerStep;

    // Normalized w has the same exponent as plus, because 2 * w.f + 1 is just one bit longer than
    // w.f. So sw, low and high are all on one scale.
    const DiyFp sw = Mul(Normalize(w), c);
    DiyFp low = Mul(minus, c), high = Mul(plus, c);
    low.f += 1;  // the products are off by up to one unit: keep inside the interval
    high.f -= 1;
    // The digits will be those of v * 10^kc, so the power of ten starts at -kc and is then
    // adjusted by the digits left out or added.
    exponent10 = -kc;

    // Both are measured down from the upper end: delta is the width of the allowed interval and
    // dist is how far below the top v itself lies.
    std::uint64_t delta = high.f - low.f, dist = high.f - sw.f;
    // Treats high.f as fixed point with shift fractional bits. As shift is between 32 and 60, the
    // integral part p1 fits in 32 bits, and p2 is below 2^60, so it can be multiplied by ten
    // without overflow.
    const int shift = -high.e;
    const std::uint64_t one = std::uint64_t{1} << shift;
    auto p1 = static_cast<std::uint32_t>(high.f >> shift);
    std::uint64_t p2 = high.f & (one - 1);

    // The integral digits of the upper end, cut where the rest fits in the interval.
    int n = 1;
    std::uint32_t pow10 = 1;
    // Counts the decimal digits of p1, leaving pow10 at the weight of the first one. The limit of
    // 10 comes first, as pow10 * 10 would overflow 32 bits after 10^9.
    while (n < 10 && p1 >= pow10 * 10) {
        pow10 *= 10;
        ++n;
    }
    int len = 0;
    std::uint64_t rest = 0, unit = 0;
    bool cut = false;
    while (n > 0) {
        buf[len++] = static_cast<char>('0' + p1 / pow10);
        p1 %= pow10;
        --n;
        // What remains of the upper end below the digits written so far. Once it is no more than
        // delta, the digits followed by zeros already lie inside the interval and generation can
        // stop.
        rest = (std::uint64_t{p1} << shift) + p2;
        if (rest <= delta) {
            // The n integral digits not written become powers of ten. For v = 1.0 the scaled upper
            // end is just over 10000: the first digit is 1, n is 4, and the exponent goes from -4
            // to 0.
            exponent10 += n;
            unit = std::uint64_t{pow10} << shift;
            cut = true;
            break;
        }
        pow10 /= 10;
    }
    if (!cut) {
        // Then fractional ones.
        int m = 0;
        do {
            // Each round moves the next decimal digit above the binary point. delta and dist grow
            // by the same factor, to stay comparable with p2.
            p2 *= 10;
            buf[len++] = static_cast<char>('0' + (p2 >> shift));
            p2 &= one - 1;
            ++m;
            delta *= 10;
            dist *= 10;
        } while (p2 > delta);
        exponent10 -= m;
        rest = p2;
        unit = one;
    }
    // Step the last digit down while that comes nearer v and stays inside.
    while (rest < dist && delta - rest >= unit && (rest + unit < dist || dist - rest > rest + unit - dist)) {
        // Lowering the last digit by one moves the written number down by unit, so its distance
        // from the upper end grows by as much. The digits start from the top of the interval,
        // which is why only downward steps are needed.
        --buf[len - 1];
        rest += unit;
    }
    return len;
}

// --- Texts.

void Escape(std::string& out, std::string_view s) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out += kHex[c >> 4];
                        out += kHex[c & 15];
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        // A UTF-8 sequence passes whole; the longest start of one that cannot go on is one U+FFFD.
        const int need = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
        // j runs over the bytes that can continue the sequence and stops at the first that cannot.
        // For E2 82 41 it stops at 41, so the first two bytes become one U+FFFD and the A is read
        // again as a character of its own.
        size_t j = i + 1;
        for (int k = 0; k < need && j < s.size(); ++k, ++j) {
            const auto b = static_cast<unsigned char>(s[j]);
            unsigned lo = 0x80, hi = 0xBF;
            // The narrower ranges for the second byte shut out overlong forms (E0, F0), surrogates
            // (ED) and code points above U+10FFFF (F4). Text keeps the same ranges when reading.
            if (k == 0 && c == 0xE0) lo = 0xA0;
            if (k == 0 && c == 0xED) hi = 0x9F;
            if (k == 0 && c == 0xF0) lo = 0x90;
            if (k == 0 && c == 0xF4) hi = 0x8F;
            if (b < lo || b > hi) break;
        }
        if (need > 0 && j - i == static_cast<size_t>(need) + 1)
            out.append(s.substr(i, j - i));
        else
            out += "\xEF\xBF\xBD";
        i = j;
    }
    out += '"';
}

// --- The reader: one pass over the text, recursive to kMaxDepth.

class Reader {
public:
    // Keeps pointers into the caller's text and copies nothing, so the text must outlive the
    // reader. The text need not end in a zero byte; reads are bounded by end_.
    explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // Skips a UTF-8 byte order mark, reads exactly one value and accepts just whitespace after it.
    // Empty text is refused, since Value finds nothing to read.
    bool Document(Json& out) {
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
        if (!Value(out, 0)) return false;
        Space();
        return p_ == end_;
    }

private:
    void Space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }

    // Moves the cursor only on a full match. It doesn't look at what follows: in "truex" the word
    // matches, and the x is refused by the caller that expects a comma, a bracket or the end.
    bool Word(const char* w) {
        const size_t n = std::strlen(w);
        if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, w, n) != 0) return false;
        p_ += n;
        return true;
    }

    // Picks the reader from the first character; depth is the number of lists and objects already
    // open around this value. On false, out may be half filled, which is fine because Parse then
    // clears it.
    bool Value(Json& out, int depth) {
        Space();
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
            case '[':
                return Container(out, depth + 1);
            case '"': {
                std::string s;
                if (!Text(s)) return false;
                out = Json(std::move(s));
                return true;
            }
            case 't':
                out = Json(true);
                return Word("true");
            case 'f':
                out = Json(false);
                return Word("false");
            case 'n':
                out = Json();
                return Word("null");
            default:
                return Number(out);
        }
    }

    // A list or an object: its entries up to the closing bracket, a comma between each two.
    bool Container(Json& out, int depth) {
        // Each level of nesting takes stack through Value and Container, so this bound keeps
        // deeply nested text from exhausting it.
        if (depth > Json::kMaxDepth) return false;
        const bool object = *p_++ == '{';
        const char close = object ? '}' : ']';
        out = object ? Json::Object() : Json::Array();
        Space();
        // An empty container is accepted here and not inside the loop, so a trailing comma is
        // refused: after the comma in "[1,]" the loop wants a value and finds the bracket.
        if (p_ != end_ && *p_ == close) {
            ++p_;
            return true;
        }
        for (;;) {
            if (object) {
                Space();
                std::string key;
                // Text skips its first character without looking at it, so the quote has to be
                // checked here.
                if (p_ == end_ || *p_ != '"' || !Text(key)) return false;
                Space();
                if (p_ == end_ || *p_++ != ':') return false;
                // A key given twice keeps its first place and its last value.
                if (!Value(out[key], depth)) return false;
            } else {
                // The entry is added first and then read in place, which saves a move. Nothing
                // else is added to out until the nested Value returns, so the reference stays
                // good.
                out.PushBack(Json());
                if (!Value(out[out.size() - 1], depth)) return false;
            }
            Space();
            if (p_ == end_) return false;
            const char c = *p_++;
            if (c == close) return true;
            if (c != ',') return false;
        }
    }

    // Reads exactly four hex digits in either case, so v ends up between 0 and 0xFFFF.
    bool Hex4(unsigned& v) {
        if (end_ - p_ < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0) return false;
            v = v * 16 + static_cast<unsigned>(d);
        }
        return true;
    }

    // Appends cp as one to four bytes. It does no checking: Text has already refused lone
    // surrogates, and a joined pair cannot exceed U+10FFFF.
    static void Utf8(std::string& s, unsigned cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // A quoted text: escapes resolved, raw control characters and invalid UTF-8 refused.
    bool Text(std::string& s) {
        // Steps over the opening quote, which the caller has already seen. Characters are appended
        // to s, so callers pass an empty string.
        ++p_;
        for (;;) {
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_++);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c == '\\') {
                if (p_ == end_) return false;
                switch (*p_++) {
                    case '"':
                        s += '"';
                        break;
                    case '\\':
                        s += '\\';
                        break;
                    case '/':
                        s += '/';
                        break;
                    case 'b':
                        s += '\b';
                        break;
                    case 'f':
                        s += '\f';
                        break;
                    case 'n':
                        s += '\n';
                        break;
                    case 'r':
                        s += '\r';
                        break;
                    case 't':
                        s += '\t';
                        break;
                    case 'u': {
                        unsigned cp = 0;
                        if (!Hex4(cp)) return false;
                        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a lone low surrogate
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            unsigned low = 0;
                            if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        }
                        Utf8(s, cp);
                        break;
                    }
                    default:
                        return false;
                }
                continue;
            }
            s += static_cast<char>(c);
            if (c < 0x80) continue;
            // The lead byte is already in s; the loop below checks and appends its continuation
            // bytes. Unlike Escape, which substitutes a replacement character, reading fails on a
            // malformed or cut-off sequence.
            const int need = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
            if (need < 0) return false;
            for (int k = 0; k < need; ++k) {
                if (p_ == end_) return false;
                const auto b = static_cast<unsigned char>(*p_++);
                unsigned lo = 0x80, hi = 0xBF;
                if (k == 0 && c == 0xE0) lo = 0xA0;
                if (k == 0 && c == 0xED) hi = 0x9F;
                if (k == 0 && c == 0xF0) lo = 0x90;
                if (k == 0 && c == 0xF4) hi = 0x8F;
                if (b < lo || b > hi) return false;
                s += static_cast<char>(b);
            }
        }
    }

    // Tests for the end before reading, so it may be called with the cursor at the end of the
    // text.
    static bool Digit(const char* p, const char* end) { return p != end && *p >= '0' && *p <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?: whole ones exact within 64 bits (signed when
    // negative), the rest read as the nearest double, refused beyond a double's range.
    bool Number(Json& out) {
        // Checks the grammar by hand first, because strtod alone would also take forms JSON
        // forbids, such as hex or "inf". It is also where any unexpected first character ends up,
        // and is refused for not being a digit.
        const char* start = p_;
        if (*p_ == '-') ++p_;
        if (!Digit(p_, end_)) return false;
        // After a leading 0 no further digits are taken, so "01" leaves the 1 behind for the
        // caller to refuse.
        if (*p_ == '0')
            ++p_;
        else
            while (Digit(p_, end_)) ++p_;
        bool whole = true;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (!Digit(p_, end_)) return false;
            while (Digit(p_, end_)) ++p_;
            // A fraction or an exponent makes the number a double even if its value is whole, so
            // 1.0 and 1e3 don't become integers.
            whole = false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!Digit(p_, end_)) return false;
            while (Digit(p_, end_)) ++p_;
            whole = false;
        }
        // An integer too large for 64 bits makes from_chars report an error and falls through to
        // the double below: 18446744073709551615 stays exact, while 18446744073709551616 becomes a
        // double.
        if (whole) {
            if (*start == '-') {
                long long v = 0;
                if (std::from_chars(start, p_, v).ec == std::errc()) {
                    out = Json(v);
                    return true;
                }
            } else {
                unsigned long long v = 0;
                if (std::from_chars(start, p_, v).ec == std::errc()) {
                    out = Json(v);
                    return true;
                }
            }
        }
        // strtod wants a terminated text; a number is short unless it is padded with digits.
        const std::string text(start, p_);
        const double d = std::strtod(text.c_str(), nullptr);
        // Overflow such as 1e400 comes back from strtod as infinity. A number too small for a
        // double isn't refused; it reads as zero or a subnormal.
        if (!std::isfinite(d)) return false;
        out = Json(d);
        return true;
    }

    const char* p_;
    const char* end_;
};

}  // namespace

// Each finite result contains a point or an exponent, so Number reads it back as a double and not
// as an integer. Infinities and NaN have no JSON form and become null.
std::string JsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    std::string out;
    // signbit rather than v < 0, so that negative zero keeps its sign and is written as -0.0. Past
    // this point v is not negative, and the zero test below keeps 0 away from ShortestDigits.
    if (std::signbit(v)) {
        out += '-';
        v = -v;
    }
    if (v == 0) return out + "0.0";
    char digits[24];
    int e10 = 0;
    const int k = ShortestDigits(v, digits, e10);
    // For 12.345 the digits are 12345 with e10 = -3, so k = 5 and n = 2: two digits go before the
    // point.
    const int n = k + e10;  // where the decimal point falls among the digits
    const std::string_view d(digits, static_cast<size_t>(k));
    // The limit of 15 decides when plain notation ends: 1e14 has n = 15 and is written
    // 100000000000000.0, while 1e15 has n = 16 and becomes 1e+15.
    if (k <= n && n <= 15) {  // 1234500.0
        out.append(d);
        out.append(static_cast<size_t>(n - k), '0');
        return out + ".0";
    }
    if (0 < n && n <= 15) {  // 12.345
        out.append(d.substr(0, static_cast<size_t>(n)));
        out += '.';
        out.append(d.substr(static_cast<size_t>(n)));
        return out;
    }
    // At the lower limit, 0.0001 has the digit 1 and e10 = -4, so n = -3 and three zeros are put
    // in front. 0.00001 has n = -4 and becomes 1e-05.
    if (-4 < n && n <= 0) {  // 0.0012345
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out.append(d);
        return out;
    }
    out += d[0];  // 1.2345e+21, 1e-07
    if (k > 1) {
        out += '.';
        out.append(d.substr(1));
    }
    // One digit stands before the point in this form, so the exponent is one less than n. It is
    // padded to at least two digits.
    const int x = n - 1;
    out += x < 0 ? "e-" : "e+";
    const int ax = x < 0 ? -x : x;
    if (ax < 10) out += '0';
    out += std::to_string(ax);
    return out;
}

// A value that fits a signed integer is stored as Int, so a Uint made here is greater than
// LLONG_MAX. AsInt depends on this.
Json::Json(unsigned long long v) {
    if (v <= static_cast<unsigned long long>(LLONG_MAX)) {
        kind_ = Kind::Int;
        i_ = static_cast<long long>(v);
    } else {
        kind_ = Kind::Uint;
        u_ = v;
    }
}

Json Json::Array(std::initializer_list<Json> items) {
    Json j;
    j.kind_ = Kind::Array;
    j.items_.assign(items.begin(), items.end());
    return j;
}

Json Json::Object(std::initializer_list<Member> members) {
    Json j;
    j.kind_ = Kind::Object;
    // Members go in through operator[], so a key listed twice keeps its first position and takes
    // the last value: a:1, b:2, a:3 gives a:3, b:2.
    for (const Member& m : members) j[m.first] = m.second;
    return j;
}

// On failure out is null, never a partly read tree. The text must not belong to a string inside
// out, since out is overwritten while the text is still being read.
bool Json::Parse(std::string_view text, Json& out) {
    Reader reader(text);
    if (reader.Document(out)) return true;
    out = Json();
    return false;
}

// Integers beyond 2^53 may be rounded to the nearest double. Kinds that are not numbers give 0.
double Json::AsDouble() const {
    switch (kind_) {
        case Kind::Int:
            return static_cast<double>(i_);
        case Kind::Uint:
            return static_cast<double>(u_);
        case Kind::Double:
            return d_;
        default:
            return 0;
    }
}

// A Uint is clamped to LLONG_MAX. A Double is not converted: it gives 0, as the kinds that are not
// numbers do.
long long Json::AsInt() const {
    if (kind_ == Kind::Int) return i_;
    if (kind_ == Kind::Uint) return LLONG_MAX;
    return 0;
}

const std::string& Json::AsString() const {
    return kind_ == Kind::String ? s_ : kNoText;
}

// Counts list items or object members; other kinds, strings included, give 0.
size_t Json::size() const {
    return kind_ == Kind::Array || kind_ == Kind::Object ? items_.size() : 0;
}

// A linear search by exact key. The position found in keys_ is also the position of the value in
// items_.
const Json* Json::Find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return &items_[i];
    return nullptr;
}

Json* Json::Find(std::string_view key) {
    return const_cast<Json*>(static_cast<const Json*>(this)->Find(key));
}

// Inserts a null member when the key is absent. A value that is not an object is first replaced by
// an empty one, losing what it held. Don't hold on to the returned reference across later
// insertions or erasures, which may move the items.
Json& Json::operator[](std::string_view key) {
    if (kind_ != Kind::Object) *this = Object();
    if (Json* v = Find(key)) return *v;
    keys_.emplace_back(key);
    items_.emplace_back();
    return items_.back();
}

// Unlike the other overload this adds nothing: a missing key, or a value that is not an object,
// yields the shared null. Lookups can therefore be chained without checking each step.
const Json& Json::operator[](std::string_view key) const {
    const Json* v = Find(key);
    return v ? *v : kNull;
}

bool Json::Erase(std::string_view key) {
    if (kind_ != Kind::Object) return false;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) {
            // Both lists lose the same position, which keeps keys and values paired and the other
            // members in order.
            keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

// Anything but a list is replaced by an empty list first. As v is taken by value, it is already
// separate from this value when that happens, so a copy of one of its own items can be pushed.
void Json::PushBack(Json v) {
    if (kind_ != Kind::Array) *this = Array();
    items_.push_back(std::move(v));
}

// Follows a JSON Pointer one token at a time and returns null as soon as a step fails. An empty
// pointer gives this value itself; "/a~1b/0" takes the member "a/b" and then its first item.
const Json* Json::At(std::string_view pointer) const {
    const Json* at = this;
    while (!pointer.empty()) {
        if (pointer[0] != '/') return nullptr;
        pointer.remove_prefix(1);
        // find returns npos for the last token, and min turns that into the rest of the pointer.
        const size_t cut = std::min(pointer.find('/'), pointer.size());
        std::string token;
        for (size_t i = 0; i < cut; ++i) {
            if (pointer[i] != '~') {
                token += pointer[i];
                continue;
            }
            // A ~ must be followed by 0 or 1 within the same token. Each escape is resolved once,
            // from left to right, so "~01" gives "~1" and not a slash.
            if (i + 1 >= cut || (pointer[i + 1] != '0' && pointer[i + 1] != '1')) return nullptr;
            token += pointer[++i] == '0' ? '~' : '/';
        }
        pointer.remove_prefix(cut);
        if (at->IsObject()) {
            at = at->Find(token);
        } else if (at->IsArray()) {
            // A decimal index without leading zeros, inside the list.
            size_t i = 0;
            // Parsing as unsigned refuses a minus sign, and comparing end with the token's end
            // refuses trailing characters, so "-1" and "1x" both find nothing.
            const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), i);
            if (token.empty() || ec != std::errc() || end != token.data() + token.size() ||
                (token.size() > 1 && token[0] == '0') || i >= at->size())
                return nullptr;
            at = &(*at)[i];
        } else {
            // Tokens remain, but a string, number, bool or null has nothing inside to step into.
            return nullptr;
        }
        if (!at) return nullptr;
    }
    return at;
}

Json* Json::At(std::string_view pointer) {
    return const_cast<Json*>(static_cast<const Json*>(this)->At(pointer));
}

// Numbers compare by value across integer and double, so 1 equals 1.0. Such mixed pairs are
// compared as doubles, and are thus subject to rounding for large integers.
bool operator==(const Json& a, const Json& b) {
    if (a.IsNumber() && b.IsNumber()) {
        if (a.IsInteger() && b.IsInteger())
            return a.kind_ == b.kind_ ? a.i_ == b.i_ : false;  // a Uint is beyond every Int
        return a.AsDouble() == b.AsDouble();
    }
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case Json::Kind::Null:
            return true;
        case Json::Kind::Bool:
            return a.b_ == b.b_;
        case Json::Kind::String:
            return a.s_ == b.s_;
        case Json::Kind::Array:
            return a.items_ == b.items_;
        case Json::Kind::Object: {
            // Member order doesn't matter. With equal counts and no repeated keys, finding each
            // member of a in b is enough, and no second pass from b to a is needed.
            if (a.keys_.size() != b.keys_.size()) return false;
            for (size_t i = 0; i < a.keys_.size(); ++i) {
                const Json* other = b.Find(a.keys_[i]);
                if (!other || !(*other == a.items_[i])) return false;
            }
            return true;
        }
        default:
            return false;
    }
}

// A negative indent writes everything on one line without spaces; 0 gives line breaks without
// indentation. With keepOrder false, members are sorted by key at every level, so equal objects
// built in different orders give the same member order.
std::string Json::Dump(int indent, bool keepOrder) const {
    std::string out;
    DumpTo(out, indent, 0, keepOrder);
    return out;
}

void Json::DumpTo(std::string& out, int indent, int depth, bool keepOrder) const {
    // Entries are indented one level deeper than their container, and the closing bracket goes
    // back to the container's own depth.
    const auto newline = [&](int at) {
        if (indent < 0) return;
        out += '\n';
        out.append(static_cast<size_t>(indent) * static_cast<size_t>(at), ' ');
    };
    switch (kind_) {
        case Kind::Null:
            out += "null";
            return;
        case Kind::Bool:
            out += b_ ? "true" : "false";
            return;
        case Kind::Int:
            out += std::to_string(i_);
            return;
        case Kind::Uint:
            out += std::to_string(u_);
            return;
        case Kind::Double:
            out += JsonNumber(d_);
            return;
        case Kind::String:
            Escape(out, s_);
            return;
        case Kind::Array:
            if (items_.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            for (size_t i = 0; i < items_.size(); ++i) {
                if (i) out += ',';
                newline(depth + 1);
                items_[i].DumpTo(out, indent, depth + 1, keepOrder);
            }
            newline(depth);
            out += ']';
            return;
        case Kind::Object: {
            if (items_.empty()) {
                out += "{}";
                return;
            }
            // The members' order: as set, or by key (an insertion sort: objects are small, and its
            // code is a fraction of std::sort's).
            std::vector<size_t> order(keys_.size());
            for (size_t i = 0; i < order.size(); ++i) {
                size_t at = i;
                // Shifts larger keys up to make room for key i. For the keys c, a, b the order
                // becomes 0, then 1 0, then 1 2 0. With keepOrder the loop never runs and each
                // index stays where it is. Sorting indices leaves keys_ and items_ untouched, as
                // this const method must.
                for (; !keepOrder && at > 0 && keys_[i] < keys_[order[at - 1]]; --at) order[at] = order[at - 1];
                order[at] = i;
            }
            out += '{';
            for (size_t i = 0; i < order.size(); ++i) {
                if (i) out += ',';
                newline(depth + 1);
                Escape(out, keys_[order[i]]);
                out += indent < 0 ? ":" : ": ";
                items_[order[i]].DumpTo(out, indent, depth + 1, keepOrder);
            }
            newline(depth);
            out += '}';
            return;
        }
    }
}

}  // namespace engine

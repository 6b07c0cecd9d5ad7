// The replay code: bit packing, base64url and the check.
#include "app/ReplayLink.h"

#include <cstring>
#include <vector>

#include "game/Daily.h"

namespace app {

namespace {

using game::ReplayMove;

// Packs a replay, its starting state and its moves, into a short text for a link, and unpacks it
// again. EncodeReplay writes the fields as bits with BitWriter, appends a 16-bit check and turns
// each six bits into the character at that position in this alphabet. DecodeReplay undoes this
// with BitReader and refuses whatever is out of range. The two must agree on the order, width and
// k of every field, so a change to one needs the same change in the other and a new
// kReplayVersion. ReplayFromFragment finds the code in a page's fragment.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Keeps one bit in each byte, highest bit of a value first, so fields need no alignment and the
// check can run over the bits directly.
class BitWriter {
public:
    void Put(uint64_t value, int bits) {
        // Only the lowest bits are written and anything above them is dropped, so the caller must
        // choose a width that holds the value. A width of zero writes nothing.
        for (int i = bits - 1; i >= 0; --i) bits_.push_back(static_cast<uint8_t>((value >> i) & 1u));
    }
    // Exponential-Golomb with k low bits: small numbers short, any number possible.
    void PutNumber(uint64_t value, int k) {
        // The added 1 guarantees a leading one bit, which ends the run of zeros that tells the
        // width. Value 9 with k = 2 gives v = 3 and width 1: a 0, then 11, then the low bits 01,
        // five bits in all. Value 0 gives 100.
        const uint64_t v = (value >> k) + 1;
        int width = 0;
        while ((v >> width) > 1) ++width;
        Put(0, width);
        Put(v, width + 1);
        Put(value & ((uint64_t{1} << k) - 1), k);
    }
    [[nodiscard]] const std::vector<uint8_t>& Bits() const { return bits_; }

private:
    std::vector<uint8_t> bits_;
};

// Reads back what BitWriter wrote. It holds a reference to the bits, so the vector must outlive
// the reader. A refused Get leaves both the position and the output as they were.
class BitReader {
public:
    explicit BitReader(const std::vector<uint8_t>& bits, size_t end) : bits_(bits), end_(end) {}
    bool Get(int bits, uint64_t& out) {
        if (bits < 0 || bits > 64 || pos_ + static_cast<size_t>(bits) > end_) return false;
        out = 0;
        for (int i = 0; i < bits; ++i) out = (out << 1) | bits_[pos_++];
        return true;
    }
    bool GetNumber(int k, uint64_t max, uint64_t& out) {
        int width = 0;
        uint64_t bit = 0;
        for (;;) {
            if (!Get(1, bit)) return false;
            if (bit) break;
            // Ends a long run of zeros early and keeps the shifts below within 64 bits for the
            // small k used here.
            if (++width > 40) return false;
        }
        uint64_t rest = 0;
        if (!Get(width, rest)) return false;
        // The one bit that ended the zeros is the top bit of v, so it is put back here. For 01101
        // with k = 2, width is 1 and rest 1, so v = 3, and (3 - 1) << 2 with low bits 01 gives 9.
        const uint64_t v = (uint64_t{1} << width) | rest;
        uint64_t low = 0;
        if (!Get(k, low)) return false;
        out = ((v - 1) << k) | low;
        // The output is already set when the range check fails, so callers must go by the result.
        return out <= max;
    }
    [[nodiscard]] size_t Pos() const { return pos_; }

private:
    const std::vector<uint8_t>& bits_;
    size_t end_;
    size_t pos_ = 0;
};

// A 16-bit check (CRC-16/CCITT over the bits, eight to a byte).
uint16_t Check(const std::vector<uint8_t>& bits, size_t count) {
    // Starting from all ones makes leading zero bits count towards the check.
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < count; ++i) {
        // The bit shifted out is compared with the incoming one, and the polynomial is applied
        // only where they differ. This needs each entry of bits to be 0 or 1.
        const bool top = (crc >> 15) != bits[i];
        crc = static_cast<uint16_t>(crc << 1);
        if (top) crc ^= 0x1021;
    }
    return crc;
}

int CellBits(int cells) {
    // The smallest width that tells the cells apart, but at least one bit: 1 cell gives 1, 4 give
    // 2, 5 give 3.
    int b = 1;
    while ((1 << b) < cells) ++b;
    return b;
}

// Three bits hold values up to 7, so Swap, the highest kind the decoder accepts, must not go above
// that.
constexpr int kKindBits = 3;
constexpr int kBoosterCount = 3;

}  // namespace

std::string EncodeReplay(const game::ReplayRecord& r) {
    BitWriter w;
    w.Put(kReplayVersion, 4);
    const game::ReplayStart& s = r.start;
    w.Put(s.daily ? 1 : 0, 1);
    if (s.daily)
        w.PutNumber(static_cast<uint64_t>(s.day), 12);
    else
        w.PutNumber(static_cast<uint64_t>(s.level - 1), 4);
    // A daily's random source starts from its day's seed; a level's from wherever the game was.
    if (!s.daily) {
        w.Put(s.random.state, 64);
        // Only 63 bits are kept: the lowest bit of inc is taken to be one, and the decoder sets it
        // again.
        w.Put(s.random.inc >> 1, 63);
    }
    uint64_t time = 0;
    // Copies the bit pattern, so the time comes back exactly, with no rounding through text.
    std::memcpy(&time, &s.time, sizeof time);
    w.Put(time, 64);
    w.PutNumber(static_cast<uint64_t>(s.coins), 6);
    // The count is fixed and not written: a missing booster goes out as 0, and a decoded record
    // has exactly three.
    for (int i = 0; i < kBoosterCount; ++i)
        w.PutNumber(static_cast<uint64_t>(static_cast<size_t>(i) < s.boosters.size() ? s.boosters[i] : 0), 0);
    w.PutNumber(s.boxColors.size(), 0);
    // Shifted by one because -1 stands for no colour and the number code takes no negatives.
    for (int c : s.boxColors) w.PutNumber(static_cast<uint64_t>(c + 1), 2);
    // Not the board's size but the smallest count that covers the cells the moves name. A Swap
    // names two, one of them in arg. If the highest is 11, cells is 12 and each cell takes 4 bits.
    int cells = 1;
    for (const ReplayMove& m : r.moves) {
        cells = std::max(cells, m.cell + 1);
        if (m.kind == ReplayMove::Kind::Swap) cells = std::max(cells, m.arg + 1);
    }
    w.PutNumber(static_cast<uint64_t>(cells - 1), 4);
    const int cellBits = CellBits(cells);
    w.PutNumber(r.moves.size(), 4);
    int last = 0;
    for (const ReplayMove& m : r.moves) {
        // Frames are stored as steps from the move before, which keeps them short: frames 100 and
        // 130 are written as 100 and 30. The moves must be in frame order, as a negative step
        // cannot be written.
        w.PutNumber(static_cast<uint64_t>(m.frame - last), 5);
        last = m.frame;
        // A drop, the commonest move, is a 0 and its dock slot; any other move a 1 and its kind.
        if (m.kind == ReplayMove::Kind::Drop) {
            w.Put(0, 1);
            w.Put(static_cast<uint64_t>(m.arg), 2);
        } else {
            w.Put(1, 1);
            w.Put(static_cast<uint64_t>(m.kind), kKindBits);
        }
        switch (m.kind) {
            case ReplayMove::Kind::Drop:
            case ReplayMove::Kind::Buy:
            case ReplayMove::Kind::Hammer:
                w.Put(static_cast<uint64_t>(m.cell), cellBits);
                break;
            case ReplayMove::Kind::Booster:
                w.Put(static_cast<uint64_t>(m.arg), 2);
                break;
            case ReplayMove::Kind::Swap:
                w.Put(static_cast<uint64_t>(m.arg), cellBits);
                w.Put(static_cast<uint64_t>(m.cell), cellBits);
                break;
            case ReplayMove::Kind::Cancel:
            case ReplayMove::Kind::Shuffle:
                break;
        }
    }
    std::vector<uint8_t> bits = w.Bits();
    // Taken before the check is appended, so the check covers only the fields.
    const size_t body = bits.size();
    // The check comes last, and the padding to whole characters after it is zero.
    const uint16_t check = Check(bits, body);
    for (int i = 15; i >= 0; --i) bits.push_back(static_cast<uint8_t>((check >> i) & 1u));
    while (bits.size() % 6 != 0) bits.push_back(0);
    std::string out;
    for (size_t i = 0; i < bits.size(); i += 6) {
        int v = 0;
        for (size_t j = 0; j < 6; ++j) v = (v << 1) | bits[i + j];
        out.push_back(kAlphabet[v]);
    }
    return out;
}

std::optional<game::ReplayRecord> DecodeReplay(std::string_view code, std::string* error) {
    const auto fail = [&](const char* why) -> std::optional<game::ReplayRecord> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The length is tested first, so it bounds the memory and work spent on the code.
    if (code.empty() || code.size() > kMaxReplayCode) return fail("the shared link is too long or empty");
    std::vector<uint8_t> bits;
    bits.reserve(code.size() * 6);
    for (char c : code) {
        const char* at = std::strchr(kAlphabet, c);
        // strchr also finds the terminating zero, so a zero character has to be ruled out
        // separately.
        if (c == '\0' || !at) return fail("the shared link is damaged");
        const int v = static_cast<int>(at - kAlphabet);
        for (int j = 5; j >= 0; --j) bits.push_back(static_cast<uint8_t>((v >> j) & 1));
    }
    BitReader in(bits, bits.size());
    uint64_t v = 0;
    if (!in.Get(4, v)) return fail("the shared link is damaged");
    // Comes before the other fields, because their layout is only known for this version.
    if (v != kReplayVersion) return fail("the shared link is from another version of the game");
    game::ReplayRecord r;
    game::ReplayStart& s = r.start;
    const auto damaged = [&] { return fail("the shared link is damaged"); };
    if (!in.Get(1, v)) return damaged();
    s.daily = v == 1;
    if (s.daily) {
        if (!in.GetNumber(12, 2932896, v)) return damaged();  // days up to the year 9999
        s.day = static_cast<int64_t>(v);
    } else {
        if (!in.GetNumber(4, 2147483646, v)) return damaged();
        s.level = static_cast<int>(v) + 1;
    }
    if (s.daily) {
        // The code carries no random state for a daily, so DailyFor must give the same seed for
        // the same day or the replay would run differently.
        s.random = engine::Random(game::DailyFor(s.day, 0).seed).GetState();
    } else {
        if (!in.Get(64, s.random.state) || !in.Get(63, v)) return damaged();
        s.random.inc = (v << 1) | 1u;
    }
    if (!in.Get(64, v)) return damaged();
    std::memcpy(&s.time, &v, sizeof v);
    // Written as a negation so that a NaN, for which both comparisons are false, is refused too.
    if (!(s.time >= 0 && s.time < 1e9)) return damaged();
    if (!in.GetNumber(6, 2147483647, v)) return damaged();
    s.coins = static_cast<int>(v);
    s.boosters.clear();
    for (int i = 0; i < kBoosterCount; ++i) {
        if (!in.GetNumber(0, 2147483647, v)) return damaged();
        s.boosters.push_back(static_cast<int>(v));
    }
    uint64_t boxes = 0;
    if (!in.GetNumber(0, kMaxReplayBoxes, boxes)) return damaged();
    for (uint64_t i = 0; i < boxes; ++i) {
        if (!in.GetNumber(2, 1999, v)) return damaged();  // -1 (none) up to the rainbow's 1998
        s.boxColors.push_back(static_cast<int>(v) - 1);
    }
    if (!in.GetNumber(4, kMaxReplayCells - 1, v)) return damaged();
    const int cells = static_cast<int>(v) + 1;
    const int cellBits = CellBits(cells);
    uint64_t count = 0;
    if (!in.GetNumber(4, kMaxReplayMoves, count)) return damaged();
    int frame = 0;
    for (uint64_t i = 0; i < count; ++i) {
        ReplayMove m;
        // The step is checked before it is cast and added, and the running frame may not pass
        // kMaxReplayFrames either.
        if (!in.GetNumber(5, kMaxReplayFrames, v) || frame + static_cast<int>(v) > kMaxReplayFrames) return damaged();
        frame += static_cast<int>(v);
        m.frame = frame;
        if (!in.Get(1, v)) return damaged();
        if (v == 0) {
            m.kind = ReplayMove::Kind::Drop;
            if (!in.Get(2, v) || v > 2) return damaged();
            m.arg = static_cast<int>(v);
        } else {
            if (!in.Get(kKindBits, v) || v == 0 || v > static_cast<uint64_t>(ReplayMove::Kind::Swap)) return damaged();
            m.kind = static_cast<ReplayMove::Kind>(v);
        }
        switch (m.kind) {
            case ReplayMove::Kind::Drop:
            case ReplayMove::Kind::Buy:
            case ReplayMove::Kind::Hammer:
                // The width can hold more than the cells there are: 12 cells take 4 bits, so 12 to
                // 15 can be read and are refused here.
                if (!in.Get(cellBits, v) || v >= static_cast<uint64_t>(cells)) return damaged();
                m.cell = static_cast<int>(v);
                break;
            case ReplayMove::Kind::Booster:
                if (!in.Get(2, v) || v >= static_cast<uint64_t>(kBoosterCount)) return damaged();
                m.arg = static_cast<int>(v);
                break;
            case ReplayMove::Kind::Swap:
                if (!in.Get(cellBits, v) || v >= static_cast<uint64_t>(cells)) return damaged();
                m.arg = static_cast<int>(v);
                if (!in.Get(cellBits, v) || v >= static_cast<uint64_t>(cells)) return damaged();
                m.cell = static_cast<int>(v);
                break;
            case ReplayMove::Kind::Cancel:
            case ReplayMove::Kind::Shuffle:
                break;
        }
        r.moves.push_back(m);
    }
    // Marks the end of the fields before the check is read, so the sum covers the same bits as in
    // the encoder.
    const size_t body = in.Pos();
    uint64_t check = 0;
    if (!in.Get(16, check) || check != Check(bits, body)) return damaged();
    // Only the padding to a whole character may follow, and it is zero.
    const size_t end = in.Pos();
    // Six or more bits left would be a whole further character, so nothing can be added to the end
    // of a valid code.
    if (bits.size() - end >= 6) return damaged();
    for (size_t i = end; i < bits.size(); ++i)
        if (bits[i] != 0) return damaged();
    return r;
}

std::optional<game::ReplayRecord> ReplayFromFragment(std::string_view fragment, std::string* error) {
    if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
    // A fragment of another kind gives no record and leaves error untouched, so a caller that
    // starts with an empty error can tell it from a damaged code.
    if (fragment.substr(0, 2) != "r=") return std::nullopt;
    return DecodeReplay(fragment.substr(2), error);
}

}  // namespace app

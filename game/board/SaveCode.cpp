// The save code's format, after "EY" and the version digit, in base64url without padding:
//   entry* crc32
//   entry = varint(id) [len name] zigzag-varint(value)   (id 0: the key follows by name)
// The CRC-32 (little-endian) covers the three leading characters and the entries, so a code
// whose version digit was changed reads as damaged, not as another version.
#include "game/board/SaveCode.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace game {

namespace {

struct KnownKey {
    const char* name;
    int min, max;
};

// The keys that travel as numbers: their id is their place here plus one. Only ever append, so
// that codes written before read the same.
constexpr KnownKey kKnown[] = {
    {"CurrentLevel", 0, INT_MAX},
    {"Attempt", 0, INT_MAX},
    {"Coin", 0, INT_MAX},
    {"BoosterCount0", 0, INT_MAX},
    {"BoosterCount1", 0, INT_MAX},
    {"BoosterCount2", 0, INT_MAX},
    {"BoosterCount3", 0, INT_MAX},
    {"SoundOff", -1, 1},
    {"HapticOff", 0, 1},
    {"ColorBlind", 0, 1},
    {"Session", 0, INT_MAX},
    {"ReloadLevel", 0, INT_MAX},
    {"CurrentTheme", 0, INT_MAX},
    {"RecordLevelsWon", 0, INT_MAX},
    {"RecordHighestLevel", 0, INT_MAX},
    {"RecordAttempts", 0, INT_MAX},
    {"RecordBoxesPacked", 0, INT_MAX},
    {"RecordBoostersUsed", 0, INT_MAX},
    {"DailyStreak", 0, INT_MAX},
    {"DailyBestStreak", 0, INT_MAX},
    {"DailyDaysPlayed", 0, INT_MAX},
    {"DailyLastWon", 0, INT_MAX},
};
constexpr int kKnownCount = static_cast<int>(std::size(kKnown));
constexpr size_t kMaxNameLength = 64;
constexpr size_t kMaxEntries = 128;
constexpr const char* kTag = "EY";

int KnownId(const std::string& key) {
    for (int i = 0; i < kKnownCount; ++i)
        if (key == kKnown[i].name) return i + 1;
    return 0;
}

uint32_t Crc32(const std::string& head, const std::vector<uint8_t>& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    const auto feed = [&](uint8_t b) { c = table[(c ^ b) & 0xFF] ^ (c >> 8); };
    for (char ch : head) feed(static_cast<uint8_t>(ch));
    for (uint8_t b : bytes) feed(b);
    return c ^ 0xFFFFFFFFu;
}

void PutVarint(std::vector<uint8_t>& out, uint32_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

// A varint of at most five bytes whose value fits 32 bits, written in its shortest form (a
// longer spelling of the same number is a different code, so it is refused).
bool GetVarint(const std::vector<uint8_t>& in, size_t& at, uint32_t& v) {
    uint64_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (at >= in.size()) return false;
        const uint8_t b = in[at++];
        value |= uint64_t{b & 0x7Fu} << shift;
        if (!(b & 0x80)) {
            if (b == 0 && shift > 0) return false;
            if (value > UINT32_MAX) return false;
            v = static_cast<uint32_t>(value);
            return true;
        }
    }
    return false;
}

uint32_t ZigZag(int v) {
    return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(-(static_cast<int64_t>(v) < 0));
}

int UnZigZag(uint32_t u) {
    return static_cast<int>((u >> 1) ^ (~(u & 1) + 1));
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string Base64(const std::vector<uint8_t>& in) {
    std::string out;
    size_t i = 0;
    for (; i + 3 <= in.size(); i += 3) {
        const uint32_t n = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
        for (int k = 3; k >= 0; --k) out.push_back(kAlphabet[(n >> (6 * k)) & 63]);
    }
    if (const size_t rest = in.size() - i; rest > 0) {
        uint32_t n = uint32_t{in[i]} << 16;
        if (rest == 2) n |= uint32_t{in[i + 1]} << 8;
        for (size_t k = 0; k <= rest; ++k) out.push_back(kAlphabet[(n >> (18 - 6 * k)) & 63]);
    }
    return out;
}

// Strict: only the alphabet, no length that cannot come from whole bytes, and unused low bits 0.
bool UnBase64(const std::string& text, std::vector<uint8_t>& out) {
    if (text.size() % 4 == 1) return false;
    uint32_t acc = 0;
    int bits = 0;
    for (char ch : text) {
        const char* at = std::find(kAlphabet, kAlphabet + 64, ch);
        if (at == kAlphabet + 64) return false;
        acc = (acc << 6) | static_cast<uint32_t>(at - kAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    return acc == 0;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

bool SaveCode::ValidKeyName(const std::string& key) {
    if (key.empty() || key.size() > kMaxNameLength) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::string SaveCode::Write(const Values& prefs) {
    std::vector<uint8_t> bytes;
    // Known keys first, in the table's order: the shortest code, and the same prefs give the
    // same code on every device.
    for (int i = 0; i < kKnownCount; ++i) {
        const auto it = prefs.find(kKnown[i].name);
        if (it == prefs.end()) continue;
        // Written as the game reads it: a value outside what it accepts travels as the nearest.
        const int value = std::clamp(it->second, kKnown[i].min, kKnown[i].max);
        if (value == 0) continue;
        PutVarint(bytes, static_cast<uint32_t>(i + 1));
        PutVarint(bytes, ZigZag(value));
    }
    for (const auto& [key, value] : prefs) {
        if (value == 0 || KnownId(key) != 0 || !ValidKeyName(key)) continue;
        PutVarint(bytes, 0);
        bytes.push_back(static_cast<uint8_t>(key.size()));
        bytes.insert(bytes.end(), key.begin(), key.end());
        PutVarint(bytes, ZigZag(value));
    }
    return Seal(std::move(bytes));
}

std::string SaveCode::Seal(std::vector<uint8_t> bytes, int version) {
    const std::string head = std::string(kTag) + std::to_string(version);
    const uint32_t crc = Crc32(head, bytes);
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(crc >> (8 * k)));
    return head + Base64(bytes);
}

SaveCode::Read SaveCode::Parse(const std::string& text) {
    Read read;
    const auto refuse = [&read](Refusal r) {
        read.refusal = r;
        read.values.clear();
        return read;
    };
    if (text.size() > kMaxLength) return refuse(Refusal::Foreign);
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    const std::string code = text.substr(begin, end - begin);

    if (code.size() < 3 || code.compare(0, 2, kTag) != 0 || code[2] < '1' || code[2] > '9')
        return refuse(Refusal::Foreign);
    std::vector<uint8_t> bytes;
    if (!UnBase64(code.substr(3), bytes) || bytes.size() < 4) return refuse(Refusal::Damaged);
    const uint32_t stored = uint32_t{bytes[bytes.size() - 4]} | (uint32_t{bytes[bytes.size() - 3]} << 8) |
                            (uint32_t{bytes[bytes.size() - 2]} << 16) | (uint32_t{bytes[bytes.size() - 1]} << 24);
    bytes.resize(bytes.size() - 4);
    if (Crc32(code.substr(0, 3), bytes) != stored) return refuse(Refusal::Damaged);
    // A whole code of a later format: this game cannot know what its entries mean.
    if (code[2] - '0' > kVersion) return refuse(Refusal::Newer);

    size_t at = 0;
    while (at < bytes.size()) {
        if (read.values.size() >= kMaxEntries) return refuse(Refusal::Damaged);
        uint32_t id = 0, raw = 0;
        if (!GetVarint(bytes, at, id) || id > static_cast<uint32_t>(kKnownCount)) return refuse(Refusal::Damaged);
        std::string key;
        int min = INT_MIN, max = INT_MAX;
        if (id == 0) {
            if (at >= bytes.size()) return refuse(Refusal::Damaged);
            const size_t length = bytes[at++];
            if (length > bytes.size() - at) return refuse(Refusal::Damaged);
            key.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
            at += length;
            // A known key spelled out is not how this game writes it.
            if (!ValidKeyName(key) || KnownId(key) != 0) return refuse(Refusal::Damaged);
        } else {
            const KnownKey& k = kKnown[id - 1];
            key = k.name;
            min = k.min;
            max = k.max;
        }
        if (!GetVarint(bytes, at, raw)) return refuse(Refusal::Damaged);
        const int value = UnZigZag(raw);
        if (value == 0) return refuse(Refusal::Damaged);  // never written
        if (value < min || value > max) return refuse(Refusal::OutOfRange);
        if (!read.values.emplace(key, value).second) return refuse(Refusal::Damaged);
    }
    return read;
}

const char* SaveCode::Message(Refusal r) {
    switch (r) {
        case Refusal::None:
            return "";
        case Refusal::Foreign:
            return "That is not an Eyelet save code";
        case Refusal::Damaged:
            return "That save code is damaged: copy it again, whole";
        case Refusal::Newer:
            return "That save code is from a newer Eyelet: update the game first";
        case Refusal::OutOfRange:
            return "That save code holds a value the game cannot take";
    }
    return "";
}

}  // namespace game

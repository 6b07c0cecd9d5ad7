// The save code: the player's preferences as a short text to carry to another device ("EY1"
// then base64url of the entries and a CRC-32). Keys the game knows travel as one-byte numbers,
// any other key by its name; a key that is absent or 0 is left out (it reads as 0 either way).
// Reading is strict: a text that is not a code, a damaged one, one from a newer version of the
// game, or one with a value the game would not accept is refused as a whole.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace game {

struct SaveCode {
    using Values = std::map<std::string, int>;

    enum class Refusal { None, Foreign, Damaged, Newer, OutOfRange };
    struct Read {
        Refusal refusal = Refusal::None;
        Values values;  // only when refusal is None
    };

    static constexpr int kVersion = 1;
    // Longer texts are refused before any decoding.
    static constexpr size_t kMaxLength = 1200;

    [[nodiscard]] static std::string Write(const Values& prefs);
    // The text of a code whose entries are `entries` (see SaveCode.cpp), headed for `version`
    // and checked: what Write does after laying out the entries.
    [[nodiscard]] static std::string Seal(std::vector<uint8_t> entries, int version = kVersion);
    // Spaces and line ends around the code (a paste picks them up) are ignored; nothing else is.
    [[nodiscard]] static Read Parse(const std::string& text);
    // What the player is told when a code is refused: one line.
    [[nodiscard]] static const char* Message(Refusal r);
    // A key that may travel by name: letters, digits and '_', 1 to 64 of them, as the preferences take (nothing that
    // could change how a preferences file or a storage entry reads).
    [[nodiscard]] static bool ValidKeyName(const std::string& key);
};

}  // namespace game

// What a saved preference may be: shared by the preferences file and the browser's storage, in a
// file of its own so that the web build links none of the file's code (nor its streams).
#include <cctype>
#include <charconv>

#include "engine/backend/core/FilePrefs.h"

namespace engine::backend {

bool ValidPrefKey(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

bool ParsePrefValue(std::string_view text, int& out) {
    if (text.empty() || text.size() > 16) return false;
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

}  // namespace engine::backend

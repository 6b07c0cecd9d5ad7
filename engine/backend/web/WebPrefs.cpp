// localStorage preferences.
#include "engine/backend/web/WebPrefs.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <iostream>

#include <emscripten.h>
#include <nlohmann/json.hpp>

namespace {

// Every entry under the prefix as one JSON object of strings, or "{}" when storage cannot be read.
// The caller frees the result.
// clang-format off
EM_JS(char*, page_storage_entries, (const char* prefix), {
    var out = {};
    try {
        var p = UTF8ToString(prefix);
        for (var i = 0; i < localStorage.length; i++) {
            var k = localStorage.key(i);
            if (k !== null && k.indexOf(p) === 0) out[k.substring(p.length)] = String(localStorage.getItem(k));
        }
    } catch (e) {
        out = {};
    }
    var text = JSON.stringify(out);
    var n = lengthBytesUTF8(text) + 1;
    var buf = _malloc(n);
    stringToUTF8(text, buf, n);
    return buf;
});
// clang-format on

// clang-format off
EM_JS(int, page_storage_set, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

namespace engine::backend::web {

bool WebPrefs::ParseValue(const std::string& text, int& out) {
    if (text.empty() || text.size() > 11) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool WebPrefs::ValidKey(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

WebPrefs::WebPrefs(std::string program) : program_(std::move(program)), prefix_(program_ + ".") {
    char* raw = page_storage_entries(prefix_.c_str());
    const nlohmann::json entries = nlohmann::json::parse(raw, nullptr, false);
    std::free(raw);
    if (!entries.is_object()) return;
    for (const auto& [key, value] : entries.items()) {
        int v = 0;
        if (ValidKey(key) && value.is_string() && ParseValue(value.get<std::string>(), v)) {
            values_[key] = v;
        } else {
            ++ignored_;
            std::cerr << program_ << ": ignored the damaged saved entry " << prefix_ << key << "\n";
        }
    }
}

int WebPrefs::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void WebPrefs::SetInt(const std::string& key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    Store(key, value);
}

void WebPrefs::Save() {
    for (const auto& [k, v] : values_) Store(k, v);
}

void WebPrefs::Store(const std::string& key, int value) {
    if (!ValidKey(key)) return;
    const std::string name = prefix_ + key;
    const std::string text = std::to_string(value);
    if (!page_storage_set(name.c_str(), text.c_str())) stored_ = false;
}

}  // namespace engine::backend::web

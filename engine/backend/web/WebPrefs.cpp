// localStorage preferences.
#include "engine/backend/web/WebPrefs.h"

#include <cstdlib>
#include <iostream>
#include <utility>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "engine/backend/core/FilePrefs.h"

namespace {

// Every entry under the prefix as one JSON object of strings, or null when storage is missing or
// cannot be read. The caller frees the result.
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
        out = null;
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

// Whether storage takes a write at all (it may read but refuse every write, as a full quota or
// some private modes do); the probe leaves nothing behind.
// clang-format off
EM_JS(int, page_storage_writable, (), {
    try {
        var k = "page-storage-probe";
        localStorage.setItem(k, "1");
        localStorage.removeItem(k);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

namespace engine::backend::web {

WebPrefs::WebPrefs(std::string program) : program_(std::move(program)), prefix_(program_ + ".") {
    char* raw = page_storage_entries(prefix_.c_str());
    const nlohmann::json entries = nlohmann::json::parse(raw, nullptr, false);
    std::free(raw);
    if (!entries.is_object()) {
        Refused("cannot be read");
        return;
    }
    for (const auto& [key, value] : entries.items()) {
        int v = 0;
        if (ValidPrefKey(key) && value.is_string() && ParsePrefValue(value.get<std::string>(), v)) {
            values_[key] = v;
        } else {
            std::cerr << program_ << ": ignored the damaged saved entry " << prefix_ << key << "\n";
        }
    }
    if (!page_storage_writable()) Refused("refuses to be written");
}

// Told once while storage refuses; a write that works again clears it, so that a later refusal is
// told again.
void WebPrefs::Refused(const std::string& what) {
    if (!stored_) return;
    stored_ = false;
    std::cerr << program_ << ": the browser's storage " << what << "; the game plays on from memory and its progress "
              << "will not be kept\n";
    notices_.Add(kNotKeptNotice);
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
    if (!ValidPrefKey(key)) return;
    const std::string name = prefix_ + key;
    const std::string text = std::to_string(value);
    if (!page_storage_set(name.c_str(), text.c_str())) return Refused("refused a write");
    if (stored_) return;
    // Storage takes writes again: everything changed meanwhile is written now.
    stored_ = true;
    Save();
}

}  // namespace engine::backend::web

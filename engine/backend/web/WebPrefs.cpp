// localStorage preferences.
#include "engine/backend/web/WebPrefs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include <emscripten.h>

#include "engine/Json.h"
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

// Asks the browser to keep the page's storage (not cleared when space runs short) and notes its
// answer in Module.pageStorageKept: 1 kept, 2 may be cleared, 3 nothing to ask.
// clang-format off
EM_JS(void, page_storage_persist, (), {
    Module.pageStorageKept = 0;
    try {
        if (!navigator.storage || !navigator.storage.persist) {
            Module.pageStorageKept = 3;
            return;
        }
        navigator.storage.persisted()
            .then(function(p) { return p || navigator.storage.persist(); })
            .then(function(kept) { Module.pageStorageKept = kept ? 1 : 2; },
                  function() { Module.pageStorageKept = 2; });
    } catch (e) {
        Module.pageStorageKept = 3;
    }
});
// clang-format on

// clang-format off
EM_JS(int, page_storage_kept, (), {
    return Module.pageStorageKept | 0;
});
// clang-format on

}  // namespace

namespace engine::backend::web {

WebPrefs::WebPrefs(std::string program) : program_(std::move(program)), prefix_(program_ + ".") {
    char* raw = page_storage_entries(prefix_.c_str());
    engine::Json entries;
    engine::Json::Parse(raw ? raw : "", entries);
    std::free(raw);
    if (!entries.IsObject()) {
        Refused("cannot be read");
        return;
    }
    bool kept = false;
    // In the order of their keys, whatever order the browser lists them in.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return entries.Key(a) < entries.Key(b); });
    for (const size_t i : order) {
        const std::string& key = entries.Key(i);
        const engine::Json& value = entries[i];
        int v = 0;
        if (ValidPrefKey(key) && value.IsString() && ParsePrefValue(value.AsString(), v)) {
            values_[key] = v;
            continue;
        }
        // The game writes a key of its own again at the next change: what the entry held is kept
        // first, under a copy key outside the game's prefix (never replacing an older copy).
        const std::string copy = ValidPrefKey(key) && value.IsString() ? KeepCopy(key, value.AsString()) : "";
        std::fprintf(stderr, "%s: ignored the damaged saved entry %s%s%s%s\n", program_.c_str(), prefix_.c_str(),
                     key.c_str(), copy.empty() ? "" : "; kept as ", copy.c_str());
        kept = kept || !copy.empty();
    }
    if (kept) notices_.Add(FilePrefs::kDamagedNotice);
    if (!page_storage_writable()) Refused("refuses to be written");
    page_storage_persist();
}

std::string WebPrefs::KeepState() const {
    switch (page_storage_kept()) {
        case 1:
            return "This browser will keep your progress";
        case 2:
            return "This browser may clear your progress: keep a save code";
        case 3:
            return "This browser does not say if it keeps your progress";
        default:
            return {};
    }
}

// The first free name of <program>-damaged.<key>, .2, ... .99 takes the text; "" when none was
// free or storage refused.
std::string WebPrefs::KeepCopy(const std::string& key, const std::string& text) {
    const std::string base = program_ + "-damaged." + key;
    char* raw = page_storage_entries(base.c_str());
    engine::Json taken;
    engine::Json::Parse(raw ? raw : "", taken);
    std::free(raw);
    if (!taken.IsObject()) return "";
    for (int n = 1; n <= 99; ++n) {
        const std::string suffix = n == 1 ? "" : "." + std::to_string(n);
        if (taken.Contains(suffix)) continue;
        const std::string name = base + suffix;
        return page_storage_set(name.c_str(), text.c_str()) ? name : "";
    }
    return "";
}

// Told once while storage refuses; a write that works again clears it, so that a later refusal is
// told again.
void WebPrefs::Refused(const std::string& what) {
    if (!stored_) return;
    stored_ = false;
    std::fprintf(stderr,
                 "%s: the browser's storage %s; the game plays on from memory and its progress will not be kept\n",
                 program_.c_str(), what.c_str());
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

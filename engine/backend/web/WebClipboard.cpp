// The page's clipboard and share sheet.
#include "engine/backend/web/WebClipboard.h"

#include <cstdlib>

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, page_clipboard_put, (const char* text), {
    var t = UTF8ToString(text);
    // The old way, from a hidden text area: for a page the clipboard API is not given to.
    var legacy = function() {
        try {
            var area = document.createElement("textarea");
            area.value = t;
            area.setAttribute("readonly", "");
            area.style.position = "fixed";
            area.style.opacity = "0";
            document.body.appendChild(area);
            area.select();
            var ok = document.execCommand("copy");
            document.body.removeChild(area);
            return ok;
        } catch (e) {
            return false;
        }
    };
    var copy = function() {
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(t).catch(legacy);
            return true;
        }
        return legacy();
    };
    try {
        if (navigator.share && navigator.maxTouchPoints > 0) {
            // A cancelled sheet is the player's choice; any other failure copies instead.
            navigator.share({text: t}).catch(function(e) { if (!e || e.name !== "AbortError") copy(); });
            return 1;
        }
        return copy() ? 1 : 0;
    } catch (e) {
        return legacy() ? 1 : 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, page_clipboard_ask, (const char* question), {
    Module.pageClipboardText = null;
    var done = function(t) { Module.pageClipboardText = typeof t === "string" ? t : ""; };
    var q = UTF8ToString(question);
    var prompt = function() {
        var t = null;
        try { t = window.prompt(q); } catch (e) {}
        done(t);
    };
    try {
        if (navigator.clipboard && navigator.clipboard.readText) {
            navigator.clipboard.readText().then(function(t) { if (t) done(t); else prompt(); }, prompt);
            return;
        }
    } catch (e) {}
    prompt();
});
// clang-format on

// The text that came, or null while none has; taken once. The caller frees it.
// clang-format off
EM_JS(char*, page_clipboard_take, (), {
    var t = Module.pageClipboardText;
    if (t === null || t === undefined) return 0;
    Module.pageClipboardText = null;
    t = t.slice(0, 4096);
    var n = lengthBytesUTF8(t) + 1;
    var buf = _malloc(n);
    stringToUTF8(t, buf, n);
    return buf;
});
// clang-format on

}  // namespace

namespace engine::backend::web {

bool WebClipboard::Put(const std::string& text) {
    return page_clipboard_put(text.c_str()) != 0;
}

void WebClipboard::Ask() {
    page_clipboard_ask(question_.c_str());
}

bool WebClipboard::TakeText(std::string& out) {
    char* raw = page_clipboard_take();
    if (!raw) return false;
    out = raw;
    std::free(raw);
    return true;
}

}  // namespace engine::backend::web

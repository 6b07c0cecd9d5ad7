// Canvas size, visibility and the audio unlock.
#include "engine/backend/web/Page.h"

#include <cmath>
#include <utility>

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// clang-format off
EM_JS(void, page_track_audio_contexts, (), {
    if (typeof window === "undefined" || window.pageAudioContexts) return;
    var list = window.pageAudioContexts = [];
    ["AudioContext", "webkitAudioContext"].forEach(function(name) {
        var Base = window[name];
        if (typeof Base !== "function") return;
        var Tracked = function(options) {
            var ctx = options === undefined ? new Base() : new Base(options);
            list.push(ctx);
            return ctx;
        };
        Tracked.prototype = Base.prototype;
        window[name] = Tracked;
    });
    var events = ["touchend", "pointerup", "click", "keydown"];
    // Kept for the whole visit: a phone may interrupt audio again (a call, another app).
    var unlock = function() {
        if (document.visibilityState === "hidden") return;
        list.forEach(function(ctx) {
            if (ctx.state === "suspended" || ctx.state === "interrupted") ctx.resume();
        });
    };
    events.forEach(function(ev) { document.addEventListener(ev, unlock, true); });
});
// clang-format on

// clang-format off
EM_JS(void, page_suspend_audio, (int suspended), {
    (window.pageAudioContexts || []).forEach(function(ctx) {
        if (suspended && ctx.state === "running") ctx.suspend();
        else if (!suspended && ctx.state === "suspended") ctx.resume();
    });
});
// clang-format on

std::function<void(bool)> gOnVisibility;

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (gOnVisibility) gOnVisibility(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace

namespace engine::backend::web {

CanvasSize FitCanvas(const char* selector) {
    CanvasSize s;
    emscripten_get_element_css_size(selector, &s.cssWidth, &s.cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    s.width = static_cast<int>(std::lround(s.cssWidth * ratio));
    s.height = static_cast<int>(std::lround(s.cssHeight * ratio));
    // A canvas not laid out yet (zero size) still gets a drawable buffer.
    if (s.width < 1 || s.height < 1) {
        s.width = 1080;
        s.height = 1920;
        s.cssWidth = s.width / ratio;
        s.cssHeight = s.height / ratio;
    }
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(selector, &w, &h);
    if (w != s.width || h != s.height) emscripten_set_canvas_element_size(selector, s.width, s.height);
    return s;
}

void WatchVisibility(std::function<void(bool)> onChange) {
    gOnVisibility = std::move(onChange);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
}

bool PageHidden() {
    EmscriptenVisibilityChangeEvent e{};
    return emscripten_get_visibility_status(&e) == EMSCRIPTEN_RESULT_SUCCESS && e.hidden;
}

void UnlockAudioOnGesture() {
    page_track_audio_contexts();
}

void SuspendPageAudio(bool suspended) {
    page_suspend_audio(suspended ? 1 : 0);
}

}  // namespace engine::backend::web

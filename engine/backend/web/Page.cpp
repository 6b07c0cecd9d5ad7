// Canvas size, visibility and the audio unlock.
#include "engine/backend/web/Page.h"

#include <cstdlib>

#include <cmath>
#include <utility>

#include <emscripten.h>
#include <emscripten/eventloop.h>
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
            // Passes options on only when the caller gave some. Returning an object from a
            // constructor makes it the result of `new`, so callers get the real context and not a
            // wrapper.
            var ctx = options === undefined ? new Base() : new Base(options);
            list.push(ctx);
            return ctx;
        };
        // Sharing the prototype keeps `instanceof` checks against the replaced constructor true
        // for real contexts.
        Tracked.prototype = Base.prototype;
        window[name] = Tracked;
    });
    var events = ["touchend", "pointerup", "click", "keydown"];
    // Kept for the whole visit: a phone may interrupt audio again (a call, another app).
    var unlock = function() {
        // A gesture event that arrives while the page is hidden must not undo the silence set by
        // page_suspend_audio.
        if (document.visibilityState === "hidden") return;
        list.forEach(function(ctx) {
            if (ctx.state === "suspended" || ctx.state === "interrupted") ctx.resume();
        });
    };
    events.forEach(function(ev) { document.addEventListener(ev, unlock, true); });
});
// clang-format on

// clang-format off
// The system's "reduce motion" setting, as the page's media query sees it now.
EM_JS(int, page_prefers_reduced_motion, (), {
    if (!window.matchMedia) return 0;
    if (!Module.reducedMotionQuery) Module.reducedMotionQuery = window.matchMedia("(prefers-reduced-motion: reduce)");
    return Module.reducedMotionQuery.matches ? 1 : 0;
});

EM_JS(void, page_report_error, (const char* program, const char* message), {
    var text = UTF8ToString(message);
    console.error(UTF8ToString(program) + ": " + text);
    if (typeof Module.onError === "function") Module.onError(text);
});
// clang-format on

// clang-format off
EM_JS(void, page_mark_start, (const char* moment), {
    if (typeof Module.mark === "function") Module.mark(UTF8ToString(moment));
});
// clang-format on

// The fetched data's size, then its bytes copied into the module's memory (and the script's copy
// let go).
// clang-format off
EM_JS(int, page_data_size, (), {
    return Module.pageData ? Module.pageData.length : 0;
});
EM_JS(void, page_take_data, (char* out), {
    HEAPU8.set(Module.pageData, out);
    Module.pageData = null;
});
// clang-format on

// The fragment is read once and taken out of the address (the page is not reloaded), so that a
// reload starts the game as usual. At most 16 KiB of it is handed over; a longer one is refused
// by its reader anyway.
// clang-format off
EM_JS(char*, page_take_fragment, (), {
    var hash = String(location.hash || "");
    if (hash.length > 0) {
        try { history.replaceState(null, "", location.pathname + location.search); } catch (e) {}
    }
    if (hash.length > 16384) hash = hash.substring(0, 16384);
    var size = lengthBytesUTF8(hash) + 1;
    var out = _malloc(size);
    stringToUTF8(hash, out, size);
    return out;
});
// clang-format on

// The page's own address with the fragment; the Web Share API where the browser has it (a
// refused or cancelled share falls back to the clipboard, as does a browser without it).
// clang-format off
EM_JS(void, page_share, (const char* text, const char* fragment), {
    var t = UTF8ToString(text);
    var url = location.origin + location.pathname + UTF8ToString(fragment);
    var copy = function() {
        var line = url.length > 0 ? t + " " + url : t;
        if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(line).catch(function() {});
    };
    if (navigator.share) {
        navigator.share({ text: t, url: url }).catch(function(e) { if (!e || e.name !== "AbortError") copy(); });
    } else {
        copy();
    }
});
// clang-format on

// clang-format off
EM_JS(char*, page_gpu_name, (), {
    var ext = GLctx.getExtension("WEBGL_debug_renderer_info");
    var name = String(GLctx.getParameter(ext ? ext.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER));
    var size = lengthBytesUTF8(name) + 1;
    var out = _malloc(size);
    stringToUTF8(name, out, size);
    return out;
});
// clang-format on

// clang-format off
EM_JS(void, page_suspend_audio, (int suspended), {
    (window.pageAudioContexts || []).forEach(function(ctx) {
        // Acts only on the state it expects, so closed contexts are left alone; an interrupted one
        // waits for the next gesture in the unlock handler.
        if (suspended && ctx.state === "running") ctx.suspend();
        else if (!suspended && ctx.state === "suspended") ctx.resume();
    });
});
// clang-format on

// The frame loop: one call of the frame at each of the browser's animation frames, none while it is
// paused. Our own, as emscripten's main loop brings its whole Browser library with it. A frame may
// pause the loop or start it again; it is never asked for twice at once, and never after the
// module has stopped.
using FrameCall = void (*)();
// clang-format off
EM_JS(void, page_frames_run, (FrameCall frame), {
    var loop = Module.frameLoop = { frame: wasmTable.get(frame), id: 0, paused: false };
    loop.tick = function() {
        loop.id = 0;
        if (loop.paused || ABORT) return;
        loop.frame();
        if (!loop.paused && !loop.id && !ABORT) loop.id = requestAnimationFrame(loop.tick);
    };
    loop.id = requestAnimationFrame(loop.tick);
});
EM_JS(void, page_frames_pause, (), {
    var loop = Module.frameLoop;
    if (!loop) return;
    loop.paused = true;
    if (loop.id) cancelAnimationFrame(loop.id);
    loop.id = 0;
});
EM_JS(void, page_frames_resume, (), {
    var loop = Module.frameLoop;
    if (!loop || !loop.paused) return;
    loop.paused = false;
    if (!loop.id) loop.id = requestAnimationFrame(loop.tick);
});
// clang-format on

engine::Function<void(bool)> gOnVisibility;

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (gOnVisibility) gOnVisibility(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace

namespace engine::backend::web {

EM_JS(double, page_safe_inset, (int side), {
    const e = document.getElementById("safe-area");
    if (!e) return 0;
    const s = getComputedStyle(e);
    const v = [ s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom ][side];
    const px = parseFloat(v);
    return isFinite(px) && px > 0 ? px : 0;
});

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
    const auto inset = [&](int side) { return static_cast<float>(page_safe_inset(side) * ratio); };
    s.safeLeft = inset(0), s.safeTop = inset(1), s.safeRight = inset(2), s.safeBottom = inset(3);
    return s;
}

bool OpenWebGl2(const char* selector, std::string* error) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    // The renderer draws into multisampled pictures of its own and only copies to the canvas.
    a.alpha = EM_FALSE;
    a.depth = EM_FALSE;
    a.stencil = EM_FALSE;
    a.antialias = EM_FALSE;
    a.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    // The renderer draws with WebGL2's own features alone; turning on every extension the browser
    // offers, as emscripten would, took a software GL some 13 ms of the start.
    a.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(selector, &a);
    if (ctx <= 0 || emscripten_webgl_make_context_current(ctx) != EMSCRIPTEN_RESULT_SUCCESS) {
        *error = "this browser cannot draw with WebGL2";
        return false;
    }
    return true;
}

// An address with ?seed=42 gives 42; -3, 1.5 or abc fall back to the clock, whose remainder stays
// below 2147483647. The number crosses from JavaScript as a double, which is exact for whole
// numbers up to 2^53.
uint64_t SeedFromPage() {
    // clang-format off
    const double seed = EM_ASM_DOUBLE({
        var s = new URLSearchParams(location.search).get("seed");
        var n = s === null ? NaN : Number(s);
        return Number.isInteger(n) && n >= 0 ? n : Date.now() % 2147483647;
    });
    // clang-format on
    return static_cast<uint64_t>(seed);
}

std::string TakePageData() {
    std::string bytes(static_cast<size_t>(page_data_size()), '\0');
    if (!bytes.empty()) page_take_data(bytes.data());
    return bytes;
}

std::string TakeAddressFragment() {
    char* s = page_take_fragment();
    std::string out(s);
    free(s);
    return out;
}

void Share(const std::string& text, const std::string& fragment) {
    page_share(text.c_str(), fragment.c_str());
}

double NowSeconds() {
    return emscripten_get_now() / 1000.0;
}

void RunFrameLoop(void (*frame)()) {
    page_frames_run(frame);
}

void PauseFrameLoop() {
    page_frames_pause();
}

void ResumeFrameLoop() {
    page_frames_resume();
}

int CallAfter(double ms, void (*fn)(void*), void* data) {
    return emscripten_set_timeout(fn, ms, data);
}

void CancelCall(int id) {
    if (id != 0) emscripten_clear_timeout(id);
}

void NotifyFirstFrame() {
    // clang-format off
    EM_ASM({
        if (typeof Module.onFirstFrame === "function") Module.onFirstFrame();
    });
    // clang-format on
}

void MarkStart(const char* moment) {
    page_mark_start(moment);
}

std::string GpuName() {
    char* name = page_gpu_name();
    std::string s = name ? name : "";
    std::free(name);
    return s;
}

void ReportError(const std::string& program, const std::string& message) {
    page_report_error(program.c_str(), message.c_str());
}

void WatchVisibility(engine::Function<void(bool)> onChange) {
    gOnVisibility = std::move(onChange);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
}

bool PrefersReducedMotion() {
    return page_prefers_reduced_motion() != 0;
}

bool PageHidden() {
    EmscriptenVisibilityChangeEvent e{};
    // A failed status query counts as visible.
    return emscripten_get_visibility_status(&e) == EMSCRIPTEN_RESULT_SUCCESS && e.hidden;
}

// Calls after the first do nothing, because the script stops when its context list already exists.
void UnlockAudioOnGesture() {
    page_track_audio_contexts();
}

void SuspendPageAudio(bool suspended) {
    page_suspend_audio(suspended ? 1 : 0);
}

}  // namespace engine::backend::web

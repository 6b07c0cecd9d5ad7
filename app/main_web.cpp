// The web build's main loop: the game drawn with WebGL2 into the page's canvas at the device's
// pixel ratio, a finger (or the mouse) as the pointer, sound through OpenAL on Web Audio, saves in
// localStorage, haptics through navigator.vibrate, and the game paused while the page is hidden.
// The functions at the bottom are what web/boot.js reads for window.eyelet (the page's small
// query, used by the browser tests).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/ReviewDialog.h"
#include "app/RunFrame.h"
#include "app/ScreenPoints.h"
#include "app/SoundClips.h"
#include "app/look/GameLook.h"
#include "engine/backend/al/AlAudio.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/web/Page.h"
#include "engine/backend/web/WebAnalytics.h"
#include "engine/backend/web/WebHaptics.h"
#include "engine/backend/web/WebPrefs.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Lace.h"
#include "game/shoes/Shoes.h"

namespace {

namespace web = engine::backend::web;

constexpr const char* kCanvas = "#canvas";
constexpr const char* kFont = "/assets/fonts/DejaVuSans-Bold.font";

struct WebGame {
    std::unique_ptr<engine::Engine> engine;
    app::PointerQueue pointer;
    app::FrameClock clock;
    web::CanvasSize canvas;
    int touchId = -1;  // the finger that is the pointer; other fingers are ignored
    bool mouseDown = false;
    bool firstFrameDone = false;
    engine::al::AlAudio* audio = nullptr;  // opened at the first touch, click or key
    bool audioOpened = false;
    std::string gpu;  // the GPU's name, and the multisampling the renderer chose for it
    int samples = 0;
    std::string reply;  // the last answer handed to the page
};

WebGame* gGame = nullptr;

// Canvas pixels of a point given in CSS pixels of the page. The canvas sits at the page's origin.
engine::Vec2 ToCanvas(double cssX, double cssY) {
    const auto& c = gGame->canvas;
    const double sx = c.cssWidth > 0 ? c.width / c.cssWidth : 1.0;
    const double sy = c.cssHeight > 0 ? c.height / c.cssHeight : 1.0;
    return {static_cast<float>(cssX * sx), static_cast<float>(cssY * sy)};
}

void Resize() {
    gGame->canvas = web::FitCanvas(kCanvas);
    if (gGame->engine) {
        gGame->engine->screenWidth = gGame->canvas.width;
        gGame->engine->screenHeight = gGame->canvas.height;
    }
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    Resize();
    return EM_FALSE;
}

// No browser plays a sound before the player's first touch, click or key, so the sound is opened
// then and is no part of the start. (Its context starts suspended if the event does not count as
// the page's activation; the page resumes it on the next one, see web::UnlockAudioOnGesture.)
void OpenAudioOnce() {
    WebGame& g = *gGame;
    if (g.audioOpened || !g.audio) return;
    g.audioOpened = true;
    std::string error;
    if (!g.audio->Open(&error)) std::fprintf(stderr, "eyelet: %s, playing without sound\n", error.c_str());
}

// --- Touch: the first finger down drives the pointer until it lifts. Handling every touch event
// (returning true) stops the browser from scrolling, zooming and sending mouse events after it.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    WebGame& g = *gGame;
    OpenAudioOnce();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const engine::Vec2 p = ToCanvas(t.clientX, t.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (g.touchId != -1 || g.mouseDown) continue;
            g.touchId = t.identifier;
            g.pointer.Down(p);
        } else if (t.identifier == g.touchId) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                g.pointer.Move(p);
            } else {
                // A cancelled touch (the system took it) lifts the finger where it was last seen,
                // so the pointer never stays down.
                g.pointer.Up(p);
                g.touchId = -1;
            }
        }
    }
    return EM_TRUE;
}

// --- Mouse: the left button on the canvas; moves and the release anywhere in the window.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    WebGame& g = *gGame;
    if (g.touchId != -1) return EM_FALSE;
    const engine::Vec2 p = ToCanvas(e->clientX, e->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        OpenAudioOnce();
        if (e->button != 0 || g.mouseDown) return EM_FALSE;
        g.mouseDown = true;
        g.pointer.Down(p);
        return EM_TRUE;
    }
    if (!g.mouseDown) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        g.pointer.Move(p);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0) {
        g.mouseDown = false;
        g.pointer.Up(p);
    }
    return EM_FALSE;
}

// --- Keys: digits and backspace for the level-select field; every other key stays the browser's.
EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
    OpenAudioOnce();
    if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
    const std::string key = e->key;
    if (key == "Backspace") {
        gGame->engine->TypeText("\b");
        return EM_TRUE;
    }
    if (key.size() == 1 && key[0] >= ' ' && key[0] <= '~') {
        gGame->engine->TypeText(key);
        return EM_TRUE;
    }
    return EM_FALSE;
}

void OnVisibility(bool hidden) {
    WebGame& g = *gGame;
    // Hidden: time stands still and the sound stops; shown: the gap is not counted as a frame.
    g.engine->paused = hidden;
    if (g.engine->audio) g.engine->audio->Suspend(hidden);
    web::SuspendPageAudio(hidden);
    if (!hidden) g.clock.Reset();
}

// A moment of the start for the page's breakdown of the time to the first frame (web/boot.js).
// clang-format off
EM_JS(void, Mark, (const char* name), {
    if (typeof Module.mark === "function") Module.mark(UTF8ToString(name));
});
// clang-format on

void Frame() {
    WebGame& g = *gGame;
    app::RunFrame(*g.engine, g.clock, g.pointer, emscripten_get_now() / 1000.0);
    if (!g.firstFrameDone) {
        g.firstFrameDone = true;
        // clang-format off
        EM_ASM({
            if (typeof Module.onFirstFrame === "function") Module.onFirstFrame();
        });
        // clang-format on
    }
}

// clang-format off
EM_JS(void, eyelet_report_error, (const char* message), {
    var text = UTF8ToString(message);
    console.error("eyelet: " + text);
    if (typeof Module.onError === "function") Module.onError(text);
});
// clang-format on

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

nlohmann::json PointJson(engine::Vec2 p) {
    const auto& c = gGame->canvas;
    const double sx = c.width > 0 ? c.cssWidth / c.width : 1.0;
    const double sy = c.height > 0 ? c.cssHeight / c.height : 1.0;
    return {{"x", p.x * sx}, {"y", p.y * sy}};
}

const char* Reply(const nlohmann::json& j) {
    gGame->reply = j.dump();
    return gGame->reply.c_str();
}

}  // namespace

// --- The page's query (web/boot.js wraps these as window.eyelet). Points are in CSS pixels.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* eyelet_state() {
    using game::LevelManager;
    using game::ShoeManager;
    if (!gGame || !gGame->engine) return "null";
    const engine::Engine& e = *gGame->engine;
    nlohmann::json dock = nlohmann::json::array();
    for (const auto* s : ShoeManager::dockShoes)
        dock.push_back({{"slot", s->dockIndex}, {"pickable", s->collider && s->collider->enabled}});
    nlohmann::json j = {
        {"level", LevelManager::currentLevel},
        {"progress", {{"finished", LevelManager::totalGoalFinished}, {"total", LevelManager::totalGoalCount}}},
        {"coins", LevelManager::coin},
        {"gameState", game::SceneManager::gameState},
        {"isAlive", game::CharacterManager::isAlive},
        {"canTouch", game::CharacterManager::canTouch},
        {"carrying", game::CharacterManager::selectingShoes != nullptr},
        {"shoesOnBoard", ShoeManager::shoesOnBoard},
        {"dock", dock},
        {"frame", e.frameCount},
        {"time", e.time},
        {"paused", e.paused},
        {"screen", {{"width", e.screenWidth}, {"height", e.screenHeight}}},
        {"notice", nullptr},
        {"gpu", gGame->gpu},
        {"samples", gGame->samples},
    };
    // The storage notice while it is shown.
    if (const engine::GameObject* n = e.scene.Find("storageNoticeText"); n && n->ActiveInHierarchy())
        if (const auto* t = n->Get<engine::Text>()) j["notice"] = t->text;
    return Reply(j);
}

// The board and the dock: enough for a test to choose its moves.
EMSCRIPTEN_KEEPALIVE const char* eyelet_board() {
    using game::LevelManager;
    using game::ShoeManager;
    if (!gGame || !gGame->engine || !game::Managers::levelManager) return "null";
    const auto* lm = game::Managers::levelManager;
    const auto laces = [](const game::Shoes* s) {
        nlohmann::json l = nlohmann::json::array();
        for (const auto* lace : s->laces) l.push_back(lace->colorID);
        return l;
    };
    nlohmann::json cells = nlohmann::json::array();
    for (int i = 0; i < LevelManager::width * LevelManager::height; ++i) {
        const auto at = static_cast<size_t>(i);
        const game::Shoes* shoe = at < ShoeManager::activeShoes.size() ? ShoeManager::activeShoes[at] : nullptr;
        const char* kind = LevelManager::IsMapHole(i) ? "hole"
                           : lm->HaveTileForSaleAt(i) ? "forSale"
                           : lm->HaveLockedTileAt(i)  ? "locked"
                                                      : "tile";
        cells.push_back({{"kind", kind}, {"laces", shoe ? laces(shoe) : nlohmann::json()}});
    }
    nlohmann::json dock = nlohmann::json::array();
    for (const auto* s : ShoeManager::dockShoes) {
        const engine::Vec3 p = gGame->engine->WorldToScreenPoint(s->gameObject->Position() + engine::Vec3{0, 0.35f, 0});
        dock.push_back({{"slot", s->dockIndex},
                        {"laces", laces(s)},
                        {"pickable", s->collider && s->collider->enabled},
                        {"point", PointJson({p.x, p.y})}});
    }
    return Reply({{"width", LevelManager::width}, {"height", LevelManager::height}, {"cells", cells}, {"dock", dock}});
}

// Where the carried shoe is seen, or null when no shoe is carried.
EMSCRIPTEN_KEEPALIVE const char* eyelet_carried_point() {
    const game::Shoes* s = game::CharacterManager::selectingShoes;
    if (!gGame || !gGame->engine || !s) return "null";
    const engine::Vec3 p = gGame->engine->WorldToScreenPoint(s->gameObject->Position());
    return Reply(PointJson({p.x, p.y}));
}

EMSCRIPTEN_KEEPALIVE const char* eyelet_cell_point(int index) {
    return Reply(PointJson(app::CellScreenPoint(*gGame->engine, index)));
}

EMSCRIPTEN_KEEPALIVE const char* eyelet_dock_point(int slot) {
    return Reply(PointJson(app::DockScreenPoint(*gGame->engine, slot)));
}

EMSCRIPTEN_KEEPALIVE const char* eyelet_control_point(const char* name) {
    engine::Vec2 p;
    if (!app::ControlScreenPoint(*gGame->engine, name, p)) return "null";
    return Reply(PointJson(p));
}

}  // extern "C"

namespace {

// A WebGL2 context on the canvas for the renderer; false when the browser has none.
bool OpenWebGl(std::string* error) {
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
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &a);
    if (ctx <= 0 || emscripten_webgl_make_context_current(ctx) != EMSCRIPTEN_RESULT_SUCCESS) {
        *error = "this browser cannot draw with WebGL2";
        return false;
    }
    return true;
}

// The GPU's name: WebGL answers only "WebKit WebGL" unless its debug extension is there to ask.
// clang-format off
EM_JS(char*, eyelet_gpu_name, (), {
    var ext = GLctx.getExtension("WEBGL_debug_renderer_info");
    var name = String(GLctx.getParameter(ext ? ext.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER));
    var size = lengthBytesUTF8(name) + 1;
    var out = _malloc(size);
    stringToUTF8(name, out, size);
    return out;
});
// clang-format on

std::string GpuName() {
    char* name = eyelet_gpu_name();
    std::string s = name ? name : "";
    std::free(name);
    return s;
}

// The sound, to be opened at the first touch (OpenAudioOnce); until then every Play is silent.
std::unique_ptr<engine::al::AlAudio> MakeAudio() {
    return std::make_unique<engine::al::AlAudio>([](const std::string& clip, std::vector<float>& s, int& rate) {
        s = app::SynthesizeClip(clip);
        rate = app::kClipSampleRate;
        return !s.empty();
    });
}

}  // namespace

int main() {
    Mark("main");
    static WebGame game;
    gGame = &game;
    // Before OpenAL makes its Web Audio context (at the first touch), so that a tap can start it.
    web::UnlockAudioOnGesture();
    Resize();

    std::string error;
    if (!OpenWebGl(&error)) {
        eyelet_report_error(error.c_str());
        return 1;
    }
    Mark("gl");
    auto renderer = std::make_unique<engine::gl::GlRenderer>();
    renderer->SetLook(app::look::MakeGameLook());
    engine::gl::GlRenderer::Options ro;
    ro.fontPath = kFont;
    ro.gpu = game.gpu = GpuName();
    // The canvas has no alpha: a multisampled picture cannot be resolved straight into it.
    ro.windowIsRgba8 = false;
    if (!renderer->Init(ro, &error)) {
        eyelet_report_error(error.c_str());
        return 1;
    }
    game.samples = renderer->Samples();
    Mark("renderer");

    game.engine = std::make_unique<engine::Engine>();
    engine::Engine& e = *game.engine;
    e.prefs = std::make_unique<web::WebPrefs>("eyelet");
    e.haptics = std::make_unique<web::WebHaptics>();
    e.analytics = std::make_unique<web::WebAnalytics>();
    auto audio = MakeAudio();
    game.audio = audio.get();
    e.audio = std::move(audio);
    Mark("audio");
    e.review = app::MakeDialogReview(e);
    e.renderer = std::move(renderer);

    app::GameOptions options;
    options.assetsDir = "/assets";
    options.seed = SeedFromPage();
    options.screenWidth = game.canvas.width;
    options.screenHeight = game.canvas.height;
    if (!app::BuildGame(e, options, &error)) {
        eyelet_report_error(error.c_str());
        return 1;
    }
    Mark("game");

    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
    web::WatchVisibility(OnVisibility);
    if (web::PageHidden()) OnVisibility(true);

    Mark("loop");
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}

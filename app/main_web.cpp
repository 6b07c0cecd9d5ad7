// The game in the browser: drawn with WebGL2 into the page's canvas at the device's pixel ratio, a
// finger (or the mouse) as the pointer, sound through Web Audio, saves in localStorage,
// haptics through navigator.vibrate, and the game paused while the page is hidden. The exports at
// the bottom are what web/boot.js reads for window.eyelet (app/PageQuery.h).
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <emscripten.h>

#include "app/Accessible.h"
#include "app/Game.h"
#include "app/PageQuery.h"
#include "app/ReviewDialog.h"
#include "app/RunFrame.h"
#include "app/SharedLink.h"
#include "app/SoundClips.h"
#include "app/platform/Platform.h"
#include "engine/backend/core/Files.h"
#include "engine/backend/web/Page.h"
#include "engine/backend/web/PageInput.h"
#include "engine/backend/web/WebAnalytics.h"
#include "engine/backend/web/WebAudio.h"
#include "engine/backend/web/WebClipboard.h"
#include "engine/backend/web/WebHaptics.h"
#include "engine/backend/web/WebPrefs.h"

namespace {

namespace web = engine::backend::web;

constexpr const char* kProgram = "eyelet";
constexpr const char* kCanvas = "#canvas";
constexpr const char* kFont = EYELET_FONT_FILE;  // the build puts the font there (cmake/Font.cmake)

struct WebGame {
    web::PageInput page{kCanvas};
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<app::GameLoop> loop;
    bool firstFrameDone = false;
    web::WebAudio* audio = nullptr;  // opened at the player's first touch, click or key
    bool audioOpened = false;
    std::string gpu;  // the GPU's name, and the multisampling the renderer chose for it
    int samples = 0;
    std::string reply;  // the last answer handed to the page
    // The frame loop stops while nothing moves (GameLoop::SleepSeconds) and while the page is
    // hidden; the next event of the page, the timer of the next due wait, or the page shown
    // again starts it.
    bool sleeping = false;
    bool hidden = false;
    int wakeTimer = 0;
};

WebGame* gGame = nullptr;

void Wake() {
    WebGame& g = *gGame;
    web::CancelCall(std::exchange(g.wakeTimer, 0));
    if (!g.sleeping || g.hidden) return;
    g.sleeping = false;
    web::ResumeFrameLoop();
}

// After a frame: with nothing moving, no frames until something can change.
void MaybeSleep() {
    WebGame& g = *gGame;
    const double seconds = g.loop->SleepSeconds();
    if (seconds < 0) return;
    g.sleeping = true;
    g.loop->Slept();
    web::PauseFrameLoop();
    g.wakeTimer = web::CallAfter(
        seconds * 1000.0, [](void*) { Wake(); }, nullptr);
}

// One frame: the page's events into the game's frame (the browser shows the canvas afterwards).
void Frame() {
    WebGame& g = *gGame;
    const web::CanvasSize& c = g.page.Canvas();
    app::PlatformInput in{g.page.TakePointerEvents(),
                          g.page.TakeTypedText(),
                          c.width,
                          c.height,
                          web::NowSeconds(),
                          {c.safeLeft, c.safeTop, c.safeRight, c.safeBottom},
                          g.page.TakeKeys()};
    // No browser plays a sound before the player's first touch, click or key, so the sound is
    // opened then and is no part of the start. (Its Web Audio context may start suspended; the
    // page resumes it at the gesture's end, see web::UnlockAudioOnGesture.)
    if (!g.audioOpened && (!in.pointer.empty() || !in.typed.empty() || !in.keys.empty())) {
        g.audioOpened = true;
        if (std::string error; !g.audio->Open(&error))
            std::fprintf(stderr, "%s: %s, playing without sound\n", kProgram, error.c_str());
    }
    g.engine->prefersReducedMotion = web::PrefersReducedMotion();
    g.loop->Frame(in);
    if (!g.firstFrameDone) {
        g.firstFrameDone = true;
        web::NotifyFirstFrame();
    }
    MaybeSleep();
}

// Hidden: no frames and no sound; shown again, both go on where they were.
void OnVisibility(bool hidden) {
    WebGame& g = *gGame;
    if (hidden == g.hidden) return;
    g.loop->SetHidden(hidden);
    web::SuspendPageAudio(hidden);
    g.hidden = hidden;
    if (hidden) {
        web::CancelCall(std::exchange(g.wakeTimer, 0));
        if (!g.sleeping) web::PauseFrameLoop();
        g.sleeping = true;
    } else {
        Wake();
    }
}

int Fail(const std::string& error) {
    web::ReportError(kProgram, error);
    return 1;
}

}  // namespace

int main() {
    web::MarkStart("main");
    static WebGame game;
    gGame = &game;
    // Before the sound makes its Web Audio context (at the first touch), so that a tap can start it.
    web::UnlockAudioOnGesture();

    std::string error;
    // The assets, fetched by the page beside the module (web/tools/pack.mjs packs them).
    if (!engine::backend::MountPack(web::TakePageData(), "/assets", &error)) return Fail("eyelet.data: " + error);
    if (!web::OpenWebGl2(kCanvas, &error)) return Fail(error);
    web::MarkStart("gl");
    engine::gl::GlRenderer::Options ro;
    ro.fontPath = kFont;
    ro.gpu = game.gpu = web::GpuName();
    // The canvas has no alpha: a multisampled picture cannot be resolved straight into it.
    ro.windowIsRgba8 = false;
    // On a software GL the world's resolution follows the frame times; on a GPU it is the whole.
    ro.worldScale = 0;
    auto renderer = app::platform::MakeRenderer(ro, &error);
    if (!renderer) return Fail(error);
    // A frame that would show what the last one shows leaves the canvas alone: the browser then
    // composites nothing new.
    renderer->SetDrawOnlyChanges(true);
    game.samples = renderer->Samples();
    web::MarkStart("renderer");

    // The engine and its services: saves in the page's storage.
    game.engine = std::make_unique<engine::Engine>();
    engine::Engine& e = *game.engine;
    e.prefs = std::make_unique<web::WebPrefs>(kProgram);
    e.haptics = std::make_unique<web::WebHaptics>();
    e.clipboard = std::make_unique<web::WebClipboard>("Paste your Eyelet save code");
    e.analytics = std::make_unique<web::WebAnalytics>();
    auto audio = std::make_unique<web::WebAudio>([](const std::string& clip, std::vector<float>& s, int& rate) {
        s = app::SynthesizeClip(clip);
        rate = app::kClipSampleRate;
        return !s.empty();
    });
    game.audio = audio.get();
    e.audio = std::move(audio);
    e.review = app::MakeDialogReview(e);
    e.renderer = std::move(renderer);
    web::MarkStart("audio");

    app::GameOptions options;
    options.assetsDir = "/assets";
    options.seed = web::SeedFromPage();
    options.screenWidth = game.page.Canvas().width;
    options.screenHeight = game.page.Canvas().height;
    // A shared win in the address is played back (or said to be damaged) from the first frame.
    if (const std::string line = app::PrepareSharedLink(e, web::TakeAddressFragment()); !line.empty())
        std::printf("%s: %s\n", kProgram, line.c_str());
    if (!app::BuildGame(e, options, &error)) return Fail(error);
    app::StartSharedLink();
    e.share = [](const std::string& text, const std::string& fragment) { web::Share(text, fragment); };
    web::MarkStart("game");

    // The frames.
    game.loop = std::make_unique<app::GameLoop>(e);
    game.page.OnActivity(Wake);
    game.page.Listen();
    web::WatchVisibility(OnVisibility);
    web::MarkStart("loop");
    web::RunFrameLoop(Frame);
    if (web::PageHidden()) OnVisibility(true);
    return 0;
}

// --- The page's query (web/boot.js wraps these as window.eyelet). Points are in CSS pixels.
namespace {

app::page::PagePoint ToPage(engine::Vec2 p) {
    const auto q = gGame->page.ToPage(p);
    return {q.x, q.y};
}

const char* Reply(const engine::Json& j) {
    gGame->reply = j.Dump();
    return gGame->reply.c_str();
}

bool Running() {
    return gGame && gGame->engine;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* eyelet_state() {
    if (!Running()) return "null";
    engine::Json state = app::page::State(*gGame->engine);
    state["gpu"] = gGame->gpu;
    state["samples"] = gGame->samples;
    return Reply(state);
}

// The game in words for the page's screen-reader layer, and what happened since the last ask.
EMSCRIPTEN_KEEPALIVE const char* eyelet_words() {
    return Running() ? Reply(app::accessible::Describe(*gGame->engine)) : "null";
}

EMSCRIPTEN_KEEPALIVE const char* eyelet_announce() {
    if (!Running()) return "\"\"";
    return Reply(app::accessible::Announce(game::Narration::Take()));
}

EMSCRIPTEN_KEEPALIVE const char* eyelet_board() {
    return Running() ? Reply(app::page::Board(*gGame->engine, ToPage)) : "null";
}

EMSCRIPTEN_KEEPALIVE const char* eyelet_carried_point() {
    return Running() ? Reply(app::page::CarriedPoint(*gGame->engine, ToPage)) : "null";
}

EMSCRIPTEN_KEEPALIVE const char* eyelet_cell_point(int index) {
    return Reply(app::page::CellPoint(*gGame->engine, index, ToPage));
}

EMSCRIPTEN_KEEPALIVE const char* eyelet_dock_point(int slot) {
    return Reply(app::page::DockPoint(*gGame->engine, slot, ToPage));
}

EMSCRIPTEN_KEEPALIVE const char* eyelet_control_point(const char* name) {
    return Reply(app::page::ControlPoint(*gGame->engine, name, ToPage));
}

}  // extern "C"

// The page around the game: the canvas's drawing size at the device's pixel ratio, its WebGL2
// context, the page being hidden and shown again, Web Audio (which browsers keep silent until a
// gesture), the frame loop, and what the page's script is told (Module.onFirstFrame, onError).
#pragma once

#include <cstdint>
#include <string>

#include "engine/Function.h"

namespace engine::backend::web {

struct CanvasSize {
    int width = 0, height = 0;           // drawing buffer, device pixels
    double cssWidth = 0, cssHeight = 0;  // on the page, CSS pixels
    // The screen's safe-area insets (a notch, a home bar), device pixels: the page's #safe-area
    // element is padded by them (env(safe-area-inset-*)); none where the page has no such element.
    float safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
};

// Sizes the canvas's drawing buffer to its CSS size times devicePixelRatio, and reads the safe
// area with it (both change as the screen turns).
CanvasSize FitCanvas(const char* selector);

// A WebGL2 context on the canvas, made current; false when the browser has none.
bool OpenWebGl2(const char* selector, std::string* error);

// The game's data as the page's script fetched it (Module.pageData: the script keeps the bytes
// until the game takes them, and the module does not start before they are there); empty when
// the page has none, or when they were taken already.
std::string TakePageData();

// The seed the page's address asks for (?seed=N, a whole number), else one from the clock.
uint64_t SeedFromPage();

// The address's fragment ("#..." or ""), taken out of the address so that a reload starts afresh.
std::string TakeAddressFragment();
// Hands a text and the page's own address with `fragment` after it to the Web Share API where the
// browser has it, else to the clipboard.
void Share(const std::string& text, const std::string& fragment);

// The page's clock in seconds.
double NowSeconds();

// Runs frame() at the browser's display rate from now on (main returns and the page keeps it).
void RunFrameLoop(void (*frame)());
// Stops asking the browser for frames (no animation frame is requested until Resume), and starts
// again. Both may be called inside frame().
void PauseFrameLoop();
void ResumeFrameLoop();
// Calls fn(data) once after ms milliseconds of the page's clock; the id cancels it (0 is no call).
int CallAfter(double ms, void (*fn)(void* data), void* data);
void CancelCall(int id);

// Tells the page's script that the first frame has run (Module.onFirstFrame).
void NotifyFirstFrame();
// A moment of the start, for the page's breakdown of the time to the first frame
// (Module.mark: web/boot.js keeps each name's time from the navigation).
void MarkStart(const char* moment);

// The GPU's name: WebGL answers only "WebKit WebGL" unless its debug extension is there to ask.
// Needs the current WebGL context.
std::string GpuName();
// Says why the program cannot go on: on the console as "program: message" and to the page's
// script (Module.onError).
void ReportError(const std::string& program, const std::string& message);

// Calls back with true when the page is hidden (another tab, the phone locked, the app switched)
// and with false when it is shown again.
void WatchVisibility(engine::Function<void(bool hidden)> onChange);
[[nodiscard]] bool PageHidden();
// The system asks for less motion (prefers-reduced-motion: reduce).
[[nodiscard]] bool PrefersReducedMotion();

// Must run before any audio context exists: keeps a list of the page's Web Audio contexts and
// resumes any that is not running on every touchend, pointerup, click or keydown (the gestures
// that browsers accept as permission to start audio; touchstart is not one of them).
void UnlockAudioOnGesture();
// Suspends (or resumes) every Web Audio context of the page, the sound's own (WebAudio.h) and any
// other, so that a hidden page is silent.
void SuspendPageAudio(bool suspended);

}  // namespace engine::backend::web

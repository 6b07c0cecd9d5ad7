// The page around the game: the canvas's drawing size at the device's pixel ratio, the page
// being hidden and shown again, and Web Audio, which browsers keep silent until a gesture.
#pragma once

#include <functional>

namespace engine::backend::web {

struct CanvasSize {
    int width = 0, height = 0;           // drawing buffer, device pixels
    double cssWidth = 0, cssHeight = 0;  // on the page, CSS pixels
};

// Sizes the canvas's drawing buffer to its CSS size times devicePixelRatio.
CanvasSize FitCanvas(const char* selector);

// Calls back with true when the page is hidden (another tab, the phone locked, the app switched)
// and with false when it is shown again.
void WatchVisibility(std::function<void(bool hidden)> onChange);
[[nodiscard]] bool PageHidden();

// Must run before any audio context exists: keeps a list of the page's Web Audio contexts and
// resumes any that is not running on every touchend, pointerup, click or keydown (the gestures
// that browsers accept as permission to start audio; touchstart is not one of them).
void UnlockAudioOnGesture();
// Suspends (or resumes) every Web Audio context of the page: emscripten's OpenAL leaves
// alcSuspendContext empty, so a hidden page is made silent here.
void SuspendPageAudio(bool suspended);

}  // namespace engine::backend::web

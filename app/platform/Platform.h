// What every windowed build of the game (the desktop window, the page, the off-screen renderer
// of the tools) makes alike: the renderer with the game's look, and the sound with the game's
// clips.
#pragma once

#include <memory>
#include <string>

#include "engine/Services.h"
#ifndef __EMSCRIPTEN__
#include "engine/backend/al/AlAudio.h"
#endif
#include "engine/backend/gl/GlRenderer.h"

namespace app::platform {

// Needs a current GL ES 3.0 context; null with the reason when a shader or the font fails.
std::unique_ptr<engine::gl::GlRenderer> MakeRenderer(const engine::gl::GlRenderer::Options& options,
                                                     std::string* error);
// worldScale as GlRenderer::Options::worldScale (0: chosen for the GPU, as the windows draw).
std::unique_ptr<engine::gl::GlRenderer> MakeRenderer(const std::string& fontPath, int samples, float worldScale,
                                                     std::string* error);

#ifndef __EMSCRIPTEN__
// (The page plays through Web Audio of its own, engine/backend/web/WebAudio.h.)
// OpenAL with the game's synthesized clips. Without a sound device it says so on stderr, naming
// the program, and plays silently.
std::unique_ptr<engine::IAudio> MakeAudio(const std::string& program);
// The same, not opened yet (every Play is silent until OpenAudio): the page opens it at the
// player's first touch, as no browser plays a sound before one.
std::unique_ptr<engine::al::AlAudio> MakeUnopenedAudio();
void OpenAudio(engine::al::AlAudio& audio, const std::string& program);
#endif

}  // namespace app::platform

// The renderer and the sound of the windowed builds.
#include "app/platform/Platform.h"

#include <cstdio>
#include <vector>

#include "app/SoundClips.h"
#include "app/look/GameLook.h"

namespace app::platform {

// Builds the renderer and the OpenAL sound, each already carrying the game's own content. Both
// MakeRenderer forms end in this one, which sets the look before Init and destroys the renderer if
// Init fails. Sound is made in two steps, creation and opening, which MakeAudio joins.
std::unique_ptr<engine::gl::GlRenderer> MakeRenderer(const engine::gl::GlRenderer::Options& options,
                                                     std::string* error) {
    auto r = std::make_unique<engine::gl::GlRenderer>();
    r->SetLook(look::MakeGameLook());
    if (!r->Init(options, error)) return nullptr;
    return r;
}

std::unique_ptr<engine::gl::GlRenderer> MakeRenderer(const std::string& fontPath, int samples, float worldScale,
                                                     std::string* error) {
    // Options not set here keep their defaults.
    engine::gl::GlRenderer::Options o;
    o.fontPath = fontPath;
    o.samples = samples;
    o.worldScale = worldScale;
    return MakeRenderer(o, error);
}

#ifndef __EMSCRIPTEN__
std::unique_ptr<engine::al::AlAudio> MakeUnopenedAudio() {
    // Called with a clip's name; fills in samples and rate, and returns false when synthesis
    // yields nothing.
    return std::make_unique<engine::al::AlAudio>([](const std::string& clip, std::vector<float>& s, int& rate) {
        s = SynthesizeClip(clip);
        rate = kClipSampleRate;
        return !s.empty();
    });
}

void OpenAudio(engine::al::AlAudio& audio, const std::string& program) {
    std::string error;
    // A failed open is only reported, so MakeAudio still returns an object and callers need no
    // null check.
    if (!audio.Open(&error)) std::fprintf(stderr, "%s: %s, playing without sound\n", program.c_str(), error.c_str());
}

std::unique_ptr<engine::IAudio> MakeAudio(const std::string& program) {
    auto audio = MakeUnopenedAudio();
    OpenAudio(*audio, program);
    return audio;
}
#endif

}  // namespace app::platform

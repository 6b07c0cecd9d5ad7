// The renderer and the sound of the windowed builds.
#include "app/platform/Platform.h"

#include <iostream>
#include <vector>

#include "app/SoundClips.h"
#include "app/look/GameLook.h"
#include "engine/backend/al/AlAudio.h"

namespace app::platform {

std::unique_ptr<engine::gl::GlRenderer> MakeRenderer(const std::string& fontPath, int samples, std::string* error) {
    auto r = std::make_unique<engine::gl::GlRenderer>();
    r->SetLook(look::MakeGameLook());
    engine::gl::GlRenderer::Options o;
    o.fontPath = fontPath;
    o.samples = samples;
    // On failure the half-made renderer is destroyed with `r`, and the reason is left in `error`
    // by Init.
    if (!r->Init(o, error)) return nullptr;
    return r;
}

std::unique_ptr<engine::IAudio> MakeAudio(const std::string& program) {
    // Clips are synthesized by name when the audio object asks for them; an empty result returns
    // false, marking the clip as unavailable.
    auto audio = std::make_unique<engine::al::AlAudio>([](const std::string& clip, std::vector<float>& s, int& rate) {
        s = SynthesizeClip(clip);
        rate = kClipSampleRate;
        return !s.empty();
    });
    std::string error;
    // A failed Open is reported but not passed on: the object is returned either way, so the
    // caller never gets null.
    if (!audio->Open(&error)) std::cerr << program << ": " << error << ", playing without sound\n";
    return audio;
}

}  // namespace app::platform

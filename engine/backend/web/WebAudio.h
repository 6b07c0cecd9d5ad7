// Sound in the page straight through Web Audio: the engine's audio service for the browser, in
// place of emscripten's OpenAL (whose library, with the Browser library it needs, is the larger
// part of a page's script). As on the desktop, clips are made on first use by a clip source and
// kept, every sound goes through one mixer with a limiter (engine/AudioMixer.h), and the mix is
// streamed in a short queue of buffers, each scheduled to start where the last one ends. Until
// Open (the page opens it at the player's first gesture) and where the browser has no Web Audio,
// every Play is silent and nothing fails.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/AudioMixer.h"
#include "engine/Services.h"

namespace engine::backend::web {

class WebAudio : public IAudio {
public:
    using ClipSource = ClipBank::Source;

    explicit WebAudio(ClipSource source);
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // Makes the page's audio context; false (with a reason) when the browser has none.
    bool Open(std::string* error);
    [[nodiscard]] bool IsOpen() const { return open_; }

    void Play(const std::string& clip, float volume) override;
    void Suspend(bool suspended) override;
    // Tops the stream's queue up; called once a frame.
    void Update() override;
    // Some sound is still to be mixed (what is queued already plays on without frames).
    [[nodiscard]] bool Playing() const override { return open_ && !mixer_.Idle(); }

    // As the desktop's stream: kBuffers of kBufferFrames samples queued (about 46 ms).
    static constexpr int kSampleRate = 44100;
    static constexpr int kBuffers = 4;
    static constexpr int kBufferFrames = 512;

private:
    bool open_ = false;
    ClipBank clips_;
    AudioMixer mixer_{kSampleRate};
    std::vector<float> mixed_;
};

}  // namespace engine::backend::web

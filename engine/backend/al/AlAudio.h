// Sound output through OpenAL: the engine's audio service. Clips are made on first use by a
// clip source (the game's synthesizer) and kept; every sound goes through one mixer with a
// limiter (engine/AudioMixer.h), whose output is streamed to one OpenAL source in a short
// queue of buffers, so overlapping sounds never clip. Without an audio device every Play is
// silent and nothing fails.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioMixer.h"
#include "engine/Services.h"

namespace engine::al {

class AlAudio : public IAudio {
public:
    using ClipSource = ClipBank::Source;

    explicit AlAudio(ClipSource source);
    ~AlAudio() override;
    AlAudio(const AlAudio&) = delete;
    AlAudio& operator=(const AlAudio&) = delete;

    // Opens the default device; false (with a reason) when there is none.
    bool Open(std::string* error);
    [[nodiscard]] bool IsOpen() const { return context_ != nullptr; }

    void Play(const std::string& clip, float volume) override;
    void Suspend(bool suspended) override;
    // Tops the stream's queue up; called once a frame.
    void Update() override;
    // Some sound is still to be mixed (what is queued already plays on without frames).
    [[nodiscard]] bool Playing() const override { return context_ && !mixer_.Idle(); }

    static constexpr int kSampleRate = 44100;
    // The queue holds kBuffers of kBufferFrames samples (about 46 ms): enough to ride over a
    // slow frame, short enough that a sound still answers its tap at once.
    static constexpr int kBuffers = 4;
    static constexpr int kBufferFrames = 512;

private:
    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    ClipBank clips_;
    AudioMixer mixer_{kSampleRate};
    unsigned stream_ = 0;            // the OpenAL source
    std::vector<unsigned> idle_;     // buffers not in the queue
    std::vector<unsigned> buffers_;  // all of them
    std::vector<float> mixed_;
    std::vector<short> pcm_;
};

}  // namespace engine::al

// Sound output through OpenAL: the engine's audio service. Clips are made on first use by a
// clip source (the game's synthesizer) and kept as buffers; a small pool of sources lets sounds
// overlap. Without an audio device every Play is silent and nothing fails.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Services.h"

namespace engine::al {

class AlAudio : public IAudio {
public:
    // Fills mono samples in [-1, 1] at a sample rate for a clip name; false for an unknown clip.
    using ClipSource = std::function<bool(const std::string& clip, std::vector<float>& samples, int& sampleRate)>;

    explicit AlAudio(ClipSource source);
    ~AlAudio() override;
    AlAudio(const AlAudio&) = delete;
    AlAudio& operator=(const AlAudio&) = delete;

    // Opens the default device; false (with a reason) when there is none.
    bool Open(std::string* error);
    [[nodiscard]] bool IsOpen() const { return context_ != nullptr; }

    void Play(const std::string& clip, float volume) override;
    void Suspend(bool suspended) override;

    static constexpr int kVoices = 16;

private:
    unsigned Buffer(const std::string& clip);

    ClipSource source_;
    void* device_ = nullptr;                   // ALCdevice*
    void* context_ = nullptr;                  // ALCcontext*
    std::map<std::string, unsigned> buffers_;  // 0: the clip could not be made
    std::vector<unsigned> voices_;
    size_t nextVoice_ = 0;
};

}  // namespace engine::al

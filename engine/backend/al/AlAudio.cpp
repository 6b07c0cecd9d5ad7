// OpenAL device, buffers and a round-robin pool of voices.
#include "engine/backend/al/AlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::al {

AlAudio::AlAudio(ClipSource source) : source_(std::move(source)) {}

AlAudio::~AlAudio() {
    if (!context_) return;
    if (!voices_.empty()) alDeleteSources(static_cast<ALsizei>(voices_.size()), voices_.data());
    for (const auto& [name, b] : buffers_)
        if (b) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool AlAudio::Open(std::string* error) {
    auto* dev = alcOpenDevice(nullptr);
    if (!dev) {
        if (error) *error = "no audio device";
        return false;
    }
    auto* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        if (error) *error = "cannot create an audio context";
        return false;
    }
    device_ = dev;
    context_ = ctx;
    voices_.resize(kVoices);
    alGenSources(kVoices, voices_.data());
    if (alGetError() != AL_NO_ERROR) voices_.clear();
    return true;
}

unsigned AlAudio::Buffer(const std::string& clip) {
    auto it = buffers_.find(clip);
    if (it != buffers_.end()) return it->second;
    std::vector<float> samples;
    int rate = 0;
    ALuint b = 0;
    if (source_ && source_(clip, samples, rate) && !samples.empty() && rate > 0) {
        std::vector<int16_t> pcm(samples.size());
        std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
            return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
        alGenBuffers(1, &b);
        alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), rate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            b = 0;
        }
    }
    buffers_[clip] = b;
    return b;
}

void AlAudio::Play(const std::string& clip, float volume) {
    if (!context_ || voices_.empty() || volume <= 0) return;
    const ALuint b = Buffer(clip);
    if (!b) return;
    // A free voice if there is one, else the one that started longest ago.
    size_t pick = nextVoice_;
    for (size_t k = 0; k < voices_.size(); ++k) {
        const size_t i = (nextVoice_ + k) % voices_.size();
        ALint state = 0;
        alGetSourcei(voices_[i], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            pick = i;
            break;
        }
    }
    nextVoice_ = (pick + 1) % voices_.size();
    const ALuint v = voices_[pick];
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, static_cast<ALint>(b));
    alSourcef(v, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcePlay(v);
}

void AlAudio::Suspend(bool suspended) {
    if (!context_) return;
    if (suspended)
        alcSuspendContext(static_cast<ALCcontext*>(context_));
    else
        alcProcessContext(static_cast<ALCcontext*>(context_));
}

}  // namespace engine::al

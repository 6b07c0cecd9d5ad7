// OpenAL device, the clips as samples, and the mixer's output streamed through one source.
#include "engine/backend/al/AlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::al {

AlAudio::AlAudio(ClipSource source) : clips_(std::move(source), kSampleRate) {}

AlAudio::~AlAudio() {
    if (!context_) return;
    // OpenAL refuses to delete a buffer that is still attached to a source, so the source is
    // stopped and emptied before the buffers go. The context must then stop being current before
    // it is destroyed, and the device closes last.
    if (stream_) {
        alSourceStop(stream_);
        alSourcei(stream_, AL_BUFFER, 0);
        alDeleteSources(1, &stream_);
    }
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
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
    // The members are set only once the context is current, so a failed Open leaves IsOpen false
    // and the destructor with nothing to release.
    device_ = dev;
    context_ = ctx;
    alGenSources(1, &stream_);
    buffers_.resize(kBuffers);
    alGenBuffers(kBuffers, buffers_.data());
    // Without a source or buffers Open still succeeds, but the zero stream_ makes Play and Update
    // return at once.
    if (alGetError() != AL_NO_ERROR) {
        stream_ = 0;
        buffers_.clear();
    }
    idle_ = buffers_;
    mixed_.resize(kBufferFrames);
    pcm_.resize(kBufferFrames);
    return true;
}

void AlAudio::Play(const std::string& clip, float volume) {
    if (!context_ || !stream_ || volume <= 0) return;
    const AudioMixer::Samples s = clips_.Get(clip);
    if (!s) return;
    mixer_.Start(s, std::min(volume, 1.0f));
    // A stream that had run dry starts again now, not at the next frame.
    Update();
}

// One pass takes back the played buffers, refills and queues the idle ones while there is sound to
// mix, then restarts the source if it stopped. Play also calls it, so it may run several times a
// frame.
void AlAudio::Update() {
    if (!context_ || !stream_) return;
    ALint processed = 0;
    alGetSourcei(stream_, AL_BUFFERS_PROCESSED, &processed);
    for (ALint k = 0; k < processed; ++k) {
        ALuint b = 0;
        alSourceUnqueueBuffers(stream_, 1, &b);
        if (b) idle_.push_back(b);
    }
    // Silence is not streamed: with nothing to mix the queue runs out and the source rests.
    while (!idle_.empty() && !mixer_.Idle()) {
        mixer_.Mix(mixed_.data(), mixed_.size());
        std::transform(mixed_.begin(), mixed_.end(), pcm_.begin(),
                       [](float v) { return static_cast<short>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); });
        const ALuint b = idle_.back();
        idle_.pop_back();
        // alBufferData copies the samples, so pcm_ can be reused for the next buffer straight
        // away.
        alBufferData(b, AL_FORMAT_MONO16, pcm_.data(), static_cast<ALsizei>(pcm_.size() * sizeof(short)), kSampleRate);
        alSourceQueueBuffers(stream_, 1, &b);
    }
    // Read after the refill, so that the queued count includes the buffers just added; a source
    // with an empty queue is not started.
    ALint state = 0, queued = 0;
    alGetSourcei(stream_, AL_SOURCE_STATE, &state);
    alGetSourcei(stream_, AL_BUFFERS_QUEUED, &queued);
    // A source that ran dry (a slow frame) has stopped; it plays on from what is queued now.
    if (state != AL_PLAYING && queued > 0) alSourcePlay(stream_);
}

void AlAudio::Suspend(bool suspended) {
    if (!context_) return;
    if (suspended)
        alcSuspendContext(static_cast<ALCcontext*>(context_));
    else
        alcProcessContext(static_cast<ALCcontext*>(context_));
}

}  // namespace engine::al

// Mixes mono clips into one stream and keeps the sum under a ceiling. Sounds of a game overlap
// freely (a fanfare under a run of chimes under a thud), so the sum is passed through a
// look-ahead limiter: its gain falls smoothly before a peak that would pass the ceiling and
// rises back slowly after it, so nothing clips and nothing clicks. Pure code, no device: the
// audio backend streams what it mixes, and tests mix the game's own clips through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Function.h"

namespace engine {

class AudioMixer {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;

    // The limiter's ceiling: a little under full scale, so 16-bit output keeps its headroom.
    static constexpr float kCeiling = 0.944f;  // -0.5 dBFS
    static constexpr float kLookAheadSeconds = 0.003f;
    static constexpr float kReleaseSeconds = 0.08f;
    // A clip started again this soon after itself (a handful of things landing in one frame) plays once,
    // at the louder of the two gains, rather than stacking in phase.
    static constexpr float kRetriggerSeconds = 0.03f;

    explicit AudioMixer(int sampleRate, size_t maxVoices = 24);

    // A clip made at another rate, brought to `to` by linear interpolation.
    static std::vector<float> Resampled(const std::vector<float>& s, int from, int to);

    // Starts a clip at the next sample mixed; gains above 1 are allowed (the limiter holds the sum).
    void Start(const Samples& clip, float gain);
    // Fills `out` with the next `count` samples of the limited sum.
    void Mix(float* out, size_t count);

    // Nothing is playing and the limiter's delay holds only silence.
    [[nodiscard]] bool Idle() const { return voices_.empty() && tail_ == 0; }
    [[nodiscard]] size_t Voices() const { return voices_.size(); }
    // The lowest gain the limiter applied since the last call (1: it never had to act).
    float TakeLowestGain();
    // Samples between a clip's start and its first sample coming out.
    [[nodiscard]] size_t Latency() const { return lookAhead_; }

private:
    struct Voice {
        Samples clip;
        size_t pos = 0;
        float gain = 1;
        uint64_t startedAt = 0;
    };

    float Limit(float x);

    size_t maxVoices_;
    size_t lookAhead_;
    float release_;  // per-sample share of the way back to unity gain
    std::vector<Voice> voices_;
    uint64_t clock_ = 0;  // samples mixed so far
    uint64_t retrigger_;

    // The limiter's state over the last lookAhead_ + 1 samples: the input delayed, a running
    // minimum of the gain each sample needs, and the released gains averaged over the window.
    std::vector<float> delay_;
    size_t delayPos_ = 0;
    std::deque<std::pair<uint64_t, float>> minimum_;  // (sample, needed gain), increasing gains
    std::vector<float> smoothed_;
    double smoothedSum_;
    float released_ = 1;
    size_t tail_ = 0;  // samples still to come out of the delay after the last voice ended
    float lowest_ = 1;
};

// A game's clips, made on first use by a clip source, brought to one sample rate and kept (a clip
// that could not be made is kept as null and not asked for again). The sound backends share it.
class ClipBank {
public:
    // Fills mono samples in [-1, 1] at a sample rate for a clip name; false for an unknown clip.
    using Source = Function<bool(const std::string& clip, std::vector<float>& samples, int& sampleRate)>;

    ClipBank(Source source, int sampleRate) : source_(std::move(source)), rate_(sampleRate) {}
    [[nodiscard]] AudioMixer::Samples Get(const std::string& clip);

private:
    Source source_;
    int rate_;
    std::map<std::string, AudioMixer::Samples> clips_;
};

}  // namespace engine

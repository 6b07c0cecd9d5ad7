// The mix and its limiter. The limiter is a look-ahead brick wall: every sample gets the gain it
// needs to stay under the ceiling; the gain applied is that need's minimum over the next
// look-ahead window, let back up at the release rate and then averaged over one more window.
// Every value averaged for a sample already sees that sample's need, so the average never lets
// a peak through, and the average turns each step of the gain into a ramp of the window's length.
#include "engine/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::AudioMixer(int sampleRate, size_t maxVoices)
    : maxVoices_(std::max<size_t>(1, maxVoices)),
      lookAhead_(std::max<size_t>(1, static_cast<size_t>(kLookAheadSeconds * static_cast<float>(sampleRate)))),
      release_(1 - std::exp(-1 / (kReleaseSeconds * static_cast<float>(std::max(1, sampleRate))))),
      retrigger_(static_cast<uint64_t>(kRetriggerSeconds * static_cast<float>(std::max(1, sampleRate)))),
      delay_(lookAhead_, 0.0f),
      smoothed_(lookAhead_ + 1, 1.0f),
      smoothedSum_(static_cast<double>(lookAhead_ + 1)) {}

void AudioMixer::Start(const Samples& clip, float gain) {
    if (!clip || clip->empty() || !(gain > 0)) return;
    for (Voice& v : voices_)
        if (v.clip == clip && clock_ - v.startedAt < retrigger_) {
            v.gain = std::max(v.gain, gain);
            return;
        }
    if (voices_.size() >= maxVoices_) voices_.erase(voices_.begin());  // the one started longest ago
    voices_.push_back({clip, 0, gain, clock_});
}

float AudioMixer::Limit(float x) {
    const float magnitude = std::fabs(x);
    const float need = magnitude > kCeiling ? kCeiling / magnitude : 1.0f;
    const uint64_t t = clock_;
    while (!minimum_.empty() && minimum_.back().second >= need) minimum_.pop_back();
    minimum_.emplace_back(t, need);
    while (minimum_.front().first + lookAhead_ < t) minimum_.pop_front();
    // The least gain any sample of [t - lookAhead, t] needs, for the sample leaving the delay.
    const float least = minimum_.front().second;
    released_ = std::min(least, released_ + (1 - released_) * release_);

    const size_t slot = static_cast<size_t>(t % smoothed_.size());
    smoothedSum_ += static_cast<double>(released_) - static_cast<double>(smoothed_[slot]);
    smoothed_[slot] = released_;
    const float gain = static_cast<float>(smoothedSum_ / static_cast<double>(smoothed_.size()));
    lowest_ = std::min(lowest_, gain);

    const float delayed = delay_[delayPos_];
    delay_[delayPos_] = x;
    delayPos_ = (delayPos_ + 1) % delay_.size();
    return std::clamp(delayed * gain, -1.0f, 1.0f);
}

void AudioMixer::Mix(float* out, size_t count) {
    std::fill(out, out + count, 0.0f);
    size_t busy = 0;  // samples of this block that any voice reached
    for (Voice& v : voices_) {
        const std::vector<float>& s = *v.clip;
        const size_t n = std::min(count, s.size() - v.pos);
        for (size_t i = 0; i < n; ++i) out[i] += s[v.pos + i] * v.gain;
        v.pos += n;
        busy = std::max(busy, n);
    }
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.pos >= v.clip->size(); }),
        voices_.end());
    for (size_t i = 0; i < count; ++i) {
        if (i < busy)
            tail_ = lookAhead_;
        else if (tail_ > 0)
            --tail_;
        out[i] = Limit(out[i]);
        ++clock_;
    }
    if (!voices_.empty()) tail_ = lookAhead_;
}

float AudioMixer::TakeLowestGain() {
    const float g = lowest_;
    lowest_ = 1;
    return g;
}

std::vector<float> AudioMixer::Resampled(const std::vector<float>& s, int from, int to) {
    if (from == to || s.empty()) return s;
    const double step = static_cast<double>(from) / static_cast<double>(to);
    const auto n = static_cast<size_t>(static_cast<double>(s.size()) / step);
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) * step;
        const auto k = static_cast<size_t>(x);
        const float f = static_cast<float>(x - static_cast<double>(k));
        const float a = s[std::min(k, s.size() - 1)], b = s[std::min(k + 1, s.size() - 1)];
        out[i] = a + (b - a) * f;
    }
    return out;
}

AudioMixer::Samples ClipBank::Get(const std::string& clip) {
    if (auto it = clips_.find(clip); it != clips_.end()) return it->second;
    std::vector<float> samples;
    int rate = 0;
    AudioMixer::Samples made;
    if (source_ && source_(clip, samples, rate) && !samples.empty() && rate > 0)
        made = std::make_shared<const std::vector<float>>(AudioMixer::Resampled(samples, rate, rate_));
    clips_[clip] = made;
    return made;
}

}  // namespace engine

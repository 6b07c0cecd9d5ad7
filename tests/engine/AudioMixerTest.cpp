// The mixer sums its voices and its limiter keeps that sum under the ceiling without clicks:
// quiet sounds pass untouched, loud overlaps are held down by a smoothly moving gain that comes
// back once they end, and a clip restarted at once plays only once.
#include "engine/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::AudioMixer;

constexpr int kRate = 44100;

AudioMixer::Samples Sine(float freq, float amplitude, float seconds) {
    auto s = std::make_shared<std::vector<float>>(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s->size(); ++i)
        (*s)[i] = amplitude * std::sin(2 * 3.14159265f * freq * static_cast<float>(i) / kRate);
    return s;
}

std::vector<float> MixOut(AudioMixer& m, size_t samples, size_t block = 512) {
    std::vector<float> out(samples);
    for (size_t at = 0; at < samples; at += block) m.Mix(out.data() + at, std::min(block, samples - at));
    return out;
}

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(AudioMixer, AQuietSoundComesOutUnchangedAfterTheLookAhead) {
    AudioMixer m(kRate);
    const auto clip = Sine(440, 0.5f, 0.1f);
    m.Start(clip, 0.8f);
    const std::vector<float> out = MixOut(m, clip->size() + 2000, 300);
    const size_t lag = m.Latency();
    for (size_t i = 0; i < lag; ++i) ASSERT_EQ(out[i], 0.0f);
    for (size_t i = 0; i < clip->size(); ++i) ASSERT_NEAR(out[i + lag], (*clip)[i] * 0.8f, 1e-6f) << i;
    EXPECT_EQ(m.TakeLowestGain(), 1.0f);
    EXPECT_TRUE(m.Idle());
}

TEST(AudioMixer, AnOverlapThatWouldClipIsHeldUnderTheCeilingByASmoothGain) {
    AudioMixer m(kRate);
    // Eight loud voices in phase: a sum of 4 times full scale.
    std::vector<AudioMixer::Samples> clips;
    for (int k = 0; k < 8; ++k) clips.push_back(Sine(523.25f, 0.5f, 0.4f));
    std::vector<float> in(clips[0]->size(), 0.0f);
    for (const auto& c : clips) {
        m.Start(c, 1.0f);
        for (size_t i = 0; i < in.size(); ++i) in[i] += (*c)[i];
    }
    const std::vector<float> out = MixOut(m, in.size() + 20000);
    EXPECT_LE(Peak(out), AudioMixer::kCeiling + 1e-5f);
    EXPECT_GT(Peak(out), AudioMixer::kCeiling * 0.95f) << "held down far more than it needed";
    EXPECT_LT(m.TakeLowestGain(), 0.3f);
    // The gain moves by ramps, not steps: seen where the input is loud enough to read it.
    const size_t lag = m.Latency();
    float last = -1, biggestStep = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        if (std::fabs(in[i]) < 0.5f) continue;
        const float g = out[i + lag] / in[i];
        if (last >= 0) biggestStep = std::max(biggestStep, std::fabs(g - last));
        last = g;
    }
    EXPECT_LT(biggestStep, 0.05f);
}

TEST(AudioMixer, TheGainComesBackAfterALoudPassage) {
    AudioMixer m(kRate);
    const auto loud = Sine(660, 0.9f, 0.2f);
    m.Start(loud, 1.0f);
    m.Start(Sine(990, 0.9f, 0.2f), 1.0f);
    MixOut(m, loud->size());
    EXPECT_LT(m.TakeLowestGain(), 0.7f);
    // Half a second later a quiet tone is passed at full level again.
    MixOut(m, kRate / 2);
    m.TakeLowestGain();
    const auto quiet = Sine(440, 0.3f, 0.2f);
    m.Start(quiet, 1.0f);
    const std::vector<float> out = MixOut(m, quiet->size());
    EXPECT_GT(m.TakeLowestGain(), 0.99f);
    EXPECT_NEAR(Peak(out), 0.3f, 0.01f);
}

TEST(AudioMixer, AClipRestartedAtOnceSoundsOnceAtTheLouderGain) {
    const auto tick = Sine(1200, 0.4f, 0.05f);
    AudioMixer once(kRate), twice(kRate), apart(kRate);
    once.Start(tick, 0.9f);
    for (float g : {0.5f, 0.9f, 0.7f}) twice.Start(tick, g);
    EXPECT_EQ(twice.Voices(), 1u);
    EXPECT_EQ(MixOut(once, 4000), MixOut(twice, 4000));
    // Started later than the retrigger time, it plays again on top.
    apart.Start(tick, 0.5f);
    MixOut(apart, static_cast<size_t>(AudioMixer::kRetriggerSeconds * kRate) + 600);
    apart.Start(tick, 0.5f);
    EXPECT_EQ(apart.Voices(), 2u);
}

TEST(AudioMixer, TheOldestVoiceMakesRoomAndNothingIsStartedForEmptyOrSilentClips) {
    AudioMixer m(kRate, 3);
    m.Start(nullptr, 1.0f);
    m.Start(std::make_shared<std::vector<float>>(), 1.0f);
    m.Start(Sine(500, 0.2f, 1.0f), 0.0f);
    EXPECT_TRUE(m.Idle());
    const auto first = Sine(300, 0.2f, 1.0f);
    m.Start(first, 1.0f);
    for (float f : {400.0f, 500.0f, 600.0f}) m.Start(Sine(f, 0.2f, 1.0f), 1.0f);
    EXPECT_EQ(m.Voices(), 3u);
    EXPECT_EQ(first.use_count(), 1) << "the voice started first is still held";
}

}  // namespace

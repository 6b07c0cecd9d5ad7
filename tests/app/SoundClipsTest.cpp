// Every clip the scene's audio sources name must synthesize to a short, audible buffer of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/SoundClips.h"

namespace {

// The clip names of the scene's sound sources, written out so a clip lost from the synthesizer
// is caught.
const char* const kSceneClips[] = {"finishLevel", "complete",   "click",    "startGame",  "gameOver",   "wrong",
                                   "coin0",       "coin1",      "coin2",    "coin3",      "coin4",      "hammer",
                                   "swap",        "tileUnlock", "boxClose", "laceFlying", "shoeFinish", "shoeLanding"};

float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// Normalised correlation of two buffers over their common length: 1 for the same sound.
float Similarity(const std::vector<float>& a, const std::vector<float>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    const float lengthRatio = static_cast<float>(n) / static_cast<float>(std::max(a.size(), b.size()));
    return aa > 0 && bb > 0 ? static_cast<float>(std::fabs(ab) / std::sqrt(aa * bb)) * lengthRatio : 0;
}

TEST(SoundClips, EverySceneClipIsShortAudibleAndInRange) {
    for (const char* name : kSceneClips) {
        const std::vector<float> s = app::SynthesizeClip(name);
        ASSERT_FALSE(s.empty()) << name;
        const float seconds = static_cast<float>(s.size()) / app::kClipSampleRate;
        EXPECT_GT(seconds, 0.03f) << name;
        EXPECT_LT(seconds, 2.0f) << name;
        float peak = 0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v)) << name;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.2f) << name;
        EXPECT_GT(Rms(s), 0.02f) << name;
        // No click at the edges: the first and last samples are near silence.
        EXPECT_LT(std::fabs(s.front()), 0.02f) << name;
        EXPECT_LT(std::fabs(s.back()), 0.02f) << name;
    }
}

TEST(SoundClips, EachClipSoundsDifferentFromEveryOther) {
    std::vector<std::vector<float>> clips;
    for (const char* name : kSceneClips) clips.push_back(app::SynthesizeClip(name));
    const size_t n = std::size(kSceneClips);
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b)
            EXPECT_LT(Similarity(clips[a], clips[b]), 0.9f) << kSceneClips[a] << " and " << kSceneClips[b];
}

TEST(SoundClips, SameClipEveryTimeAndNothingForUnknownNames) {
    EXPECT_EQ(app::SynthesizeClip("hammer"), app::SynthesizeClip("hammer"));
    EXPECT_TRUE(app::SynthesizeClip("").empty());
    EXPECT_TRUE(app::SynthesizeClip("coin5").empty());
    EXPECT_EQ(app::ClipNames().size(), std::size(kSceneClips));
}

}  // namespace

// The game's clips as a phone plays them: every clip the scene names synthesizes to a short,
// audible buffer of its own; its energy lies where a phone's speaker plays (about 300 Hz to
// 4 kHz); its level sits in the mix, the rewards of the loop above the small frequent sounds;
// and the loudest moment of play (a win's fanfare under its run of coins, with everything that
// can still be sounding) does not clip once mixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/SoundClips.h"
#include "engine/AudioMixer.h"

namespace {

constexpr float kRate = app::kClipSampleRate;

// The clip names of the scene's sound sources, written out so a clip lost from the synthesizer
// is caught.
const char* const kSceneClips[] = {"finishLevel", "complete",   "click",       "startGame", "gameOver",   "wrong",
                                   "coin0",       "coin1",      "coin2",       "coin3",     "coin4",      "hammer",
                                   "swap",        "shuffle",    "tileUnlock",  "boxClose",  "pack",       "laceFlying",
                                   "laceArrive",  "shoeFinish", "shoeLanding", "pickUp",    "dropRefused"};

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

using Spectrum = std::vector<std::complex<double>>;

void Fft(Spectrum& a, bool inverse) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2 * 3.14159265358979 / static_cast<double>(len) * (inverse ? 1 : -1);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    if (inverse)
        for (auto& x : a) x /= static_cast<double>(n);
}

struct Band {
    float lo, hi;
};
constexpr Band kPhone{300, 4000};

struct Analysis {
    double share = 0;      // of the energy within the phone band
    double belowBass = 0;  // of the energy under 150 Hz, which a phone does not play at all
    double aboveCone = 0;  // of the energy over 800 Hz, where a phone's small speaker starts
    float loudness = 0;    // dBFS: the loudest 50 ms of the clip as the phone band passes it
};

Analysis Analyse(const std::vector<float>& s) {
    size_t n = 1;
    while (n < s.size()) n <<= 1;
    Spectrum a(n);
    for (size_t i = 0; i < s.size(); ++i) a[i] = s[i];
    Fft(a, false);
    auto freq = [&](size_t k) { return static_cast<float>(std::min(k, n - k)) * kRate / static_cast<float>(n); };
    double all = 0, in = 0, bass = 0, high = 0;
    for (size_t k = 1; k < n / 2; ++k) {
        const double e = std::norm(a[k]);
        all += e;
        in += freq(k) >= kPhone.lo && freq(k) <= kPhone.hi ? e : 0;
        bass += freq(k) < 150 ? e : 0;
        high += freq(k) > 800 ? e : 0;
    }
    for (size_t k = 0; k < n; ++k)
        if (freq(k) < kPhone.lo || freq(k) > kPhone.hi) a[k] = 0;
    Fft(a, true);
    const size_t window = static_cast<size_t>(0.05f * kRate);
    double loudest = 0;
    for (size_t at = 0; at < s.size(); at += window / 10) {
        double e = 0;
        for (size_t i = at; i < at + window && i < n; ++i) e += std::norm(a[i]);
        loudest = std::max(loudest, std::sqrt(e / static_cast<double>(window)));
    }
    return {in / all, bass / all, high / all, static_cast<float>(20 * std::log10(loudest))};
}

TEST(SoundClips, EverySceneClipIsShortAudibleAndInRange) {
    for (const char* name : kSceneClips) {
        const std::vector<float> s = app::SynthesizeClip(name);
        ASSERT_FALSE(s.empty()) << name;
        const float seconds = static_cast<float>(s.size()) / kRate;
        EXPECT_GT(seconds, 0.03f) << name;
        EXPECT_LT(seconds, 2.0f) << name;
        float peak = 0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v)) << name;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LE(peak, 0.85f) << name << " leaves no headroom for the mix";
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

TEST(SoundClips, TheirEnergyLiesWherePhoneSpeakersPlay) {
    for (const char* name : kSceneClips) {
        const Analysis a = Analyse(app::SynthesizeClip(name));
        EXPECT_GT(a.share, 0.8) << name << ": too little between 300 Hz and 4 kHz";
        EXPECT_LT(a.belowBass, 0.02) << name << ": energy under 150 Hz is lost on a phone";
    }
}

TEST(SoundClips, EachCarriesEnoughAboveWhereASmallSpeakerStarts) {
    // A thump whose body lies under 800 Hz is near silence on a phone: every clip keeps a click,
    // a ring or a puff over it.
    for (const char* name : kSceneClips) {
        const Analysis a = Analyse(app::SynthesizeClip(name));
        std::printf("[ clips    ] %-12s %5.1f %% above 800 Hz\n", name, 100 * a.aboveCone);
        EXPECT_GE(a.aboveCone, 0.15) << name << ": too little over 800 Hz for a phone's speaker";
    }
}

TEST(SoundClips, LevelsSitInTheMixWithTheRewardsAboveTheSmallSounds) {
    for (const char* name : kSceneClips) {
        const float l = Analyse(app::SynthesizeClip(name)).loudness;
        EXPECT_GT(l, -24.0f) << name << " is lost on a phone";
        EXPECT_LT(l, -8.0f) << name << " is louder than anything in the mix should be";
    }
    // The quietest reward of the loop is still louder than the loudest of the sounds that come
    // with every move: on a phone, the box shutting must not be the faintest thing heard.
    float quietestReward = 0, loudestSmall = -100;
    for (const char* name : {"boxClose", "pack", "shoeFinish", "finishLevel"})
        quietestReward = std::min(quietestReward, Analyse(app::SynthesizeClip(name)).loudness);
    for (const char* name : {"click", "pickUp", "shoeLanding", "laceFlying", "laceArrive"})
        loudestSmall = std::max(loudestSmall, Analyse(app::SynthesizeClip(name)).loudness);
    EXPECT_GT(quietestReward, loudestSmall + 1.0f);
}

struct Cue {
    float at;  // seconds
    const char* clip;
};

struct Mixed {
    float rawPeak = 0;  // of the plain sum
    float peak = 0;     // of the mixer's output
    float lowestGain = 1;
};

// Plays the cues through the mixer in the audio backend's blocks and adds them up plainly too.
Mixed Mix(const std::vector<Cue>& cues) {
    std::vector<std::pair<size_t, engine::AudioMixer::Samples>> starts;
    size_t end = 0;
    for (const Cue& c : cues) {
        auto s = std::make_shared<const std::vector<float>>(app::SynthesizeClip(c.clip));
        EXPECT_FALSE(s->empty()) << c.clip;
        const auto at = static_cast<size_t>(c.at * kRate);
        starts.emplace_back(at, s);
        end = std::max(end, at + s->size());
    }
    std::sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<float> raw(end, 0.0f), out(end + 1024, 0.0f);
    for (const auto& [at, s] : starts)
        for (size_t i = 0; i < s->size(); ++i) raw[at + i] += (*s)[i];
    engine::AudioMixer mixer(app::kClipSampleRate);
    constexpr size_t kBlock = 512;
    size_t next = 0;
    for (size_t at = 0; at < out.size(); at += kBlock) {
        // A sound asked for during a block starts with the next one, as in the game.
        for (; next < starts.size() && starts[next].first <= at; ++next) mixer.Start(starts[next].second, 1.0f);
        mixer.Mix(out.data() + at, std::min(kBlock, out.size() - at));
    }
    Mixed m;
    for (float v : raw) m.rawPeak = std::max(m.rawPeak, std::fabs(v));
    for (float v : out) m.peak = std::max(m.peak, std::fabs(v));
    m.lowestGain = mixer.TakeLowestGain();
    return m;
}

// A won level: the fanfare, then seven coins at the shortest interval the payout draws.
std::vector<Cue> WinCues() {
    std::vector<Cue> cues = {{0.0f, "finishLevel"}};
    const char* const coins[7] = {"coin0", "coin1", "coin2", "coin3", "coin4", "coin0", "coin1"};
    for (int k = 0; k < 7; ++k) cues.push_back({0.498f + 0.06f * static_cast<float>(k), coins[k]});
    return cues;
}

TEST(SoundClips, AWinsFanfareAndItsCoinsSumCleanWithoutTheLimiter) {
    const Mixed m = Mix(WinCues());
    EXPECT_LT(m.rawPeak, engine::AudioMixer::kCeiling);
    EXPECT_EQ(m.lowestGain, 1.0f);
}

TEST(SoundClips, TheLoudestMomentOfPlayIsHeldUnderFullScale) {
    // Everything that can still be sounding while the coins pour in: the last box's chime and the
    // locked tiles it opened, shoes finishing and laces landing from merges still in flight, the
    // other box shutting, a button.
    std::vector<Cue> cues = WinCues();
    const std::vector<Cue> more = {{-0.52f, "pack"},      {-0.52f, "tileUnlock"}, {-0.2f, "shoeFinish"},
                                   {0.3f, "shoeFinish"},  {0.4f, "laceFlying"},   {0.5f, "laceArrive"},
                                   {0.52f, "laceArrive"}, {0.55f, "boxClose"},    {0.6f, "click"}};
    for (Cue c : more) cues.push_back(c);
    for (Cue& c : cues) c.at += 0.52f;
    const Mixed m = Mix(cues);
    EXPECT_GT(m.rawPeak, 1.0f) << "the case no longer needs the limiter; make it louder";
    EXPECT_LE(m.peak, engine::AudioMixer::kCeiling + 1e-5f);
    // The limiter trims the peaks; it does not have to duck the whole mix.
    EXPECT_GT(m.lowestGain, 0.5f);
}

}  // namespace

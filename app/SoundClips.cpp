// Small synthesizer for the sound effects: tones with envelopes, pitch sweeps and filtered noise,
// mixed into one buffer per clip. Everything is deterministic (the noise is seeded by the clip),
// so a clip sounds the same on every run and platform.
#include "app/SoundClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace app {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(kClipSampleRate);

enum class Wave { Sine, Triangle, Square, Saw };

float Osc(Wave w, float phase) {
    const float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(2 * kPi * p);
        case Wave::Triangle:
            return 4 * std::fabs(p - 0.5f) - 1;
        case Wave::Square:
            return p < 0.5f ? 0.8f : -0.8f;
        case Wave::Saw:
            return 2 * p - 1;
    }
    return 0;
}

struct Clip {
    std::vector<float> s;
    uint32_t noise = 1;

    explicit Clip(float seconds) : s(static_cast<size_t>(seconds * kRate), 0.0f) {}

    float Noise() {
        noise = noise * 1664525u + 1013904223u;
        return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

    // A tone from `start` for `dur` seconds gliding from f0 to f1, with an attack and an
    // exponential decay; harmonics adds a soft octave and fifth above.
    void Tone(float start, float dur, float f0, float f1, float gain, Wave w = Wave::Sine, float attack = 0.004f,
              float decay = 8.0f, float vibrato = 0) {
        const size_t a = static_cast<size_t>(start * kRate);
        const size_t n = static_cast<size_t>(dur * kRate);
        float phase = 0;
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float x = t / dur;
            const float f = f0 * std::pow(f1 / f0, x) * (1 + vibrato * std::sin(2 * kPi * 5.5f * t));
            phase += f / kRate;
            const float env = std::min(1.0f, t / attack) * std::exp(-decay * t) * std::min(1.0f, (dur - t) / 0.01f);
            s[a + i] += gain * env * Osc(w, phase);
        }
    }
    // A bell-like note: a sine with a quieter octave and a faint inharmonic partial.
    void Bell(float start, float f, float gain, float dur = 0.45f, float decay = 7.0f) {
        Tone(start, dur, f, f, gain, Wave::Sine, 0.002f, decay);
        Tone(start, dur * 0.7f, f * 2, f * 2, gain * 0.35f, Wave::Sine, 0.002f, decay * 1.6f);
        Tone(start, dur * 0.4f, f * 2.76f, f * 2.76f, gain * 0.12f, Wave::Sine, 0.001f, decay * 2.5f);
    }
    // Noise through a one-pole band between two cut-offs that may sweep over the burst.
    void Noise(float start, float dur, float gain, float lowFrom, float lowTo, float highCut, float decay,
               float attack = 0.002f) {
        const size_t a = static_cast<size_t>(start * kRate);
        const size_t n = static_cast<size_t>(dur * kRate);
        float lp = 0, lp2 = 0;
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float cut = lowFrom + (lowTo - lowFrom) * (t / dur);
            const float k = 1 - std::exp(-2 * kPi * cut / kRate);
            const float kh = 1 - std::exp(-2 * kPi * highCut / kRate);
            const float x = Noise();
            lp += k * (x - lp);      // keeps what is below the sweeping cut-off
            lp2 += kh * (lp - lp2);  // removes what is below the high-pass corner
            const float env = std::min(1.0f, t / attack) * std::exp(-decay * t) * std::min(1.0f, (dur - t) / 0.01f);
            s[a + i] += gain * env * (lp - lp2) * 2.5f;
        }
    }
    // Peak-normalises to `peak` and smooths the very start and end.
    std::vector<float> Done(float peak = 0.8f) {
        float m = 0;
        for (float v : s) m = std::max(m, std::fabs(v));
        if (m > 0)
            for (float& v : s) v *= peak / m;
        const size_t fade = std::min<size_t>(s.size() / 4, static_cast<size_t>(0.004f * kRate));
        for (size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            s[i] *= g;
            s[s.size() - 1 - i] *= g;
        }
        return std::move(s);
    }
};

float Semitones(float f, int n) {
    return f * std::pow(2.0f, static_cast<float>(n) / 12.0f);
}

using Maker = std::function<std::vector<float>()>;

std::vector<float> Coin(int index) {
    // The classic two-note coin, a step higher for each coin of a payout.
    const int steps[5] = {0, 2, 4, 5, 7};
    Clip c(0.4f);
    c.noise = 11u + static_cast<uint32_t>(index);
    const float f1 = Semitones(987.8f, steps[index % 5]), f2 = Semitones(1318.5f, steps[index % 5]);
    c.Tone(0.0f, 0.07f, f1, f1, 0.5f, Wave::Square, 0.001f, 6);
    c.Tone(0.06f, 0.32f, f2, f2, 0.55f, Wave::Square, 0.001f, 9);
    c.Bell(0.06f, f2 * 2, 0.25f, 0.3f, 10);
    return c.Done(0.7f);
}

const std::vector<std::pair<std::string, Maker>>& Makers() {
    static const std::vector<std::pair<std::string, Maker>> makers = {
        {"click",
         [] {
             Clip c(0.06f);
             c.noise = 3;
             c.Tone(0, 0.05f, 2100, 1500, 0.7f, Wave::Sine, 0.0005f, 70);
             c.Noise(0, 0.02f, 0.3f, 6000, 3000, 1500, 150);
             return c.Done(0.6f);
         }},
        {"wrong",
         [] {
             Clip c(0.42f);
             c.Tone(0.0f, 0.16f, 233, 220, 0.5f, Wave::Square, 0.004f, 4);
             c.Tone(0.17f, 0.24f, 185, 165, 0.5f, Wave::Square, 0.004f, 5);
             c.Tone(0.0f, 0.4f, 116, 82, 0.25f, Wave::Triangle, 0.004f, 4);
             return c.Done(0.6f);
         }},
        {"hammer",
         [] {
             Clip c(0.45f);
             c.noise = 5;
             c.Tone(0, 0.3f, 170, 45, 0.9f, Wave::Sine, 0.001f, 12);
             c.Noise(0, 0.18f, 0.8f, 5000, 900, 300, 28);
             c.Tone(0.01f, 0.12f, 620, 560, 0.3f, Wave::Triangle, 0.001f, 30);
             c.Noise(0.05f, 0.35f, 0.25f, 2500, 600, 200, 9);  // scattering bits
             return c.Done(0.85f);
         }},
        {"swap",
         [] {
             Clip c(0.36f);
             c.noise = 7;
             c.Noise(0, 0.3f, 0.6f, 500, 4500, 300, 5, 0.08f);
             c.Tone(0.05f, 0.08f, 660, 880, 0.3f, Wave::Sine, 0.002f, 20);
             c.Tone(0.16f, 0.12f, 880, 1175, 0.3f, Wave::Sine, 0.002f, 16);
             return c.Done(0.65f);
         }},
        {"tileUnlock",
         [] {
             Clip c(0.75f);
             c.noise = 9;
             const float notes[4] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
             for (int k = 0; k < 4; ++k) c.Bell(0.055f * static_cast<float>(k), notes[k], 0.45f, 0.5f, 7);
             c.Noise(0, 0.5f, 0.12f, 9000, 9000, 5000, 6);
             return c.Done(0.7f);
         }},
        {"boxClose",
         [] {
             Clip c(0.3f);
             c.noise = 13;
             c.Tone(0, 0.22f, 120, 70, 0.9f, Wave::Sine, 0.001f, 16);
             c.Noise(0, 0.12f, 0.6f, 1800, 500, 120, 30);
             c.Tone(0, 0.04f, 900, 700, 0.2f, Wave::Triangle, 0.0005f, 60);
             return c.Done(0.8f);
         }},
        {"laceFlying",
         [] {
             Clip c(0.22f);
             c.noise = 17;
             c.Noise(0, 0.2f, 0.7f, 1200, 6000, 800, 6, 0.05f);
             c.Tone(0, 0.18f, 500, 1400, 0.15f, Wave::Sine, 0.03f, 8);
             return c.Done(0.5f);
         }},
        {"shoeFinish",
         [] {
             Clip c(0.6f);
             const float notes[3] = {783.99f, 987.77f, 1174.66f};
             for (int k = 0; k < 3; ++k)
                 c.Tone(0.06f * static_cast<float>(k), 0.4f, notes[k], notes[k], 0.45f, Wave::Triangle, 0.002f, 7);
             c.Bell(0.18f, 2349.3f, 0.2f, 0.4f, 9);
             return c.Done(0.7f);
         }},
        {"shoeLanding",
         [] {
             Clip c(0.16f);
             c.noise = 19;
             c.Tone(0, 0.14f, 200, 95, 0.9f, Wave::Sine, 0.001f, 22);
             c.Noise(0, 0.06f, 0.3f, 2000, 800, 200, 40);
             return c.Done(0.6f);
         }},
        {"finishLevel",
         [] {
             Clip c(1.6f);
             const float notes[4] = {523.25f, 659.25f, 783.99f, 1046.5f};
             for (int k = 0; k < 4; ++k)
                 c.Tone(0.12f * static_cast<float>(k), k == 3 ? 1.3f : 0.3f, notes[k], notes[k], 0.4f, Wave::Saw, 0.01f,
                        k == 3 ? 2.2f : 5, k == 3 ? 0.006f : 0);
             for (float f : {523.25f, 659.25f, 783.99f}) c.Tone(0.36f, 1.2f, f, f, 0.18f, Wave::Triangle, 0.02f, 2);
             for (int k = 0; k < 6; ++k)
                 c.Bell(0.36f + 0.07f * static_cast<float>(k), Semitones(2093.0f, (k * 4) % 12), 0.12f, 0.4f, 8);
             return c.Done(0.75f);
         }},
        {"complete",
         [] {
             Clip c(0.7f);
             c.Bell(0.0f, 783.99f, 0.5f);
             c.Bell(0.1f, 1046.5f, 0.5f);
             c.Bell(0.2f, 1318.5f, 0.6f, 0.5f, 5);
             return c.Done(0.7f);
         }},
        {"startGame",
         [] {
             Clip c(0.9f);
             c.noise = 23;
             c.Noise(0, 0.45f, 0.4f, 300, 5000, 200, 3, 0.2f);
             c.Tone(0, 0.45f, 220, 880, 0.25f, Wave::Triangle, 0.05f, 2);
             c.Bell(0.42f, 1760.0f, 0.5f, 0.45f, 6);
             c.Bell(0.5f, 2637.0f, 0.3f, 0.4f, 7);
             return c.Done(0.7f);
         }},
        {"gameOver",
         [] {
             Clip c(1.5f);
             const float notes[4] = {392.0f, 369.99f, 349.23f, 329.63f};
             for (int k = 0; k < 4; ++k) {
                 const float start = 0.22f * static_cast<float>(k);
                 const bool last = k == 3;
                 c.Tone(start, last ? 0.8f : 0.24f, notes[k], last ? notes[k] * 0.94f : notes[k], 0.45f, Wave::Saw,
                        0.015f, last ? 2.5f : 4, last ? 0.012f : 0.004f);
                 c.Tone(start, last ? 0.8f : 0.24f, notes[k] * 0.5f, notes[k] * 0.5f, 0.2f, Wave::Triangle, 0.015f, 3);
             }
             return c.Done(0.7f);
         }},
        {"coin0", [] { return Coin(0); }},
        {"coin1", [] { return Coin(1); }},
        {"coin2", [] { return Coin(2); }},
        {"coin3", [] { return Coin(3); }},
        {"coin4", [] { return Coin(4); }},
    };
    return makers;
}

}  // namespace

const std::vector<std::string>& ClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, make] : Makers()) n.push_back(name);
        return n;
    }();
    return names;
}

std::vector<float> SynthesizeClip(const std::string& name) {
    for (const auto& [n, make] : Makers())
        if (n == name) return make();
    return {};
}

}  // namespace app

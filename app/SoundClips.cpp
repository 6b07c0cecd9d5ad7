// Small synthesizer for the sound effects. The game should sound like a soft toy on a table:
// wooden mallets, plucked tines, little bells, puffs of air, and thumps that a phone's small
// speaker can play (their body sits at 300 Hz and up, never in the bass it cannot reproduce).
// No square or sawtooth waves: their buzz reads as an arcade machine. Everything is
// deterministic (the noise is seeded per clip), so a clip sounds the same on every run.
//
// Each clip is peak-normalised to its own level in the mix table at the end: the frequent small
// sounds sit low, the rewards of the loop (a box shutting, a box packed, a level won) on top.
#include "app/SoundClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Function.h"

namespace app {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(kClipSampleRate);
// Partials above this are left out: a phone speaker turns them into hiss.
constexpr float kTopPartial = 5000.0f;

enum class Wave { Sine, Triangle };

float Osc(Wave w, float phase) {
    const float p = phase - std::floor(phase);
    return w == Wave::Sine ? std::sin(2 * kPi * p) : 4 * std::fabs(p - 0.5f) - 1;
}

struct Clip {
    std::vector<float> s;
    uint32_t noise = 1;

    explicit Clip(float seconds) : s(static_cast<size_t>(seconds * kRate), 0.0f) {}

    float Noise() {
        noise = noise * 1664525u + 1013904223u;
        return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

    // A tone from `start` for `dur` seconds gliding from f0 to f1 (exponentially, or in the first
    // `glide` seconds when that is given), with an attack and an exponential decay.
    void Tone(float start, float dur, float f0, float f1, float gain, Wave w = Wave::Sine, float attack = 0.004f,
              float decay = 8.0f, float vibrato = 0, float glide = 0) {
        const size_t a = static_cast<size_t>(start * kRate);
        const size_t n = static_cast<size_t>(dur * kRate);
        float phase = 0;
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float x = glide > 0 ? std::min(1.0f, t / glide) : t / dur;
            const float f = f0 * std::pow(f1 / f0, x) * (1 + vibrato * std::sin(2 * kPi * 5.5f * t));
            phase += f / kRate;
            const float env = std::min(1.0f, t / attack) * std::exp(-decay * t) * std::min(1.0f, (dur - t) / 0.01f);
            s[a + i] += gain * env * Osc(w, phase);
        }
    }
    // A wooden bar struck softly: the fundamental with the marimba's fourth partial, which dies
    // away much faster, and a touch of pitch drop as the mallet leaves.
    void Mallet(float start, float f, float gain, float decay = 12.0f, float dur = 0.5f) {
        Tone(start, dur, f * 1.012f, f, gain, Wave::Sine, 0.0015f, decay, 0, 0.02f);
        if (f * 3.93f < kTopPartial)
            Tone(start, dur * 0.4f, f * 3.93f, f * 3.93f, gain * 0.22f, Wave::Sine, 0.001f, decay * 3.5f);
        if (f * 2 < kTopPartial) Tone(start, dur * 0.5f, f * 2, f * 2, gain * 0.08f, Wave::Sine, 0.002f, decay * 2);
    }
    // A little bell: a sine with a quieter octave and a faint inharmonic partial.
    void Bell(float start, float f, float gain, float dur = 0.45f, float decay = 7.0f) {
        Tone(start, dur, f, f, gain, Wave::Sine, 0.002f, decay);
        if (f * 2 < kTopPartial) Tone(start, dur * 0.7f, f * 2, f * 2, gain * 0.3f, Wave::Sine, 0.002f, decay * 1.6f);
        if (f * 2.76f < kTopPartial)
            Tone(start, dur * 0.4f, f * 2.76f, f * 2.76f, gain * 0.1f, Wave::Sine, 0.001f, decay * 2.5f);
    }
    // A plucked tine (a kalimba): a burst of soft noise ringing in a delay line one period long,
    // averaged on every pass so the high partials fade first.
    void Pluck(float start, float f, float gain, float dur = 0.5f, float sustain = 0.996f) {
        const size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / f + 0.5f));
        std::vector<float> line(period);
        float lp = 0, mean = 0;
        for (float& v : line) {
            lp += 0.5f * (Noise() - lp);  // a rounder burst than white noise: a soft thumb
            v = lp;
            mean += v / static_cast<float>(period);
        }
        // The loop keeps whatever offset the burst has for ever; take it out.
        for (float& v : line) v -= mean;
        const size_t a = static_cast<size_t>(start * kRate);
        const size_t n = static_cast<size_t>(dur * kRate);
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            const size_t k = i % period;
            const float y = line[k];
            line[k] = sustain * 0.5f * (line[k] + line[(k + 1) % period]);
            const float t = static_cast<float>(i) / kRate;
            s[a + i] += gain * y * std::min(1.0f, (dur - t) / 0.02f);
        }
    }
    // Noise through a band between a high-pass corner and a low-pass cut-off that may sweep
    // from lowFrom to lowTo over the burst.
    void Noise(float start, float dur, float gain, float lowFrom, float lowTo, float highCut, float decay,
               float attack = 0.002f) {
        const size_t a = static_cast<size_t>(start * kRate);
        const size_t n = static_cast<size_t>(dur * kRate);
        float lp = 0, lp2 = 0, hp = 0;
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float cut = lowFrom + (lowTo - lowFrom) * (t / dur);
            const float k = 1 - std::exp(-2 * kPi * cut / kRate);
            const float kh = 1 - std::exp(-2 * kPi * highCut / kRate);
            lp += k * (Noise() - lp);  // two poles: keeps what is below the sweeping cut-off
            lp2 += k * (lp - lp2);
            hp += kh * (lp2 - hp);  // takes away what is below the high-pass corner
            const float env = std::min(1.0f, t / attack) * std::exp(-decay * t) * std::min(1.0f, (dur - t) / 0.01f);
            s[a + i] += gain * env * (lp2 - hp) * 3.0f;
        }
    }
    // A soft thump that a small speaker can play: a body tone falling from a higher pitch onto
    // `f` within a few hundredths of a second, with a short puff of felt on top.
    void Thump(float start, float f, float gain, float decay = 24.0f, float dur = 0.25f) {
        Tone(start, dur, f * 1.7f, f, gain, Wave::Sine, 0.0015f, decay, 0, 0.03f);
        Tone(start, dur * 0.6f, f * 2.5f, f * 2.02f, gain * 0.3f, Wave::Sine, 0.0015f, decay * 1.8f, 0, 0.03f);
        Noise(start, 0.05f, gain * 0.5f, f * 6, f * 3, f * 1.2f, 60);
    }
    // Peak-normalises to `peak` and smooths the very start and end.
    std::vector<float> Done(float peak) {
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

// A clip's sound before its level is set; its level is the peak it is normalised to.
struct ClipMaker {
    const char* name;
    float level;
    engine::Function<Clip()> make;
};

// The coins of a payout: two bell notes a fourth apart, each coin a step up a major scale.
Clip Coin(int index) {
    const int steps[5] = {0, 2, 4, 5, 7};
    Clip c(0.36f);
    const float f1 = Semitones(1318.5f, steps[index % 5]), f2 = Semitones(1760.0f, steps[index % 5]);
    c.Bell(0.0f, f1, 0.4f, 0.09f, 14);
    c.Bell(0.055f, f2, 0.6f, 0.3f, 11);
    c.Mallet(0.055f, f2 * 0.5f, 0.18f, 16, 0.2f);  // a wooden body under the ring
    return c;
}

const std::vector<ClipMaker>& Makers() {
    static const std::vector<ClipMaker> makers = {
        // Buttons: a small wooden tock.
        {"click", 0.42f,
         [] {
             Clip c(0.08f);
             c.noise = 3;
             c.Mallet(0, 1480, 0.8f, 45, 0.08f);
             c.Noise(0, 0.012f, 0.25f, 4000, 2500, 1200, 200);
             return c;
         }},
        // Not enough coins: a soft falling "uh-uh" on two woody notes.
        {"wrong", 0.42f,
         [] {
             Clip c(0.42f);
             c.Tone(0.0f, 0.16f, 523.25f, 494, 0.5f, Wave::Triangle, 0.006f, 6, 0.01f);
             c.Tone(0.17f, 0.24f, 415.3f, 370, 0.5f, Wave::Triangle, 0.006f, 6, 0.015f);
             // Their wooden tops an octave up carry the "uh-uh" on a phone's small speaker.
             c.Mallet(0.0f, 1046.5f, 0.3f, 16, 0.16f);
             c.Mallet(0.17f, 830.6f, 0.3f, 14, 0.22f);
             return c;
         }},
        // The hammer: a toy mallet's bonk, then a scatter of little bits.
        {"hammer", 0.72f,
         [] {
             Clip c(0.45f);
             c.noise = 5;
             c.Thump(0, 420, 0.9f, 20, 0.3f);
             c.Mallet(0.004f, 1250, 0.35f, 28, 0.15f);
             c.Noise(0.04f, 0.35f, 0.3f, 3500, 1500, 700, 10);
             return c;
         }},
        // The swap: two notes sliding past each other.
        {"swap", 0.55f,
         [] {
             Clip c(0.36f);
             c.noise = 7;
             c.Noise(0, 0.3f, 0.25f, 1200, 3500, 500, 6, 0.08f);
             c.Tone(0.02f, 0.22f, 660, 990, 0.4f, Wave::Sine, 0.01f, 7, 0, 0.18f);
             c.Tone(0.02f, 0.22f, 990, 660, 0.35f, Wave::Sine, 0.01f, 7, 0, 0.18f);
             c.Mallet(0.22f, 1318.5f, 0.3f, 16, 0.14f);
             return c;
         }},
        // The shuffle: a riffle of card edges speeding up, and a little rise to say "new".
        {"shuffle", 0.55f,
         [] {
             Clip c(0.5f);
             c.noise = 29;
             float t = 0;
             for (int k = 0; k < 9; ++k) {
                 c.Noise(t, 0.03f, 0.5f, 3800, 2400, 1100, 90, 0.001f);
                 t += 0.045f - 0.0025f * static_cast<float>(k);
             }
             c.Tone(0.05f, 0.35f, 587.3f, 1174.7f, 0.22f, Wave::Triangle, 0.03f, 5);
             c.Mallet(0.36f, 1568.0f, 0.3f, 14, 0.14f);
             return c;
         }},
        // A tile bought or unlocked: a rising run of little bells.
        {"tileUnlock", 0.55f,
         [] {
             Clip c(0.7f);
             const float notes[4] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
             for (int k = 0; k < 4; ++k) c.Bell(0.055f * static_cast<float>(k), notes[k], 0.45f, 0.5f, 8);
             c.Mallet(0, 523.25f, 0.3f, 10, 0.3f);
             return c;
         }},
        // The lid shutting over a shoe: a cardboard thump, the reward the player waits for.
        {"boxClose", 0.8f,
         [] {
             Clip c(0.3f);
             c.noise = 13;
             c.Thump(0, 360, 1.0f, 22, 0.28f);
             c.Mallet(0.0f, 880, 0.45f, 26, 0.14f);              // the lid's edge on the box
             c.Noise(0.0f, 0.04f, 0.25f, 5000, 2500, 1200, 70);  // and the card's slap
             return c;
         }},
        // A packed box leaves the table: a bright two-note chime with a sparkle.
        {"pack", 0.66f,
         [] {
             Clip c(0.65f);
             c.Mallet(0.0f, 1046.5f, 0.5f, 9, 0.4f);
             c.Mallet(0.09f, 1568.0f, 0.55f, 7, 0.5f);
             c.Bell(0.16f, 2093.0f, 0.22f, 0.4f, 9);
             c.Bell(0.22f, 2637.0f, 0.14f, 0.35f, 10);
             return c;
         }},
        // A lace swishing on its way from one shoe to another.
        {"laceFlying", 0.36f,
         [] {
             Clip c(0.22f);
             c.noise = 17;
             c.Noise(0, 0.2f, 0.6f, 900, 3500, 600, 7, 0.05f);
             c.Tone(0, 0.18f, 700, 1400, 0.15f, Wave::Sine, 0.03f, 8);
             return c;
         }},
        // A lace settling in its slot: a tiny plucked tine.
        {"laceArrive", 0.55f,
         [] {
             Clip c(0.2f);
             c.noise = 31;
             c.Pluck(0, 1174.7f, 1.0f, 0.2f, 0.992f);
             c.Mallet(0, 2349.3f, 0.15f, 40, 0.05f);
             return c;
         }},
        // A shoe finished: a kalimba run up a major chord with a bell on top.
        {"shoeFinish", 0.8f,
         [] {
             Clip c(0.6f);
             c.noise = 37;
             const float notes[3] = {783.99f, 987.77f, 1174.66f};
             for (int k = 0; k < 3; ++k) c.Pluck(0.06f * static_cast<float>(k), notes[k], 0.6f, 0.5f, 0.997f);
             c.Bell(0.18f, 2349.3f, 0.22f, 0.4f, 9);
             return c;
         }},
        // A shoe set down on a tile: a plush thump.
        {"shoeLanding", 0.55f,
         [] {
             Clip c(0.16f);
             c.noise = 19;
             c.Thump(0, 330, 0.9f, 30, 0.15f);
             // The sole's soft tap on the tile: what a phone's small speaker plays of the thump.
             c.Mallet(0, 1250, 0.5f, 38, 0.1f);
             c.Noise(0, 0.035f, 0.3f, 4500, 2500, 1000, 80);
             return c;
         }},
        // A shoe lifted from the dock: a little rising "bloop".
        {"pickUp", 0.3f,
         [] {
             Clip c(0.12f);
             c.Tone(0, 0.11f, 440, 880, 0.7f, Wave::Sine, 0.004f, 22, 0, 0.06f);
             c.Tone(0, 0.09f, 880, 1760, 0.3f, Wave::Sine, 0.004f, 30, 0, 0.06f);
             return c;
         }},
        // A drop the board refuses (the shoe flies home): a soft falling "boing".
        {"dropRefused", 0.45f,
         [] {
             Clip c(0.32f);
             c.Tone(0, 0.3f, 740, 392, 0.6f, Wave::Sine, 0.004f, 9, 0.02f, 0.22f);
             c.Tone(0, 0.22f, 1480, 784, 0.3f, Wave::Sine, 0.004f, 12, 0.02f, 0.22f);
             c.Mallet(0, 1174.7f, 0.3f, 20, 0.12f);
             return c;
         }},
        // A level won: a marimba run up to the octave over a soft chord, and bells.
        {"finishLevel", 0.5f,
         [] {
             Clip c(1.6f);
             const float notes[4] = {523.25f, 659.25f, 783.99f, 1046.5f};
             for (int k = 0; k < 4; ++k)
                 c.Mallet(0.12f * static_cast<float>(k), notes[k], 0.45f, k == 3 ? 3.0f : 8.0f, k == 3 ? 1.4f : 0.4f);
             for (float f : {523.25f, 659.25f, 783.99f})
                 c.Tone(0.36f, 1.2f, f, f, 0.12f, Wave::Triangle, 0.05f, 2.2f, 0.004f);
             for (int k = 0; k < 6; ++k)
                 c.Bell(0.36f + 0.07f * static_cast<float>(k), Semitones(2093.0f, (k * 4) % 12), 0.1f, 0.4f, 8);
             return c;
         }},
        {"complete", 0.55f,
         [] {
             Clip c(0.7f);
             c.Bell(0.0f, 783.99f, 0.5f);
             c.Bell(0.1f, 1046.5f, 0.5f);
             c.Bell(0.2f, 1318.5f, 0.6f, 0.5f, 5);
             return c;
         }},
        {"startGame", 0.55f,
         [] {
             Clip c(0.9f);
             c.noise = 23;
             c.Noise(0, 0.45f, 0.3f, 600, 3500, 400, 3, 0.2f);
             c.Tone(0, 0.45f, 392, 880, 0.25f, Wave::Triangle, 0.05f, 2);
             c.Bell(0.42f, 1760.0f, 0.5f, 0.45f, 6);
             c.Bell(0.5f, 2637.0f, 0.3f, 0.4f, 7);
             return c;
         }},
        // A level lost: a gentle fall of four soft notes, the last one sighing.
        {"gameOver", 0.45f,
         [] {
             Clip c(1.5f);
             const float notes[4] = {659.25f, 622.25f, 587.33f, 554.37f};
             for (int k = 0; k < 4; ++k) {
                 const float start = 0.22f * static_cast<float>(k);
                 const bool last = k == 3;
                 c.Tone(start, last ? 0.8f : 0.24f, notes[k], last ? notes[k] * 0.94f : notes[k], 0.45f, Wave::Triangle,
                        0.015f, last ? 2.5f : 4, last ? 0.012f : 0.004f);
                 c.Mallet(start, notes[k], 0.25f, 6, 0.3f);
                 // A soft bell an octave up, so the fall is heard on a phone too.
                 c.Bell(start, notes[k] * 2, last ? 0.22f : 0.18f, last ? 0.7f : 0.3f, last ? 3.5f : 6);
             }
             return c;
         }},
        {"coin0", 0.46f, [] { return Coin(0); }},
        {"coin1", 0.46f, [] { return Coin(1); }},
        {"coin2", 0.46f, [] { return Coin(2); }},
        {"coin3", 0.46f, [] { return Coin(3); }},
        {"coin4", 0.46f, [] { return Coin(4); }},
    };
    return makers;
}

}  // namespace

const std::vector<std::string>& ClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const ClipMaker& m : Makers()) n.emplace_back(m.name);
        return n;
    }();
    return names;
}

std::vector<float> SynthesizeClip(const std::string& name) {
    for (const ClipMaker& m : Makers())
        if (name == m.name) return m.make().Done(m.level);
    return {};
}

}  // namespace app

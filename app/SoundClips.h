// The game's sound effects, synthesized in code: one short clip per audio source of the scene,
// so no sound files ship with the game.
#pragma once

#include <string>
#include <vector>

namespace app {

inline constexpr int kClipSampleRate = 44100;

// Every clip name the scene's audio sources use.
const std::vector<std::string>& ClipNames();

// Mono samples in [-1, 1] at kClipSampleRate; empty for a name that is not a clip.
std::vector<float> SynthesizeClip(const std::string& name);

}  // namespace app

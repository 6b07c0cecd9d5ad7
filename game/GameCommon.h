// Things every part of the game shares: the parking position, the rainbow colour id, the one
// place that plays haptics, and the analytics level events.
#pragma once

#include <string>

#include "engine/Engine.h"

namespace game {

using engine::Vec3;

inline constexpr Vec3 kParkingPosition{-68, 0, 0};
inline constexpr int kRainbowColorID = 1998;

// Every haptic of the game goes through here; it is skipped while haptics are switched off,
// tested at the moment of the call, and when it follows the last one played by less than
// kHapticMergeSeconds of game time without being stronger.
inline constexpr double kHapticMergeSeconds = 0.08;
void Haptic(engine::HapticKind kind);

// The level events (mission start, complete, fail, abandon) with their common arguments.
// extra holds the further arguments of the event, in order.
void SendLevelEvent(const std::string& eventName, int level, int attempt,
                    const std::vector<std::pair<std::string, std::string>>& extra = {});

}  // namespace game

// Things every part of the game shares: the parking position, the rainbow colour id, the share of
// a calm flight, the one place that plays haptics, and the analytics level events.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "game/rules/Boxes.h"
#include "game/rules/Draws.h"

namespace game {

using engine::Vec3;

inline constexpr Vec3 kParkingPosition{-68, 0, 0};
inline constexpr int kRainbowColorID = rules::kRainbowColorID;
// With motion kept small, the share of its way (or its height) a flight still makes.
inline constexpr float kCalmPathShare = 0.25f;

// The rules draw from the engine's random source through this (the game's own, engine::Rng(),
// unless told otherwise).
class EngineDraws final : public rules::Draws {
public:
    explicit EngineDraws(engine::Random& random) : random_(random) {}
    float Value() override { return random_.Value(); }
    int Draw100() override { return random_.Draw100(); }

private:
    engine::Random& random_;
};

// Removes the first occurrence of item; an absent item is ignored.
template <class T>
void RemoveFirst(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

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

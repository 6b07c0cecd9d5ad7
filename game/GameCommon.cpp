// The haptics gate and the analytics level events.
#include "game/GameCommon.h"

#include "game/flow/SceneManager.h"

namespace game {

// Sends haptics and level events to the current engine's backends, each skipped when the engine
// has none.
void Haptic(engine::HapticKind kind) {
    if (SceneManager::hapticOff != 0) return;
    if (auto& h = engine::Engine::Current().haptics) h->Play(kind);
}

void SendLevelEvent(const std::string& eventName, int level, int attempt,
                    const std::vector<std::pair<std::string, std::string>>& extra) {
    engine::AnalyticsEvent e;
    e.name = eventName;
    e.args = {{"isTutorial", "false"},
              {"missionType", "Level"},
              {"missionName", "Level_" + std::to_string(level)},
              {"missionID", std::to_string(level)},
              {"missionAttempt", std::to_string(attempt)},
              {"additionalData", ""}};
    // Extras go behind the six common arguments in the caller's order; for level 7 those six
    // include missionName "Level_7" and missionID "7".
    for (const auto& kv : extra) e.args.push_back(kv);
    if (auto& a = engine::Engine::Current().analytics) a->Send(e);
}

}  // namespace game

// The haptics gate and the analytics level events.
#include "game/GameCommon.h"

#include "game/flow/SceneManager.h"

namespace game {

namespace {

int Strength(engine::HapticKind kind) {
    switch (kind) {
        case engine::HapticKind::LightImpact:
            return 0;
        case engine::HapticKind::MediumImpact:
            return 1;
        case engine::HapticKind::Success:
        case engine::HapticKind::Failure:
            return 2;
    }
    return 0;
}

}  // namespace

void Haptic(engine::HapticKind kind) {
    if (SceneManager::hapticOff != 0) return;
    auto& e = engine::Engine::Current();
    if (!e.haptics) return;
    // A finishing move packs a shoe, closes a box and pays out within moments: taps closer than
    // kHapticMergeSeconds are felt as one, so the later one plays only when it is stronger.
    const double since = e.time - SceneManager::lastHapticTime;
    if (SceneManager::lastHapticTime >= 0 && since >= 0 && since < kHapticMergeSeconds &&
        Strength(kind) <= SceneManager::lastHapticStrength)
        return;
    SceneManager::lastHapticTime = e.time;
    SceneManager::lastHapticStrength = Strength(kind);
    e.haptics->Play(kind);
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

// The theme number, remembered and stored.
#include "game/flow/ThemeManager.h"

namespace game {

void ThemeManager::SetTheme(int theme_) {
    currentTheme = theme_;
    auto& prefs = *engine::Engine::Current().prefs;
    prefs.SetInt("CurrentTheme", theme_);
}

}  // namespace game

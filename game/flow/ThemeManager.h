// Remembers the last theme number set; nothing in the game reads it.
#pragma once

#include "engine/Engine.h"

namespace game {

class ThemeManager : public engine::ComponentT<ThemeManager> {
public:
    static inline int currentTheme = 0;
    void Awake() override { ResetStatics(); }
    // Puts every shared value back as a new run of the game has it: the one reset of this
    // manager's statics, run by its creation step and by the test scenes.
    static void ResetStatics() { currentTheme = 0; }
    void Init() {}
    void SetTheme(int theme_);
};

}  // namespace game

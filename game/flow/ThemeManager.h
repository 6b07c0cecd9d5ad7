// Remembers the last theme number set; nothing in the game reads it.
#pragma once

#include "engine/Engine.h"

namespace game {

class ThemeManager : public engine::ComponentT<ThemeManager> {
public:
    static inline int currentTheme = 0;
    void Awake() override { currentTheme = 0; }
    void Init() {}
    void SetTheme(int theme_);
};

}  // namespace game

// Haptics in the browser: navigator.vibrate with a short pattern per kind, where the browser has
// it (Android browsers do; iOS Safari and most desktops do not, and then nothing happens).
#pragma once

#include <vector>

#include "engine/Services.h"

namespace engine::backend::web {

class WebHaptics : public IHaptics {
public:
    void Play(HapticKind kind) override;
    // Milliseconds on, off, on, ... for a kind.
    static std::vector<int> Pattern(HapticKind kind);
};

}  // namespace engine::backend::web

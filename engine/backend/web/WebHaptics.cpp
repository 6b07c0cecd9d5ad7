// navigator.vibrate patterns.
#include "engine/backend/web/WebHaptics.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, page_vibrate, (const int* pattern, int count), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
    var p = [];
    for (var i = 0; i < count; i++) p.push(HEAP32[(pattern >> 2) + i]);
    try {
        navigator.vibrate(p);
    } catch (e) {
    }
});
// clang-format on

}  // namespace

namespace engine::backend::web {

std::vector<int> WebHaptics::Pattern(HapticKind kind) {
    // Impacts are single taps of growing length; success and failure are short rhythms a hand
    // tells apart without looking.
    switch (kind) {
        case HapticKind::LightImpact:
            return {10};
        case HapticKind::MediumImpact:
            return {22};
        case HapticKind::Success:
            return {18, 60, 30};
        case HapticKind::Failure:
            return {45, 55, 45, 55, 70};
    }
    return {};
}

void WebHaptics::Play(HapticKind kind) {
    const std::vector<int> p = Pattern(kind);
    if (!p.empty()) page_vibrate(p.data(), static_cast<int>(p.size()));
}

}  // namespace engine::backend::web

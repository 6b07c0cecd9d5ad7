// Panel fades, the button press pulse and the haptics switch.
#include <algorithm>

#include "engine/Tween.h"
#include "game/GameCommon.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"

namespace game {

void SceneManager::ShowUI(engine::Panel* canvas, float delay) {
    StartSequence(ShowUI_(canvas, delay));
}
void SceneManager::HideUI(engine::Panel* canvas) {
    StartSequence(HideUI_(canvas));
}

engine::Seq SceneManager::ShowUI_(engine::Panel* canvas, float delay) {
    if (!canvas) co_return;
    canvas->alpha = 0;  // the panel keeps its active flag while the delay runs
    co_await engine::Seconds(delay);
    canvas->gameObject->SetActive(true);
    for (engine::Tween tw(showHideUITime); tw.Running(); co_await tw.NextFrame()) canvas->alpha = tw.Fraction();
    canvas->alpha = 1;
}

engine::Seq SceneManager::HideUI_(engine::Panel* canvas) {
    if (!canvas) co_return;
    const float start = canvas->alpha;
    for (engine::Tween tw(showHideUITime); tw.Running(); co_await tw.NextFrame())
        canvas->alpha = start * (1 - tw.Fraction());
    canvas->alpha = 0;
    canvas->gameObject->SetActive(false);
}

void SceneManager::ShowUIImmediate(engine::Panel* canvas) {
    if (!canvas) return;
    canvas->gameObject->SetActive(true);
    canvas->alpha = 1;
}

void SceneManager::AnimateButton() {
    if (auto* click = Managers::soundManager->click) click->Play();
    engine::GameObject* selected = engine::Engine::Current().selectedObject;
    if (!selected) return;
    // A tap during the button's pulse starts the pulse again from the scale it has reached, but
    // towards the same rest: otherwise each quick tap would take the enlarged scale as the rest
    // and the button would grow for good.
    Pulse* pulse = PulseOf(selected->Id());
    if (pulse && IsRunning(pulse->seq)) {
        StopSequence(pulse->seq);
    } else if (pulse) {
        *pulse = Pulse{selected->Id(), {}, selected->localScale};
    } else {
        pulse = &pulses_.emplace_back(Pulse{selected->Id(), {}, selected->localScale});
    }
    pulse->seq = StartSequence(AnimateButton_(selected));
}

SceneManager::Pulse* SceneManager::PulseOf(uint64_t button) {
    const auto it = std::find_if(pulses_.begin(), pulses_.end(), [&](const Pulse& p) { return p.button == button; });
    return it != pulses_.end() ? &*it : nullptr;
}

// Grows toward the top scale, then shrinks toward the rest scale; each frame moves from where
// the button is, and the pulse ends on the rest scale. A button destroyed meanwhile is left alone.
engine::Seq SceneManager::AnimateButton_(engine::GameObject* button) {
    if (!button) co_return;
    const uint64_t id = button->Id();
    engine::Scene& scene = GetScene();
    const Pulse* known = PulseOf(id);
    const engine::Vec3 rest = known ? known->rest : button->localScale;
    // With motion kept small the button does not swell; the pulse keeps its length all the same.
    const engine::Vec3 top = engine::ReduceMotion() ? rest : rest * buttonAnimateScaleMult;
    const float grow = buttonAnimateTime * 0.268f;
    const float shrink = buttonAnimateTime * 0.732f;
    for (engine::Tween tw(grow); tw.Running(); co_await tw.NextFrame())
        if (auto* b = scene.ById(id)) b->localScale = b->localScale + (top - b->localScale) * tw.Fraction();
    for (engine::Tween tw(shrink); tw.Running(); co_await tw.NextFrame())
        if (auto* b = scene.ById(id)) b->localScale = b->localScale + (rest - b->localScale) * tw.Fraction();
    if (auto* b = scene.ById(id)) b->localScale = rest;
    std::erase_if(pulses_, [&](const Pulse& p) { return p.button == id; });
}

void SceneManager::ToggleHaptic() {
    hapticOff = 1 - hapticOff;
    if (noHapticSymbol) noHapticSymbol->SetActive(hapticOff != 0);
    if (btnHapticAnim) btnHapticAnim->SetTrigger("Tap");
    engine::Engine::Current().prefs->SetInt("HapticOff", hapticOff);
    if (auto* click = Managers::soundManager->click) click->Play();
    if (hapticOff == 0) Haptic(engine::HapticKind::LightImpact);
}

}  // namespace game

// Panel fades and the button press pulse.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

// Drives the scene manager's fades and button pulse on objects added to a running game, then
// checks how presses are shared between the controls and the board. Each test starts the game
// through the fixture and lets the opening pass before it acts, then steps frames and reads
// opacity, scale or hit results. ShowUI, HideUI and AnimateButton spread their work over later
// frames, so a result holds only after enough steps.
class PanelsTest : public GameFixture {
protected:
    // Opacity and the active flag are set separately, so a test can begin from a half-faded or a
    // switched-off panel. The scene owns the object; the returned pointer lasts no longer than the
    // current game.
    engine::Panel* MakePanel(float alpha, bool active) {
        auto* o = driver->Engine().scene.Create("testPanel");
        auto* p = o->Add<engine::Panel>();
        p->alpha = alpha;
        o->SetActive(active);
        return p;
    }
};

TEST_F(PanelsTest, ShowFadesInFromZeroAfterItsDelay) {
    auto& d = Start();
    d.StepSeconds(2);
    auto* sm = Managers::sceneManager;
    engine::Panel* p = MakePanel(1, true);
    sm->ShowUI(p, 0.1f);
    EXPECT_EQ(p->alpha, 0);  // a visible panel first drops to 0
    d.Step();
    EXPECT_EQ(p->alpha, 0);  // still within the delay
    float prev = 0;
    for (int f = 0; f < 40; ++f) {
        d.Step();
        // The fade must never dip on its way up; starting prev at 0 also covers the first frame
        // after the delay.
        EXPECT_GE(p->alpha, prev);
        prev = p->alpha;
    }
    EXPECT_EQ(p->alpha, 1);
    // An inactive panel is activated when its delayed fade begins.
    engine::Panel* q = MakePanel(0, false);
    sm->ShowUI(q, 0);
    // Even a delay of 0 leaves the activation to the next frame, so code that calls ShowUI cannot
    // count on the panel being active at once.
    EXPECT_FALSE(q->gameObject->ActiveSelf());
    d.Step();
    EXPECT_TRUE(q->gameObject->ActiveSelf());
}

TEST_F(PanelsTest, HideFadesFromTheCurrentOpacityAndDeactivates) {
    auto& d = Start();
    d.StepSeconds(2);
    auto* sm = Managers::sceneManager;
    engine::Panel* p = MakePanel(0.4f, true);
    sm->HideUI(p);
    EXPECT_FLOAT_EQ(p->alpha, 0.4f);  // t = 0 on the first step
    d.Step();
    EXPECT_LT(p->alpha, 0.4f);
    // One frame takes only a small part of 0.4. A fade that began from full opacity would show up
    // here or in the check right after the call.
    EXPECT_GT(p->alpha, 0.3f);
    d.StepSeconds(sm->showHideUITime + 0.1f);
    EXPECT_EQ(p->alpha, 0);
    EXPECT_FALSE(p->gameObject->ActiveSelf());
    // Hiding a panel that is already off must not switch it on or leave it with any opacity.
    engine::Panel* inactive = MakePanel(0, false);
    sm->HideUI(inactive);
    d.StepSeconds(sm->showHideUITime + 0.1f);
    EXPECT_EQ(inactive->alpha, 0);
    EXPECT_FALSE(inactive->gameObject->ActiveSelf());
}

TEST_F(PanelsTest, QuickTapsPulseAButtonAroundItsOwnRestScaleAndADestroyedOneIsLeftAlone) {
    auto& d = Start();
    d.StepSeconds(2);
    auto* sm = Managers::sceneManager;
    auto* button = d.Engine().scene.Create("pulseButton");
    // A rest scale other than 1 tells a pulse that returns to the button's own scale from one that
    // returns to a fixed 1.
    button->localScale = {2, 2, 1};
    // AnimateButton takes no argument: it pulses whatever object the engine has as selected.
    d.Engine().selectedObject = button;
    // Five taps, each while the last pulse is still growing or shrinking.
    float top = 0;
    for (int tap = 0; tap < 5; ++tap) {
        sm->AnimateButton();
        // Each tap comes after 30% of a pulse, so the next one interrupts it. If a pulse took the
        // scale it found as its rest scale, the peaks would climb from tap to tap and the button
        // would stay enlarged.
        d.StepSeconds(sm->buttonAnimateTime * 0.3f);
        top = std::max(top, button->localScale.x);
    }
    EXPECT_EQ(d.Audio().Count("click"), 5);
    EXPECT_GT(top, 2.0f);
    EXPECT_LE(top, 2.0f * sm->buttonAnimateScaleMult + 1e-4f);  // never above one pulse's top
    d.StepSeconds(sm->buttonAnimateTime + 0.1f);
    EXPECT_EQ(button->localScale, (engine::Vec3{2, 2, 1}));  // back at its own rest scale
    // A button destroyed mid-pulse: the pulse runs on without touching anything.
    auto* doomed = d.Engine().scene.Create("doomed");
    d.Engine().selectedObject = doomed;
    sm->AnimateButton();
    // Two frames put the pulse under way before its target is destroyed.
    d.Step(2);
    d.Engine().scene.Destroy(doomed);
    d.StepSeconds(sm->buttonAnimateTime + 0.1f);
    SUCCEED();  // AddressSanitizer would report a touch of the freed object
}

TEST_F(PanelsTest, PressOnAControlIsNotSeenByTheBoard) {
    auto& d = Start();
    d.StepSeconds(3);
    engine::Vec2 p;
    ASSERT_TRUE(d.ControlPoint("btnSettings", p));
    d.Press(p);
    // The control takes the press, so the board's input must show neither the press nor, later,
    // the release; otherwise a tap on a button could also lift a shoe.
    EXPECT_FALSE(d.Engine().input.pressed);
    EXPECT_EQ(d.Engine().selectedObject, app::FindControl(d.Engine().scene, "btnSettings"));
    d.Release(p);
    EXPECT_FALSE(d.Engine().input.released);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(PanelsTest, NoControlCoversTheBoardOrTheDockInPlayOrInABoosterMode) {
    // Height over width runs from about 1.33 (1536x2048) through 1.78 to 2.17 (1125x2436), and the
    // game is started afresh for each shape.
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1125, 2436}, std::pair{1536, 2048}}) {
        auto& d = Start({{"CurrentLevel", 6}, {"BoosterCount0", 1}}, w, h);
        WaitForDock();
        // A null hit means no control lies over that point. The checks inside are not fatal, so
        // one run lists every covered cell and dock slot.
        auto covered = [&](const char* mode) {
            const int cells = LevelManager::width * LevelManager::height;
            for (int i = 0; i < cells; ++i) {
                const engine::Vec2 p = d.CellPoint(i);
                auto* hit = engine::ui::HitTest(d.Engine().scene, p, static_cast<float>(w), static_cast<float>(h));
                EXPECT_EQ(hit, nullptr) << mode << " " << w << "x" << h << ": cell " << i << " is under "
                                        << (hit ? hit->name : "");
            }
            for (int k = 0; k < 3; ++k) {
                auto* hit =
                    engine::ui::HitTest(d.Engine().scene, d.DockPoint(k), static_cast<float>(w), static_cast<float>(h));
                EXPECT_EQ(hit, nullptr) << mode << ": dock " << k << " is under " << (hit ? hit->name : "");
            }
        };
        covered("play");
        // The stored count of 1 gives the player a hammer to use, and the control named "0" turns
        // its mode on. The second pass then covers the controls as that mode leaves them.
        ASSERT_TRUE(d.PressButton("0"));
        d.StepSeconds(1);
        ASSERT_EQ(LevelManager::activatingBoosterIndex, Booster::kHammer);
        covered("hammer");
    }
}

}  // namespace
}  // namespace game::testing

// The sound and haptics switches, the coin sounds in turn, the camera's field of view, shake and
// grey-scale fade, and the pixelating effect's cell size.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/GameCommon.h"
#include "game/flow/CameraManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

// Tests of the sound, haptics and camera managers in a running game. Each test calls Start for a
// new game, usually steps past start-up, then calls a manager through the Managers pointers or
// drags a shoe, and reads the result back. Sounds and haptics are checked in the driver's played
// lists, which keep growing until a test clears them, so tests that compare whole lists clear them
// first. Camera tests compare positions, material values and the managers' own settings over
// stepped frames.
class SoundCameraTest : public GameFixture {};

TEST_F(SoundCameraTest, FirstLaunchHasSoundAndHapticsOn) {
    auto& d = Start();
    // The sound switch holds -1 for on and 1 for off, unlike the haptics switch, which holds 0 for
    // on.
    EXPECT_EQ(SoundManager::soundOff, -1);
    EXPECT_EQ(SoundManager::soundVolume, 1.0f);
    auto* snd = Managers::soundManager;
    EXPECT_FALSE(snd->noSoundSymbol->ActiveSelf());
    EXPECT_EQ(snd->soundBtnImg->sprite, snd->soundOnSprite);
    EXPECT_EQ(snd->startGame->volume, 0.468f);
    EXPECT_EQ(snd->coins[4]->volume, 1.0f);
    // The key is still absent, so the -1 above is a default and launching has not stored it.
    EXPECT_EQ(d.Prefs().HasKey("SoundOff"), false);
}

TEST_F(SoundCameraTest, SoundOffThenOnStoresTheSwitchAndOnlyTheSecondClickIsHeard) {
    auto& d = Start();
    d.StepSeconds(3);
    auto* snd = Managers::soundManager;
    d.Audio().played.clear();
    snd->ToggleSound();
    EXPECT_EQ(d.Prefs().GetInt("SoundOff"), 1);
    EXPECT_TRUE(snd->noSoundSymbol->ActiveSelf());
    // A muted sound is still played and recorded, at volume 0. The switch changes before its click
    // sounds, so switching off is silent and switching on is heard.
    ASSERT_EQ(d.Audio().played.size(), 1u);
    EXPECT_EQ(d.Audio().played[0].clip, "click");
    EXPECT_EQ(d.Audio().played[0].volume, 0.0f);
    snd->ToggleSound();
    EXPECT_EQ(d.Prefs().GetInt("SoundOff"), -1);
    EXPECT_FALSE(snd->noSoundSymbol->ActiveSelf());
    // The list was not cleared between the clicks, so the second one is at index 1.
    EXPECT_EQ(d.Audio().played[1].volume, 1.0f);
    EXPECT_EQ(snd->btnSoundAnim->LastTrigger(), "Tap");
    // The button's picture shows the state at launch only.
    EXPECT_EQ(snd->soundBtnImg->sprite, snd->soundOnSprite);
}

// Switched off, the sound of every move plays silent: the lift, the landing, the lace flights,
// the finish, the box and the pack of level 1's first move, and a drop that flies back.
TEST_F(SoundCameraTest, SoundOffSilencesEveryMovesSounds) {
    auto& d = Start({{"CurrentLevel", 1}, {"SoundOff", 1}});
    WaitForDock();
    d.Audio().played.clear();
    // Dock slot 2 to cell 5. The three seconds after it leave time for the whole chain from
    // landing to packing.
    ASSERT_TRUE(d.DragDockToCell(2, 5));
    d.StepSeconds(3.0f);
    ASSERT_TRUE(d.DragDockToCell(1, 0));  // a disabled cell: back to the dock
    d.StepSeconds(1.0f);
    std::set<std::string> clips;
    for (const auto& p : d.Audio().played) {
        clips.insert(p.clip);
        EXPECT_EQ(p.volume, 0.0f) << p.clip << " is heard with the sound off";
    }
    // Without this check the volume loop would also pass if a move had failed and played nothing.
    for (const char* clip : {"pickUp", "shoeLanding", "shoeFinish", "boxClose", "pack", "dropRefused"})
        EXPECT_TRUE(clips.count(clip)) << clip << " did not play";
}

TEST_F(SoundCameraTest, HapticsOffSilencesEveryHapticUntilSwitchedOn) {
    auto& d = Start();
    d.StepSeconds(3);
    auto* sm = Managers::sceneManager;
    sm->ToggleHaptic();  // off
    EXPECT_EQ(d.Prefs().GetInt("HapticOff"), 1);
    // Cleared after the switch, so that only haptics asked for while it is off can show up.
    d.Haptics().played.clear();
    Haptic(engine::HapticKind::LightImpact);
    Haptic(engine::HapticKind::Failure);
    Managers::soundManager->ToggleSound();
    EXPECT_TRUE(d.Haptics().played.empty());
    sm->ToggleHaptic();  // on: the press itself plays one light impact
    EXPECT_EQ(d.Prefs().GetInt("HapticOff"), 0);
    ASSERT_EQ(d.Haptics().played.size(), 1u);
    EXPECT_EQ(d.Haptics().played[0], engine::HapticKind::LightImpact);
}

TEST_F(SoundCameraTest, HapticsCloserThanTheMergeTimeAreFeltAsOne) {
    auto& d = Start();
    d.StepSeconds(3);
    using K = engine::HapticKind;
    // Delays run from the row before, played or not. The fourth call comes 0.1 s after the first
    // light impact, a gap the last row shows to be long enough. It is still dropped, which proves
    // that the medium impact at 0.05 s started a new window.
    const struct {
        float after;  // seconds since the last call
        K kind;
        bool played;
    } calls[] = {
        {0.5f, K::LightImpact, true},    // a quiet moment before
        {0.0f, K::LightImpact, false},   // the same frame
        {0.05f, K::MediumImpact, true},  // stronger: it plays, and its own window starts
        {0.05f, K::LightImpact, false},  // 50 ms after the medium one
        {0.05f, K::Success, true},       // stronger again
        {0.1f, K::LightImpact, true},    // past the window
    };
    for (size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(i);
        // A delay of 0 takes no step, which keeps the call in the same frame as the one before.
        if (calls[i].after > 0) d.StepSeconds(calls[i].after);
        const size_t before = d.Haptics().played.size();
        Haptic(calls[i].kind);
        EXPECT_EQ(d.Haptics().played.size() - before, calls[i].played ? 1u : 0u);
    }
}

TEST_F(SoundCameraTest, CoinSoundsPlayInTurn) {
    auto& d = Start();
    d.Audio().played.clear();
    // Seven calls over five clips: the sixth wraps round to coin0 and the seventh plays coin1.
    for (int i = 0; i < 7; ++i) Managers::soundManager->PlayCoinSound();
    std::vector<std::string> clips;
    for (const auto& p : d.Audio().played) clips.push_back(p.clip);
    EXPECT_EQ(clips, (std::vector<std::string>{"coin0", "coin1", "coin2", "coin3", "coin4", "coin0", "coin1"}));
}

TEST_F(SoundCameraTest, FieldOfViewByScreenShape) {
    struct Case {
        int w, h;
        // A pointer to member, so the expected angle is read from the running camera and tuning it
        // does not break the test.
        float CameraManager::*fov;
    };
    // Width over height decides: 1080x1920 is 0.5625, while 1000x1800 is 0.556 and already takes
    // the fovIphoneX value. Landscape, at 1.78, takes the fovIpad value.
    const Case cases[] = {{1080, 1920, &CameraManager::fovIphone6}, {1125, 2436, &CameraManager::fovIphoneX},
                          {1536, 2048, &CameraManager::fovIpad},    {640, 960, &CameraManager::fovIphone4},
                          {1000, 1800, &CameraManager::fovIphoneX}, {1920, 1080, &CameraManager::fovIpad}};
    for (const auto& c : cases) {
        Start({}, c.w, c.h);
        auto* cam = Managers::cameraManager;
        EXPECT_EQ(cam->camera->fieldOfView, cam->*c.fov) << c.w << "x" << c.h;
    }
}

TEST_F(SoundCameraTest, ShakeLegsAndTheReturnLeg) {
    auto& d = Start();
    d.StepSeconds(3);
    auto* cam = Managers::cameraManager;
    const engine::Vec3 play = cam->camPlayPosTransform->Position();
    for (int trial = 0; trial < 20; ++trial) {
        cam->Shake();
        // Read before any step, because the count runs down to 0 as the shake plays.
        EXPECT_GE(CameraManager::shakeCount, cam->minShakeCount);
        EXPECT_LE(CameraManager::shakeCount, cam->maxShakeCount);
        d.StepSeconds(1.0f);
        EXPECT_EQ(CameraManager::shakeCount, 0);
    }
    // A single leg goes toward the play position without a random offset.
    cam->minShakeCount = cam->maxShakeCount = 1;
    // Starting one unit away, a leg aimed straight at the play position can only shorten the
    // distance. A random offset could push it past 1.
    cam->gameObject->SetPosition(play + engine::Vec3{1, 0, 0});
    cam->Shake();
    float maxDist = 0;
    for (int f = 0; f < 30; ++f) {
        d.Step();
        maxDist = std::max(maxDist, (cam->gameObject->Position() - play).Length());
    }
    EXPECT_LE(maxDist, 1.0f + 1e-4f);
    EXPECT_LT((cam->gameObject->Position() - play).Length(), 0.5f);
}

TEST_F(SoundCameraTest, GrayScaleFadeDrivesIntensityAndLevelStartClearsIt) {
    auto& d = Start();
    d.StepSeconds(3);
    auto* cam = Managers::cameraManager;
    cam->GrayScale();
    EXPECT_TRUE(cam->grayscalingScript->enabled);
    // Three frames fall inside the fade, so the intensity must be strictly between its ends.
    d.Step(3);
    const float mid = cam->grayScaleMat->GetFloat("_Intensity");
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1);
    d.StepSeconds(cam->grayScaleDuration + 0.1f);
    EXPECT_EQ(cam->grayScaleMat->GetFloat("_Intensity"), 1);
    // Init must undo both the effect and its intensity, or the next level would start grey.
    cam->Init();
    EXPECT_FALSE(cam->grayscalingScript->enabled);
    EXPECT_EQ(cam->grayScaleMat->GetFloat("_Intensity"), 0);
}

TEST_F(SoundCameraTest, PixelateCellSizeFromScreenWidth) {
    struct Case {
        int screenW, widthPixel, cell;
    };
    // 1080 / 120 gives 9, 1000 / 120 is 8.33 and rounds down to 8, and a width of 0 falls back to
    // a cell of 1.
    const Case cases[] = {{1080, 120, 9}, {1000, 120, 8}, {1080, 0, 1}};
    for (const auto& c : cases) {
        Start({}, c.screenW, 1920);
        auto* pix = Managers::cameraManager->gameObject->Get<PixelateCamera>();
        pix->mat->SetInt("_WidthPixel", c.widthPixel);
        // Called by hand so that the cell size is worked out from the width just set.
        pix->Awake();
        EXPECT_EQ(pix->cellSize, c.cell);
        EXPECT_EQ(pix->mat->GetInt("_Pixelate"), c.cell);
    }
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(SoundCameraTest, FinishGlideSlowsIntoTheFinishPosition) {
    auto& d = Start();
    d.StepSeconds(3);
    auto* cam = Managers::cameraManager;
    const engine::Vec3 goal = cam->camFinishPosTransform->Position();
    cam->GoToFinishPos();
    // Half the delay has passed, so the camera must still be at the play position.
    d.StepSeconds(cam->transformDelay * 0.5f);
    EXPECT_LT((cam->gameObject->Position() - cam->camPlayPosTransform->Position()).Length(), 1e-4f);
    const float start = (cam->gameObject->Position() - goal).Length();
    float prevDist = start;
    d.StepSeconds(cam->transformDelay * 0.5f + 0.05f);
    for (int f = 0; f < 20; ++f) {
        d.Step();
        const float dist = (cam->gameObject->Position() - goal).Length();
        // The distance may never grow, apart from rounding, so the glide does not overshoot or
        // turn back.
        EXPECT_LE(dist, prevDist + 1e-5f);
        prevDist = dist;
    }
    // Each frame covers a share of what is left, so most of the way is done by mid-glide.
    d.StepSeconds(cam->transformTime * 0.5f - 20 * d.Dt());
    // The 20 frames already stepped were taken off the wait, so this is just past mid-glide. Even
    // speed would leave about half the distance, so less than a quarter shows the fast start.
    EXPECT_LT((cam->gameObject->Position() - goal).Length(), start * 0.25f);
    d.StepSeconds(cam->transformTime + 0.2f);
    EXPECT_LT((cam->gameObject->Position() - goal).Length(), 1e-4f);
    const engine::Vec3 e = cam->gameObject->EulerAngles(), want = cam->camFinishPosTransform->EulerAngles();
    EXPECT_NEAR(e.x, want.x, 1e-3f);
}

}  // namespace
}  // namespace game::testing

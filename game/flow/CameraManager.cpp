// The main camera: field of view by screen shape, play position, shake, grey-scale fade and
// the finish glide; and the pixelating effect's cell size.
#include "game/flow/CameraManager.h"

#include "engine/Tween.h"
#include "game/Daily.h"
#include "game/GameCommon.h"

namespace game {

using engine::Vec3;

// Turns the material's wanted number of cells across the screen into a cell size in whole pixels.
// The division drops the remainder: a 1080 pixel wide screen with a _WidthPixel of 200 gives 5.
// Without a material cellSize keeps its 0.
void PixelateCamera::Awake() {
    if (!mat) return;
    const int widthPixel = mat->GetInt("_WidthPixel");
    // A cell count of 0 would divide by zero: draw unpixelated (cell size 1) instead.
    cellSize = widthPixel > 0 ? engine::Engine::Current().screenWidth / widthPixel : 1;
    mat->SetInt("_Pixelate", cellSize);
}

// The tests run from the squarest screen to the tallest, and each bound belongs to the next class:
// 1536 x 2048 is 1.33 and gives fovIpad, 1080 x 1920 is 1.78 and gives fovIphone6, 1125 x 2436 is
// 2.17 and falls through to fovIphoneX.
float CameraManager::FieldOfViewFor(float w, float h) const {
    const float ratio = h / w;
    if (ratio < 1.368f) return fovIpad;
    if (ratio < 1.68f) return fovIphone4;
    if (ratio < 1.8f) return fovIphone6;
    return fovIphoneX;
}

void CameraManager::ResetStatics() {
    shakeCount = 0;
    shakeAmount = 0;
}

void CameraManager::Awake() {
    ResetStatics();
    auto& e = engine::Engine::Current();
    if (!camera) camera = gameObject->Get<engine::Camera>();
    if (camera)
        camera->fieldOfView = FieldOfViewFor(static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight));
    if (grayScaleMat) grayScaleMat->SetFloat("_Intensity", 0);
}

void CameraManager::Init() {
    if (grayscalingScript) grayscalingScript->enabled = false;
    if (grayScaleMat) grayScaleMat->SetFloat("_Intensity", 0);
    // A shake, fade or glide left over from the last level writes the position or the intensity
    // every frame, so it would soon overwrite the values set here.
    StopAllSequences();
    if (camPlayPosTransform) {
        gameObject->SetPosition(camPlayPosTransform->Position());
        gameObject->SetEulerAngles(camPlayPosTransform->EulerAngles());
    }
}

void CameraManager::Shake() {
    auto& rng = MotionRng();
    const int span = maxShakeCount - minShakeCount + 1;
    shakeCount = minShakeCount + (span > 0 ? static_cast<int>(rng.NextU32() % 1000u) % span : 0);
    shakeAmount = rng.Range(minShakeAmount, maxShakeAmount);
    StartSequence(SingleShake_());
}

// One leg: toward a random point around the play position, or back toward it on the last leg.
engine::Seq CameraManager::SingleShake_() {
    auto& rng = MotionRng();
    const Vec3 start = gameObject->Position();
    Vec3 target = camPlayPosTransform ? camPlayPosTransform->Position() : start;
    if (shakeCount >= 2) {
        // With motion kept small the camera stays put, but the leg draws its numbers and takes its
        // time all the same, so that what follows the shake plays as it would.
        const Vec3 p = rng.InsideUnitSphere();
        if (p.Length() > 1e-5f && !engine::ReduceMotion()) target += p.Normalized() * shakeAmount;
    }
    const float duration = rng.Range(minShakeDuration, maxShakeDuration);
    // A leg stops short of its target: the next leg starts from where this one stands.
    for (engine::Tween tw(duration); tw.Before(); co_await tw.NextFrame())
        gameObject->SetPosition(start + (target - start) * tw.Fraction());
    shakeAmount *= shakeAmountMult;
    shakeCount -= 1;
    if (shakeCount > 0) StartSequence(SingleShake_());
}

void CameraManager::GrayScale() {
    StartSequence(GrayScale_());
}

engine::Seq CameraManager::GrayScale_() {
    if (grayscalingScript) grayscalingScript->enabled = true;
    for (engine::Tween tw(grayScaleDuration); tw.Running(); co_await tw.NextFrame())
        if (grayScaleMat) grayScaleMat->SetFloat("_Intensity", tw.Fraction());
    if (grayScaleMat) grayScaleMat->SetFloat("_Intensity", 1);
}

void CameraManager::GoToFinishPos() {
    StartSequence(GoToFinishPos_());
}

// Each frame starts from where the camera is, so the glide slows as it nears the finish.
engine::Seq CameraManager::GoToFinishPos_() {
    co_await engine::Seconds(transformDelay);
    if (!camFinishPosTransform) co_return;
    for (engine::Tween tw(transformTime); tw.Running(); co_await tw.NextFrame()) {
        const float f = tw.Fraction();
        const Vec3 pos = gameObject->Position();
        const Vec3 eul = gameObject->EulerAngles();
        gameObject->SetPosition(pos + (camFinishPosTransform->Position() - pos) * f);
        gameObject->SetEulerAngles(eul + (camFinishPosTransform->EulerAngles() - eul) * f);
    }
    gameObject->SetPosition(camFinishPosTransform->Position());
    gameObject->SetEulerAngles(camFinishPosTransform->EulerAngles());
}

}  // namespace game

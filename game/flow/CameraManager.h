// The main camera: field of view by screen shape, play position, shake, grey-scale fade, finish
// glide; and the two full-screen effects on it.
#pragma once

#include "engine/Engine.h"

namespace game {

// Draws every frame through the grey-scale material while enabled.
class GrayScaling : public engine::ComponentT<GrayScaling, engine::ScreenEffect> {};

// Draws every frame through a pixelating material.
class PixelateCamera : public engine::ComponentT<PixelateCamera, engine::ScreenEffect> {
public:
    int cellSize = 0;
    void Awake() override;
};

class CameraManager : public engine::ComponentT<CameraManager> {
public:
    static inline int shakeCount = 0;
    static inline float shakeAmount = 0;

    float minShakeAmount = 0.12f, maxShakeAmount = 0.25f;
    float minShakeDuration = 0.03f, maxShakeDuration = 0.06f;
    int minShakeCount = 5, maxShakeCount = 8;
    float shakeAmountMult = 0.75f;
    float fovIpad = 44, fovIphone4 = 46, fovIphone6 = 42, fovIphoneX = 47;
    engine::GameObject* camPlayPosTransform = nullptr;
    engine::GameObject* camFinishPosTransform = nullptr;
    float transformDelay = 0.2f, transformTime = 1.2f;
    engine::Material* grayScaleMat = nullptr;
    float grayScaleDuration = 0.6f;
    GrayScaling* grayscalingScript = nullptr;

    // The vertical field of view for a screen shape.
    [[nodiscard]] float FieldOfViewFor(float screenW, float screenH) const;

    void Awake() override;
    // Puts every shared value back as a new run of the game has it: the one reset of this
    // manager's statics, run by its creation step and by the test scenes.
    static void ResetStatics();
    void Init();
    void Shake();
    engine::Seq SingleShake_();
    void GrayScale();
    engine::Seq GrayScale_();
    void GoToFinishPos();
    engine::Seq GoToFinishPos_();

    engine::Camera* camera = nullptr;
};

}  // namespace game

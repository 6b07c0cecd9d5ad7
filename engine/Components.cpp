// Behaviour of the stock components that reaches outside them: audio and camera matrices.
#include "engine/Components.h"

#include "engine/Engine.h"

namespace engine {

void AudioSource::Play() {
    ++playCount;
    if (auto& a = Engine::Current().audio) a->Play(clip, volume);
}

Mat4 Camera::ViewMatrix() const {
    return gameObject->LocalToWorld().Inverse();
}

Mat4 Camera::ProjectionMatrix(float w, float h) const {
    return Mat4::Perspective(fieldOfView, h > 0 ? w / h : 1.0f, nearClip, farClip);
}

}  // namespace engine

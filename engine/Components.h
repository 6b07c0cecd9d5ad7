// The engine's stock components: renderers, colliders, animators, effects, audio, camera.
// They hold state only; the renderer and the audio backend read it.
#pragma once

#include <string>
#include <vector>

#include "engine/Scene.h"

namespace engine {

// Draws a mesh built in code, named by `mesh`, with one or more materials.
class MeshRenderer : public ComponentT<MeshRenderer> {
public:
    std::string mesh;
    std::vector<Material*> materials;
    bool visible = true;
    Material* material() const { return materials.empty() ? nullptr : materials[0]; }
    void SetMaterial(Material* m) {
        if (materials.empty())
            materials.push_back(m);
        else
            materials[0] = m;
    }
};

// An oriented cuboid in the object's local space, on the object's layer.
class Collider : public ComponentT<Collider> {
public:
    Vec3 center;
    Vec3 size = Vec3::One();
};

// An animation state machine driven by named triggers. The renderer plays the state's motion
// from `state` and `stateTime`; the game only sets triggers.
class Animator : public ComponentT<Animator> {
public:
    std::string state = "Idle";
    float stateTime = 0;
    std::vector<std::string> history;  // every trigger set, in order (tests read it)
    // The pose between showings is hidden: a badge, menu or win panel drawn only from "Appear"
    // until it is dismissed ("Idle", "Reset" and "Disappear" hide it). Read by the renderer.
    bool hiddenAtRest = false;
    void SetTrigger(const std::string& trigger) {
        state = trigger;
        stateTime = 0;
        history.push_back(trigger);
        if (history.size() > 64) history.erase(history.begin());
    }
    [[nodiscard]] const std::string& LastTrigger() const {
        static const std::string none;
        return history.empty() ? none : history.back();
    }
};

// A particle effect: the renderer draws a burst while it plays.
class ParticleEffect : public ComponentT<ParticleEffect> {
public:
    std::string kind = "burst";
    Color color{1, 0.85f, 0.3f, 1};
    bool playing = false;
    float time = 0;
    float duration = 1.0f;
    int playCount = 0;
    void Play() {
        playing = true;
        time = 0;
        ++playCount;
    }
    void Stop() { playing = false; }
    void Clear() {
        time = duration;
        playing = false;
    }
};

// A trail behind a moving object: the last positions within `time` seconds.
class Trail : public ComponentT<Trail> {
public:
    bool emitting = false;
    float time = 0.3f;
    struct Point {
        Vec3 pos;
        float age;
    };
    std::vector<Point> points;
    void Clear() { points.clear(); }
};

// A highlight outline around a mesh.
class Outline : public ComponentT<Outline> {
public:
    bool enabled_ = false;
    float width = 4;
    Color color{1, 1, 1, 1};
};

// One sound effect: a clip name and a volume; Play asks the audio service.
class AudioSource : public ComponentT<AudioSource> {
public:
    std::string clip;
    float volume = 1;
    int playCount = 0;
    void Play();
};

// A full-screen effect on a camera: after the scene is drawn, the picture is copied to the
// screen through the material. `effect` names the shader ("grayscale", "pixelate").
class ScreenEffect : public ComponentT<ScreenEffect> {
public:
    Material* mat = nullptr;
    std::string effect;
};

// A perspective camera; the screen size belongs to the engine.
class Camera : public ComponentT<Camera> {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 300;
    Color background{0.98f, 0.93f, 0.86f, 1};

    [[nodiscard]] Mat4 ViewMatrix() const;
    [[nodiscard]] Mat4 ProjectionMatrix(float screenW, float screenH) const;
};

}  // namespace engine

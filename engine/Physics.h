// Rays and ray casts against box colliders.
#pragma once

#include <string>

#include "engine/Components.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length, or zero
};

struct RaycastHit {
    Vec3 point;
    float distance = 0;
    Collider* collider = nullptr;
};

namespace physics {
constexpr float kMaxDistance = 128.0f;
// Layers are numbered; names map to numbers (0 is "Default").
int NameToLayer(const std::string& name);
inline int LayerMask(int layer) {
    return 1 << layer;
}
constexpr int kAllLayers = ~0;
// Nearest hit among enabled colliders on active objects whose layer is in the mask.
bool Raycast(const Scene& scene, const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask);
// Against one collider only (it must be enabled and active).
bool Raycast(const Collider& collider, const Ray& ray, RaycastHit& hit, float maxDistance);
}  // namespace physics

}  // namespace engine

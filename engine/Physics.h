// Rays and ray casts against cuboid colliders.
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
// Layers are numbered; the scene maps names to numbers (0 is "Default"); -1 for a name it lacks.
int NameToLayer(const Scene& scene, const std::string& name);
// No layer at all for -1 (an unknown name).
inline int LayerMask(int layer) {
    return layer >= 0 && layer < 32 ? 1 << layer : 0;
}
constexpr int kAllLayers = ~0;
// Nearest hit among enabled colliders on active objects whose layer is in the mask.
bool Raycast(const Scene& scene, const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask);
// Against one collider only (it must be enabled and active).
bool Raycast(const Collider& collider, const Ray& ray, RaycastHit& hit, float maxDistance);
// Against one collider's cuboid on an active object, switched on or off: where a thing that takes
// no hits now still stands.
bool RaycastShape(const Collider& collider, const Ray& ray, RaycastHit& hit, float maxDistance);
}  // namespace physics

}  // namespace engine

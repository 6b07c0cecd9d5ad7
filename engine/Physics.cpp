// Ray casts against oriented cuboid colliders.
#include "engine/Physics.h"

namespace engine::physics {

// Finds where a ray meets cuboid colliders, either a given one or the nearest in a scene. The
// scene-wide cast filters by layer and passes each remaining collider to the single cast, which
// turns away disabled ones before the shape test does the geometry. The caller's hit is written
// only on success.
int NameToLayer(const Scene& scene, const std::string& name) {
    return scene.LayerNamed(name);
}

// Slab test in the collider's local space, with the hit distance measured in world units.
bool Raycast(const Collider& c, const Ray& ray, RaycastHit& hit, float maxDistance) {
    if (!c.enabled) return false;
    return RaycastShape(c, ray, hit, maxDistance);
}

bool RaycastShape(const Collider& c, const Ray& ray, RaycastHit& hit, float maxDistance) {
    if (!c.gameObject->ActiveInHierarchy()) return false;
    if (ray.direction.SqrLength() < 1e-12f) return false;
    // In the collider's own space the turned and scaled cuboid is aligned with the axes. The
    // direction is not normalised again, so t marks the same point on the local and the world ray.
    const Mat4 toLocal = c.gameObject->LocalToWorld().Inverse();
    const Vec3 o = toLocal.MultiplyPoint(ray.origin);
    const Vec3 d = toLocal.MultiplyVector(ray.direction);
    const Vec3 lo = c.center - c.size * 0.5f, hi = c.center + c.size * 0.5f;
    float tmin = -1e30f, tmax = 1e30f;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by zero; it either lies between them
        // all along or misses.
        if (std::fabs(ds[i]) < 1e-12f) {
            if (os[i] < los[i] || os[i] > his[i]) return false;
            continue;
        }
        float t1 = (los[i] - os[i]) / ds[i], t2 = (his[i] - os[i]) / ds[i];
        if (t1 > t2) std::swap(t1, t2);
        // Each axis narrows the stretch of t inside the cuboid. For faces at -1 and 1, a ray from
        // z = -5 along +z gets 4 to 6 and hits at 4.
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    float t = tmin >= 0 ? tmin : tmax;  // from inside the collider, the exit point
    if (t < 0) return false;
    const Vec3 localHit = o + d * t;
    const Vec3 worldHit = c.gameObject->LocalToWorld().MultiplyPoint(localHit);
    const float dist = Distance(worldHit, ray.origin);
    if (dist > maxDistance) return false;
    hit.point = worldHit;
    hit.distance = dist;
    hit.collider = const_cast<Collider*>(&c);
    return true;
}

bool Raycast(const Scene& scene, const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool any = false;
    RaycastHit best;
    best.distance = 1e30f;
    for (auto* c : scene.Cached<Collider>()) {
        if (!(layerMask & (1 << c->gameObject->layer))) continue;
        RaycastHit h;
        // The strict comparison keeps the first collider found when two are equally far.
        if (Raycast(*c, ray, h, maxDistance) && h.distance < best.distance) {
            best = h;
            any = true;
        }
    }
    if (any) hit = best;
    return any;
}

}  // namespace engine::physics

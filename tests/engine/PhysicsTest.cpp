// Ray casts, camera rays and projections.
#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace {

using namespace engine;

// Puts boxes into the scene of a fresh engine and casts rays at them, checking which collider is
// hit and where. Box places a collider by its centre, so its faces lie half its size to either
// side. Rays are cast at the whole scene through a layer mask, at one given collider, or at a
// collider's shape regardless of its enabled flag. The camera test ties the two conversions
// together by sending points to the screen and rays back through them.
struct PhysicsTest : ::testing::Test {
    Engine engine;
    Collider* Box(const std::string& name, Vec3 pos, int layer, Vec3 size = {1, 1, 1}) {
        GameObject* o = engine.scene.Create(name);
        o->localPosition = pos;
        o->layer = layer;
        auto* c = o->Add<Collider>();
        c->size = size;
        return c;
    }
};

TEST_F(PhysicsTest, LayersAreTheScenesNamesAndAnUnknownNameMasksNothing) {
    EXPECT_EQ(physics::NameToLayer(engine.scene, "Default"), 0);
    // An unknown name gives -1, as 0 is already the Default layer.
    EXPECT_EQ(physics::NameToLayer(engine.scene, "Pickable"), -1);
    engine.scene.DefineLayer("Pickable", 8);
    // Layer 32 lies past the 0 to 31 that a mask of 32 bits can name, so this definition must not
    // take effect.
    engine.scene.DefineLayer("TooHigh", 32);
    EXPECT_EQ(physics::NameToLayer(engine.scene, "Pickable"), 8);
    EXPECT_EQ(physics::NameToLayer(engine.scene, "TooHigh"), -1);
    Box("onDefault", {0, 0, 3}, 0);
    RaycastHit hit;
    // The box stands straight ahead, so only the mask can cause the miss: LayerMask(-1) has to
    // select nothing, though -1 used as raw bits would select everything.
    EXPECT_FALSE(physics::Raycast(engine.scene, Ray{{0, 0, 0}, {0, 0, 1}}, hit, 128, physics::LayerMask(-1)));
    EXPECT_TRUE(physics::Raycast(engine.scene, Ray{{0, 0, 0}, {0, 0, 1}}, hit, 128, physics::LayerMask(0)));
}

TEST_F(PhysicsTest, NearestHitOnTheMaskedLayerWithinTheLimit) {
    engine.scene.DefineLayer("Near", 8);
    engine.scene.DefineLayer("Other", 9);
    const int shoes = physics::NameToLayer(engine.scene, "Near");
    const int drag = physics::NameToLayer(engine.scene, "Other");
    Collider* far = Box("far", {0, 0, 10}, shoes);
    Collider* nearOther = Box("nearOtherLayer", {0, 0, 3}, drag);
    Collider* nearShoe = Box("near", {0, 0, 6}, shoes);
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(physics::Raycast(engine.scene, ray, hit, 128, physics::LayerMask(shoes)));
    // far was created first and nearOther stands closer, so this result needs both the mask and
    // the choice of the nearest.
    EXPECT_EQ(hit.collider, nearShoe);
    // The centre at 6 less half the size of 1 puts the near face at 5.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    ASSERT_TRUE(physics::Raycast(engine.scene, ray, hit, 128, physics::kAllLayers));
    EXPECT_EQ(hit.collider, nearOther);
    // A disabled collider and an inactive object are not hit.
    nearShoe->enabled = false;
    ASSERT_TRUE(physics::Raycast(engine.scene, ray, hit, 128, physics::LayerMask(shoes)));
    EXPECT_EQ(hit.collider, far);
    far->gameObject->SetActive(false);
    // nearOther still stands in the ray on layer 9, so the miss shows both that the mask keeps it
    // out and that far left with its object.
    EXPECT_FALSE(physics::Raycast(engine.scene, ray, hit, 128, physics::LayerMask(shoes)));
    // The distance limit.
    Collider* beyond = Box("beyond", {0, 0, 129}, shoes);
    // The near face is at 129 - 0.5 = 128.5, just past the limit of 128.
    EXPECT_FALSE(physics::Raycast(engine.scene, ray, hit, 128, physics::LayerMask(shoes)));
    beyond->gameObject->localPosition = {0, 0, 128.4f};  // near face at 127.9
    EXPECT_TRUE(physics::Raycast(engine.scene, ray, hit, 128, physics::LayerMask(shoes)));
}

TEST_F(PhysicsTest, OneGivenColliderOnlyAndRotatedBoxes) {
    Collider* a = Box("a", {0, 0, 5}, 0);
    Collider* b = Box("b", {0, 0, 2}, 0);
    RaycastHit hit;
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    // b stands in front of a, but this form tests the given collider alone, so the ray reaches a's
    // near face at 4.5.
    ASSERT_TRUE(physics::Raycast(*a, ray, hit, 128));
    EXPECT_EQ(hit.collider, a);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    // At x = 5 the ray passes b, which spans -0.5 to 0.5.
    EXPECT_FALSE(physics::Raycast(*b, Ray{{5, 0, 0}, {0, 0, 1}}, hit, 128));
    // A plate thin along its own z stands across the ray; turned 90 degrees about x it lies flat
    // and a ray half a unit above it passes over.
    Collider* plate = Box("plate", {0, 0, 8}, 0, {4, 4, 0.1f});
    const Ray raised{{0, 0.5f, 0}, {0, 0, 1}};
    ASSERT_TRUE(physics::Raycast(*plate, raised, hit, 128));
    // The plate spans -2 to 2 in y, so the raised ray meets its near face at 8 - 0.1 / 2 = 7.95.
    EXPECT_NEAR(hit.point.z, 7.95f, 1e-4f);
    plate->gameObject->SetEulerAngles({90, 0, 0});
    EXPECT_FALSE(physics::Raycast(*plate, raised, hit, 128));
    // Switched off, a collider takes no hits, but its shape is still where it stands.
    a->enabled = false;
    EXPECT_FALSE(physics::Raycast(*a, ray, hit, 128));
    ASSERT_TRUE(physics::RaycastShape(*a, ray, hit, 128));
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    a->gameObject->SetActive(false);
    // The shape cast overlooks a disabled collider but not an inactive object.
    EXPECT_FALSE(physics::RaycastShape(*a, ray, hit, 128));
}

TEST_F(PhysicsTest, ScreenRayAndWorldToScreenAgree) {
    GameObject* cam = engine.scene.Create("cam");
    // Neither conversion is given a camera or a size, so the engine's mainCamera and screen fields
    // have to be set before the calls.
    engine.mainCamera = cam->Add<Camera>();
    engine.mainCamera->fieldOfView = 42;
    cam->localPosition = {0.5f, 17, -9};
    cam->SetEulerAngles({58, 3, 0});
    // Two upright screens of different proportions and a wide one, so that swapping width and
    // height or fixing the aspect would show.
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1536, 2048}, std::pair{1920, 1080}}) {
        engine.screenWidth = w;
        engine.screenHeight = h;
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{2.5f, 0, -3}, Vec3{-3, 1, 4}, Vec3{1, 0.4f, -5.6f}}) {
            const Vec3 s = engine.WorldToScreenPoint(p);
            const Ray r = engine.ScreenPointToRay({s.x, s.y});
            // The point lies on the ray through its own screen position.
            const Vec3 toP = p - r.origin;
            // With a direction of length 1, the dot product is the distance along the ray to the
            // place nearest p; what is left over below is how far p lies off the ray.
            const float along = Dot(toP, r.direction);
            EXPECT_NEAR((r.origin + r.direction * along - p).Length(), 0, 1e-3f) << w << "x" << h;
            EXPECT_GT(s.z, 0);
        }
    }
    // The screen centre looks along the camera's forward axis.
    engine.screenWidth = 1080;
    engine.screenHeight = 1920;
    const Ray centre = engine.ScreenPointToRay({540, 960});
    const Vec3 fwd = cam->Rotation() * Vec3::Forward();
    // Two vectors of length 1 have a dot product of 1 only when they point the same way.
    EXPECT_NEAR(Dot(centre.direction, fwd), 1, 1e-5f);
    // Up on the screen is smaller y (origin top left).
    const Vec3 higher = engine.WorldToScreenPoint({0, 0, 4});
    const Vec3 lower = engine.WorldToScreenPoint({0, 0, -4});
    // The camera looks down and towards +z, so the ground at z = 4 is farther away and appears
    // above the ground at z = -4.
    EXPECT_LT(higher.y, lower.y);
    EXPECT_LT(engine.WorldToScreenPoint({-2, 0, 0}).x, engine.WorldToScreenPoint({2, 0, 0}).x);
}

}  // namespace

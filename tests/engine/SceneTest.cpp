// World placements are kept between calls: whatever changes along a chain of parents, what an
// object reports is the very value worked out afresh from its chain.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace {

using engine::GameObject;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;

// The chain worked out from nothing, as if nothing were kept.
Mat4 FreshWorld(const GameObject* o) {
    // A root's world matrix is its local one. Below that, the parent's matrix goes on the left, so
    // a point passes through the object's own placement first and then through each parent's in
    // turn.
    const Mat4 local = Mat4::TRS(o->localPosition, o->localRotation, o->localScale);
    return o->Parent() ? FreshWorld(o->Parent()) * local : local;
}
// Normalizes at each level under the root and takes the root's own rotation as it is. Normalizing
// just once at the end could change the last bits, and the test compares bytes.
Quat FreshRotation(const GameObject* o) {
    return o->Parent() ? (FreshRotation(o->Parent()) * o->localRotation).Normalized() : o->localRotation;
}

// Compares bytes, not values: a difference in the last bit fails, and so would 0.0 against -0.0. T
// must have no padding, whose bytes would be compared too.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ScenePlacement, KeptPlacementsFollowEveryChangeAlongTheChain) {
    engine::Engine e;
    GameObject* root = e.scene.Create("root");
    GameObject* mid = e.scene.Create("mid", root);
    GameObject* leaf = e.scene.Create("leaf", mid);
    GameObject* other = e.scene.Create("other");
    root->localPosition = {1, 2, 3};
    mid->localRotation = Quat::Euler({0, 30, 0});
    leaf->localPosition = {0.5f, 0, 0};
    other->localPosition = {-4, 0, 1};
    other->localScale = {2, 2, 2};

    // The steps share one scene and build on each other, so their order matters. The leaf starts
    // under mid and root, moves under other, and ends with the chain root, mid, other, leaf.
    const std::vector<std::pair<std::string, std::function<void()>>> steps{
        {"nothing changed", [] {}},
        {"the grandparent moves", [&] { root->localPosition.x += 1; }},
        {"the grandparent turns",
         [&] {
             root->localRotation = Quat::Euler({10, 0, 5});
         }},
        {"the parent grows",
         [&] {
             mid->localScale = {1, 3, 1};
         }},
        {"the leaf moves by world position",
         [&] {
             leaf->SetPosition({7, 1, -2});
         }},
        {"the leaf changes parent, keeping its place", [&] { leaf->SetParent(other, true); }},
        {"the new parent moves", [&] { other->localPosition.z -= 2; }},
        {"the old parent moves (no longer above the leaf)",
         [&] {
             // The leaf must not follow this move now, but the position counts later, once other
             // hangs under mid.
             mid->localPosition = {9, 9, 9};
         }},
        {"the leaf's parent hangs under the old chain", [&] { other->SetParent(mid, false); }},
        {"a value set back to what it was",
         [&] {
             // x goes from 2 to 1 and back to 2. The read in between makes the leaf's placement be
             // asked for at 1, so an answer kept from that moment would be wrong at the end.
             root->localPosition.x -= 1;
             (void)leaf->LocalToWorld();
             root->localPosition.x += 1;
         }},
    };
    for (const auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        (void)leaf->LocalToWorld();  // kept from before the change
        change();
        EXPECT_TRUE(Same(leaf->LocalToWorld(), FreshWorld(leaf)));
        EXPECT_TRUE(Same(leaf->Rotation(), FreshRotation(leaf)));
        // The leaf has a parent in every step, which this line needs, since FreshWorld reads
        // through the pointer it is given.
        EXPECT_TRUE(Same(leaf->Position(), FreshWorld(leaf->Parent()).MultiplyPoint(leaf->localPosition)));
    }
    // SetParent keeping the world place: the leaf stands where it stood.
    const Vec3 before = leaf->Position();
    // Checked within a tolerance, not by bytes: the local position has to be worked out for the
    // new parent, and that rounds.
    leaf->SetParent(root, true);
    const Vec3 after = leaf->Position();
    EXPECT_NEAR(after.x, before.x, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    EXPECT_NEAR(after.z, before.z, 1e-4f);
}

}  // namespace

// The game's look as the renderer sees it: every mesh and picture the scene names is registered
// and builds, the colour-blind switch and the material names give the surfaces their marks, bands
// and finish, and the motions drive the lid's hinge and the padlock badge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "app/Driver.h"
#include "app/look/GameLook.h"
#include "app/look/LaceTags.h"

namespace {

using engine::gl::Look;
using engine::gl::MeshData;

void ExpectWellFormed(const MeshData& m, const std::string& name) {
    EXPECT_FALSE(m.vertices.empty()) << name;
    EXPECT_FALSE(m.indices.empty()) << name;
    EXPECT_EQ(m.indices.size() % 3, 0u) << name;
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
}

// Preferences with the colour marks on or off.
std::unique_ptr<engine::MemoryPrefs> MarksPrefs(bool on) {
    auto prefs = std::make_unique<engine::MemoryPrefs>();
    if (on) prefs->values["ColorBlind"] = 1;
    return prefs;
}

TEST(GameLook, EveryMeshAndPictureTheSceneNamesIsRegisteredAndBuilds) {
    app::Driver d({});
    ASSERT_TRUE(d.Ok()) << d.Error();
    const Look look = app::look::MakeGameLook();
    std::set<std::string> meshes, sprites;
    for (const auto& o : d.Engine().scene.Objects()) {
        if (const auto* r = o->Get<engine::MeshRenderer>()) meshes.insert(r->mesh);
        if (const auto* img = o->Get<engine::Image>()) sprites.insert(img->sprite);
    }
    meshes.insert("board");  // the platform the look lays under the tiles
    ASSERT_GE(meshes.size(), 10u);
    for (const std::string& name : meshes) {
        auto it = look.meshes.find(name);
        ASSERT_NE(it, look.meshes.end()) << "no look for the mesh " << name;
        const engine::gl::MeshLook& m = it->second;
        if (m.tube) continue;
        if (m.buildSized) {
            ExpectWellFormed(m.buildSized(3.5f, 4.2f), name);
        } else {
            ASSERT_TRUE(m.build) << name;
            ExpectWellFormed(m.build(), name);
        }
        if (m.buildHull) ExpectWellFormed(m.buildHull(), name + " hull");
    }
    for (const std::string& name : sprites) {
        if (name.empty() || name == "circle" || name == "bar") continue;  // the renderer's own shapes
        EXPECT_TRUE(look.sprites.count(name)) << "no picture for the sprite " << name;
    }
}

TEST(GameLook, MaterialsGiveTheSurfacesTheirMarksBandsAndFinish) {
    struct Case {
        bool colorBlind;
        const char* mesh;
        const char* material;
        bool hasFlat;
        float mark, variant, flat;
    };
    const Case cases[] = {
        {false, "lace", "lace3", false, -1, 0, 0},
        {true, "lace", "lace3", false, 3, 0, 0},
        {true, "lace", "laceFinished2", false, 2, 0, 0},
        {true, "lace", "box4", false, -1, 0, 0},        // a tube takes only a lace's mark
        {false, "shoeboxLid", "box4", false, 4, 0, 0},  // a box says its colour whatever the setting
        {true, "shoeboxLid", "box4", false, 4, 0, 0},
        {false, "shoe4", "shoe5", false, -1, 0, 0},  // a finished shoe's tag, for the setting only
        {true, "shoe4", "shoe5", false, 5, 0, 0},
        {true, "shoe6", "shoeGray", false, -1, 0, 0},  // a shoe without a colour shows none
        {true, "shoeboxLid", "boxRainbow", false, -1, 1, 0},
        {false, "shoebox", "boxRainbow", false, -1, 1, 0},
        {false, "tile", "tileDisabled", false, -1, 0, 0.55f},
        {false, "tile", "tileDisabled", true, -1, 0, 0.2f},  // the material's own "_Flat" holds
        {true, "tile", "tileNormal", false, -1, 0, 0},
    };
    Look look = app::look::MakeGameLook();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mesh) + " " + c.material + (c.colorBlind ? " colour-blind" : ""));
        engine::Engine e;
        e.prefs = MarksPrefs(c.colorBlind);
        engine::Material m{c.material, {}, {}, {}, {}};
        engine::gl::SurfaceParams out;
        if (c.hasFlat) {
            m.SetFloat("_Flat", 0.2f);
            out.flat = 0.2f;  // as the renderer sets it before asking the look
        }
        look.hooks->BeginFrame(e);
        look.hooks->Surface(c.mesh, m, out);
        EXPECT_EQ(out.mark, c.mark);
        EXPECT_EQ(out.variant, c.variant);
        EXPECT_EQ(out.flat, c.flat);
    }
}

// A lace carries a tag with its colour's symbol while the marks are on, it stands in a slot and its
// shoe is still being filled (a finished shoe's laces leave that to its hang tag).
TEST(GameLook, ALaceInASlotOfAShoeBeingFilledCarriesATagWithTheMarksOn) {
    struct Case {
        bool colorBlind;
        const char* material;
        const char* holder;  // the lace's parent: a slot holder, or the pool's parent
        float tagMark;
        int slot;
    };
    const Case cases[] = {
        {true, "lace2", "slot3", app::look::kMarkLaceTag + 2, 3},
        {true, "lace0", "slot0", app::look::kMarkLaceTag, 0},
        {false, "lace2", "slot3", -1, 3},
        {true, "laceFinished2", "slot3", -1, 3},
        {true, "lace2", "laceParent", -1, -1},
    };
    Look look = app::look::MakeGameLook();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.material) + " in " + c.holder + (c.colorBlind ? " colour-blind" : ""));
        engine::Engine e;
        e.prefs = MarksPrefs(c.colorBlind);
        engine::GameObject* lace = e.scene.Create("lace", e.scene.Create(c.holder));
        auto* spline = e.scene.Create("spline", lace)->Add<engine::Spline>();
        for (const float x : {-0.12f, 0.0f, 0.12f}) spline->AddNode({{x, 0.44f, 0}, {x + 0.05f, 0.44f, 0}});
        lace->Add<engine::Bender>()->SetInterval(spline, 0, spline->Length());
        engine::Material m{c.material, {}, {}, {}, {}};
        engine::gl::SurfaceParams out;
        look.hooks->BeginFrame(e);
        look.hooks->TubeSurface(*lace, "lace", m, out);
        EXPECT_EQ(out.tagMark, c.tagMark);
        if (c.tagMark >= 0) {
            const auto at = app::look::LaceTagPoint(*lace->Get<engine::Bender>(), c.slot);
            ASSERT_TRUE(at);
            EXPECT_LT((out.tagAt - *at).Length(), 1e-6f);
        }
    }
}

TEST(GameLook, MotionsDriveTheLidsHingeAndThePadlock) {
    engine::Engine e;
    engine::Scene& s = e.scene;
    Look look = app::look::MakeGameLook();

    engine::GameObject* box = s.Create("box");
    auto* boxAnim = box->Add<engine::Animator>();
    s.Create("body", box)->Add<engine::MeshRenderer>()->mesh = "shoebox";
    engine::GameObject* shoe = s.Create("shoe");
    auto* shoeAnim = shoe->Add<engine::Animator>();
    boxAnim->SetTrigger("Open");
    boxAnim->stateTime = 1.0f;
    const auto open = look.hooks->MotionOf(*box, *boxAnim);
    EXPECT_TRUE(open.drivesHinges);
    EXPECT_GT(open.hingeAngle, 90.0f);
    boxAnim->SetTrigger("Close");
    boxAnim->stateTime = 1.0f;
    EXPECT_NEAR(look.hooks->MotionOf(*box, *boxAnim).hingeAngle, 0.0f, 0.01f);
    shoeAnim->SetTrigger("Finished");
    EXPECT_FALSE(look.hooks->MotionOf(*shoe, *shoeAnim).drivesHinges);

    engine::GameObject* button = s.Create("button");
    button->Add<engine::RectTransform>();
    auto* buttonAnim = button->Add<engine::Animator>();
    buttonAnim->SetTrigger("Lock");
    const auto locked = look.hooks->MotionOf(*button, *buttonAnim);
    ASSERT_NE(locked.badge, nullptr);
    EXPECT_EQ(std::string(locked.badge), "lock");
    EXPECT_TRUE(look.sprites.count(locked.badge));
    buttonAnim->SetTrigger("Idle");
    EXPECT_EQ(look.hooks->MotionOf(*button, *buttonAnim).badge, nullptr);
    EXPECT_FALSE(look.hooks->MotionOf(*button, *buttonAnim).hidden);
    buttonAnim->hiddenAtRest = true;
    EXPECT_TRUE(look.hooks->MotionOf(*button, *buttonAnim).hidden);
}

// A shoe the game throws out of the dock is gone by the time the game returns it to the pool
// (0.36 s), and a refused tap's wobble settles back to rest where it started.
TEST(GameLook, ALeavingShoeIsGoneWhenItsWaitEndsAndAShakeSettles) {
    engine::Engine e;
    Look look = app::look::MakeGameLook();
    engine::GameObject* shoe = e.scene.Create("shoe");
    shoe->Add<engine::MeshRenderer>()->mesh = "shoe4";
    auto* anim = shoe->Add<engine::Animator>();
    anim->SetTrigger("Leave");
    anim->stateTime = 0.1f;
    const auto going = look.hooks->MotionOf(*shoe, *anim);
    EXPECT_FALSE(going.hidden);
    EXPECT_GT(going.offset.y, 0.1f) << "it hops off";
    anim->stateTime = 0.36f;
    EXPECT_TRUE(look.hooks->MotionOf(*shoe, *anim).hidden);

    anim->SetTrigger("Shake");
    float widest = 0;
    for (float t = 0; t < 0.36f; t += 0.01f) {
        anim->stateTime = t;
        widest = std::max(widest, std::fabs(look.hooks->MotionOf(*shoe, *anim).euler.y));
    }
    EXPECT_GT(widest, 5.0f) << "the shake shows";
    anim->stateTime = 0.5f;
    const auto after = look.hooks->MotionOf(*shoe, *anim);
    EXPECT_EQ(after.euler.y, 0.0f);
    EXPECT_EQ(after.offset.x, 0.0f);
    EXPECT_FALSE(after.hidden);
}

}  // namespace

// What the look draws of moments the game only jumps through: a shoebox flying from its shelf to
// the shoe it packs (coming down onto the cell from above, ending one cell in size and turned so
// its lid opens toward the player) and the shoe shrinking into it; the hammer coming down on a
// smashed shoe and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/look/BoxTrips.h"
#include "app/look/GameLook.h"
#include "app/look/HammerStrike.h"
#include "app/look/Meshes.h"

namespace {

using app::look::BoxTrips;
using app::look::HammerStrike;
using engine::Vec3;

struct Bounds {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};

Bounds Of(const engine::gl::MeshData& m, const engine::Mat4& place = {}) {
    Bounds b;
    for (const auto& v : m.vertices) {
        const Vec3 p = place.MultiplyPoint({v.pos[0], v.pos[1], v.pos[2]});
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
    }
    return b;
}

// A box on its shelf over the board, as the scene has it, and a finished shoe on a cell.
struct TripScene {
    engine::Engine e;
    engine::GameObject* shelf = e.scene.Create("shelf");
    engine::GameObject* box = e.scene.Create("box", shelf);
    engine::Animator* boxAnim = box->Add<engine::Animator>();
    engine::GameObject* shoe = e.scene.Create("shoe");
    engine::Animator* shoeAnim = shoe->Add<engine::Animator>();
    engine::gl::Look look = app::look::MakeGameLook();

    TripScene() {
        shelf->localPosition = {-2, 0, 5};
        e.scene.Create("body", box)->Add<engine::MeshRenderer>()->mesh = "shoebox";
        shoe->Add<engine::MeshRenderer>()->mesh = "shoe4";
        shoeAnim->SetTrigger("Finished");
        boxAnim->SetTrigger("Open");
    }
    // The game's packing: the box is put on the shoe's cell and sets off.
    void Pack(Vec3 cell, float t) {
        shoe->SetPosition(cell);
        box->SetPosition(cell);
        boxAnim->SetTrigger("Pack");
        boxAnim->stateTime = t;
    }
    engine::gl::Motion BoxMotion() {
        look.hooks->BeginFrame(e);
        return look.hooks->MotionOf(*box, *boxAnim);
    }
    engine::gl::Motion ShoeMotion() {
        look.hooks->BeginFrame(e);
        return look.hooks->MotionOf(*shoe, *shoeAnim);
    }
};

TEST(BoxTrips, TheBoxComesDownOntoItsCellFromAboveAndNotAcrossItsNeighbours) {
    const Vec3 shelves[] = {{-2, 0, 5}, {2, 0, 5}};
    const Vec3 cells[] = {{-2, 0, -2}, {2, 0, -2}, {0, 0, 0}, {-2, 0, 2}, {2, 0, 2}, {0, 0, -2}};
    for (const Vec3& shelf : shelves) {
        for (const Vec3& cell : cells) {
            SCOPED_TRACE(std::to_string(cell.x) + "," + std::to_string(cell.z));
            EXPECT_LT(engine::Distance(BoxTrips::PointOnTrip(shelf, cell, 0), shelf), 1e-4f);
            EXPECT_LT(engine::Distance(BoxTrips::PointOnTrip(shelf, cell, BoxTrips::kSeconds), cell), 1e-4f);
            float highest = 0;
            for (int k = 0; k <= 60; ++k) {
                const float t = BoxTrips::kSeconds * static_cast<float>(k) / 60;
                const Vec3 p = BoxTrips::PointOnTrip(shelf, cell, t);
                highest = std::max(highest, p.y - cell.y);
                // Over a 5 x 5 board and low enough to stand among its shoes (a shoe is half a
                // unit tall), the box is already over its own cell.
                const float across = std::hypot(p.x - cell.x, p.z - cell.z);
                const bool overBoard = std::fabs(p.x) < 2.5f && std::fabs(p.z) < 2.5f;
                if (overBoard && p.y - cell.y < 0.9f) {
                    EXPECT_LT(across, 0.5f) << "at " << t << " s";
                }
            }
            EXPECT_GT(highest, 1.0f) << "no arc to see";
        }
    }
}

TEST(BoxTrips, OnTheBoardTheBoxIsOneCellInSizeTurnedWithItsLidNearlyEdgeOn) {
    TripScene s;
    const Vec3 cell{1, 0, -1};
    s.Pack(cell, 0);
    engine::gl::Motion m = s.BoxMotion();
    EXPECT_LT(engine::Distance(s.box->Position() + m.offset, s.shelf->Position()), 1e-3f) << "starts on its shelf";
    EXPECT_NEAR(m.scale.x, 1.0f, 1e-4f);
    EXPECT_GT(m.hingeAngle, 90.0f) << "the lid is open for the shoe";

    s.boxAnim->stateTime = BoxTrips::kSeconds + 0.2f;
    m = s.BoxMotion();
    EXPECT_LT(m.offset.Length(), 1e-3f) << "arrived";
    EXPECT_NEAR(m.euler.y, 180.0f, 1e-3f);
    // The body's footprint fits its cell (the board's cells are one unit square).
    const Bounds body = Of(app::look::Shoebox(), engine::Mat4::TRS({}, {}, m.scale));
    EXPECT_LE(body.hi.x - body.lo.x, 1.0f);
    EXPECT_LE(body.hi.z - body.lo.z, 1.0f);
    // The camera looks down at 55 degrees: a lid turned toward it by 180 - 55 degrees is seen
    // edge-on; open much further or less it would lie over a neighbour or stand over the box.
    EXPECT_NEAR(m.hingeAngle, 180.0f - 55.0f, 10.0f);

    // Shut and gone again on the cell, it keeps its board size; back on its shelf it is itself.
    s.boxAnim->SetTrigger("Close");
    EXPECT_NEAR(s.BoxMotion().scale.x, BoxTrips::kBoardScale, 1e-4f);
    s.boxAnim->SetTrigger("Vanish");
    s.boxAnim->stateTime = 0.05f;
    EXPECT_LT(s.BoxMotion().scale.x, 1.0f);
    s.box->SetPosition(s.shelf->Position());
    s.boxAnim->SetTrigger("Open");
    s.boxAnim->stateTime = 1.0f;
    m = s.BoxMotion();
    EXPECT_NEAR(m.scale.x, 1.0f, 1e-4f);
    EXPECT_EQ(m.euler.y, 0.0f);
}

// A shelf standing smaller than the board's cells (a small board's layout): the box still flies
// the same path in the world, growing from its shelf's size to a cell's; the look's offsets and
// sizes are the box's own, under its shelf's size.
TEST(BoxTrips, FromASmallerShelfTheBoxFliesTheSamePathAndArrivesCellSized) {
    TripScene s;
    const float shelfScale = 0.5f;
    s.shelf->localScale = Vec3::One() * shelfScale;
    const Vec3 cell{1, 0, -1};
    float last = 0;
    for (int k = 0; k <= 6; ++k) {
        const float t = BoxTrips::kSeconds * static_cast<float>(k) / 6;
        s.Pack(cell, t);
        const engine::gl::Motion m = s.BoxMotion();
        const Vec3 drawn = s.box->Position() + m.offset * shelfScale;
        EXPECT_LT(engine::Distance(drawn, BoxTrips::PointOnTrip(s.shelf->Position(), cell, t)), 1e-3f) << t;
        const float size = m.scale.x * shelfScale;
        EXPECT_GE(size, last) << t;
        last = size;
    }
    s.Pack(cell, 0);
    EXPECT_NEAR(s.BoxMotion().scale.x * shelfScale, shelfScale, 1e-4f) << "leaves its shelf at the shelf's size";
    s.Pack(cell, BoxTrips::kSeconds + 0.2f);
    EXPECT_NEAR(s.BoxMotion().scale.x * shelfScale, BoxTrips::kBoardScale, 1e-4f) << "a cell's size on the board";
}

TEST(BoxTrips, ThePackedShoeShrinksIntoTheBoxAndNoOtherShoeDoes) {
    TripScene s;
    const Vec3 cell{0, 0, 1};
    s.Pack(cell, 0);
    EXPECT_NEAR(s.ShoeMotion().scale.x, 1.0f, 1e-4f);
    s.boxAnim->stateTime = BoxTrips::kSeconds;
    const float inBox = s.ShoeMotion().scale.x;
    EXPECT_NEAR(inBox, BoxTrips::kShoeScale, 1e-4f);
    // It fits inside the box's walls at the box's size.
    const Bounds shoe = Of(app::look::Shoe(false, false), engine::Mat4::TRS({}, {}, {inBox, inBox, inBox}));
    const Bounds box = Of(app::look::Shoebox(), engine::Mat4::TRS({}, {}, Vec3::One() * BoxTrips::kBoardScale));
    EXPECT_LT(shoe.hi.z - shoe.lo.z, box.hi.z - box.lo.z - 0.05f);
    EXPECT_LT(shoe.hi.x - shoe.lo.x, box.hi.x - box.lo.x - 0.05f);

    // A shoe on the next cell, or one landed on this cell that is not the finished one, keeps its size.
    s.shoe->SetPosition(cell + Vec3{1, 0, 0});
    EXPECT_NEAR(s.ShoeMotion().scale.x, 1.0f, 1e-4f);
    s.shoe->SetPosition(cell);
    s.shoeAnim->SetTrigger("Reset");
    EXPECT_NEAR(s.ShoeMotion().scale.x, 1.0f, 1e-4f);
}

// Collects what a look adds to the world.
class Added final : public engine::gl::WorldPass {
public:
    void AddMesh(const engine::MeshRenderer& r, const engine::Mat4& world) override {
        meshes.push_back({r.mesh, world});
    }
    std::vector<std::pair<std::string, engine::Mat4>> meshes;
};

TEST(HammerStrike, AMalletComesDownOnTheSmashedShoeBouncesAndIsGone) {
    EXPECT_LT(HammerStrike::Swing(0), -45.0f) << "it appears raised";
    EXPECT_NEAR(HammerStrike::Swing(HammerStrike::kImpact), 0.0f, 1e-3f);
    for (int k = 0; k < 8; ++k) {
        const float t = HammerStrike::kImpact * static_cast<float>(k) / 8;
        EXPECT_LT(HammerStrike::Swing(t), HammerStrike::Swing(t + HammerStrike::kImpact / 8)) << "it falls all the way";
    }

    // At the impact the head's face is on the point struck.
    const Vec3 at{1.5f, 0, -0.5f};
    const Bounds head = Of(app::look::Hammer(), HammerStrike::Placement(at, HammerStrike::kImpact));
    EXPECT_NEAR(head.lo.y, at.y, 0.05f);

    engine::Engine e;
    engine::GameObject* smash = e.scene.Create("smash");
    smash->localPosition = at;
    auto* p = smash->Add<engine::ParticleEffect>();
    p->kind = "smash";
    engine::gl::Look look = app::look::MakeGameLook();
    ASSERT_TRUE(look.meshes.count("hammer"));
    auto drawn = [&](float t) {
        p->Play();
        p->time = t;
        Added pass;
        look.hooks->BeginFrame(e);
        look.hooks->WorldGathered(pass);
        return static_cast<int>(
            std::count_if(pass.meshes.begin(), pass.meshes.end(), [](const auto& m) { return m.first == "hammer"; }));
    };
    EXPECT_EQ(drawn(0.05f), 1);
    EXPECT_EQ(drawn(HammerStrike::kSeconds + 0.01f), 0);
    p->Stop();
    Added pass;
    look.hooks->BeginFrame(e);
    look.hooks->WorldGathered(pass);
    EXPECT_TRUE(pass.meshes.empty());
}

}  // namespace

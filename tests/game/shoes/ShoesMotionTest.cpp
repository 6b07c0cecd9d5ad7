// A shoe's life in a hand-built scene: creation, appearing, the lace draws, landing, swapping,
// highlight, hammer, vanishing, the finish effects, the jump into a box and the pool. Frames are
// stepped one by one, so the timing of each motion is seen as the player would see it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/game/shoes/ShoeScene.h"

namespace shoes_test {
namespace {

using engine::HapticKind;

// Compares axis by axis with an absolute tolerance, so a failure names the axis that is off. Being
// per axis, eps is not a limit on the distance between the two points.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Two rotations are the same turn (q and -q included).
void ExpectSameRotation(engine::Quat a, engine::Quat b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, and abs
    // folds q and -q together. The tolerance of 1e-5 lets through a difference of roughly half a
    // degree.
    EXPECT_NEAR(std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f, 1e-5f);
}

// Number of frames a flight of `duration` lasts when its first evaluation is in the frame it
// starts: it settles in the first frame whose accumulated time is past the duration.
int FramesOf(float duration) {
    // Adds up float time step by step, as a flight does, instead of dividing, so rounding falls
    // the same way. A duration of 2.5 frames counts t = 0, 1 and 2 and gives 3; one of exactly 4
    // accumulated frames gives 5, because the comparison includes equality.
    int n = 0;
    for (float t = 0; t <= duration; t += kDt) ++n;
    return n;
}

// Holds a fresh scene per test with a small board and a fixed lace target. The helpers put shoes
// straight into the dock or onto a cell by writing the shared ShoeManager lists, so a test can
// start in the middle of a shoe's life without playing the steps before it.
class ShoesMotion : public ::testing::Test {
protected:
    ShoeScene s;
    void SetUp() override {
        // Three by two gives cells 0 to 5, which the tests below address by number; 99 is
        // therefore past the end.
        s.Board(3, 2);
        ShoeManager::availableColorIDs_ForShoeboxes = {0, 1, 2};
        // Equal bounds pin the number of laces a draw aims for, so the random part is left to
        // colours and run lengths.
        s.sm->minLace = s.sm->maxLace = 3;
        s.sm->maxSameColorCount = 3;
    }
    Vec3 Dock(int k) const { return s.sm->shoesDockSlots[static_cast<size_t>(k)]->Position(); }
    Vec3 Cell(int index) const { return s.lm->CellCenter(index); }

    // A shoe waiting, pickable, in dock slot k.
    Shoes* DockShoe(int k, const std::string& letters = "AB") {
        // The slot number and the position in dockShoes are independent: DockShoe(1) on an empty
        // list puts the shoe at position 0 with dockIndex 1. The helper leaves the shoesInDock
        // counter alone.
        Shoes* shoe = s.MakeShoe(4, letters);
        shoe->dockIndex = k;
        shoe->gameObject->SetPosition(Dock(k));
        shoe->collider->enabled = true;
        ShoeManager::dockShoes.push_back(shoe);
        return shoe;
    }
    // A shoe standing on a board cell.
    Shoes* BoardShoe(int index, const std::string& letters = "AB") {
        // Index, position and the activeShoes entry must agree, since hammering, vanishing and
        // jumping clear the cell the shoe stands on. Land is not run, so this helper itself
        // changes neither shoesOnBoard nor availableTileCount.
        Shoes* shoe = s.MakeShoe(4, letters);
        shoe->index = index;
        shoe->gameObject->SetPosition(Cell(index));
        ShoeManager::activeShoes[static_cast<size_t>(index)] = shoe;
        return shoe;
    }
    // Returns a count and not a yes or no, so that a duplicate component shows up as 2.
    static int Components(const GameObject* o, const std::function<bool(engine::Component*)>& is) {
        int n = 0;
        for (const auto& c : o->Components()) n += is(c.get());
        return n;
    }
};

TEST_F(ShoesMotion, CreationGivesEveryBodyRendererOneOutlineAndClonesKeepTheirOwn) {
    // The style is set before the shoe exists, so the outlines can pick it up whenever they are
    // created.
    s.sm->shoesOutlineWidth = 7;
    s.sm->shoesOutlineColor = {0.1f, 0.2f, 0.3f, 1};
    Shoes* tmpl = s.MakeShoe(4, Vec3{}, s.templates);
    GameObject* sole = s.Obj("sole", tmpl->gameObject);
    // The second renderer has to be registered before Awake runs, because outlines are expected
    // for the list as it stands then, in the same order.
    tmpl->shoeMeshRenderers.push_back(sole->Add<engine::MeshRenderer>());
    tmpl->Awake();
    ASSERT_EQ(tmpl->outlines.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(tmpl->outlines[k]->gameObject, tmpl->shoeMeshRenderers[k]->gameObject);
        EXPECT_FLOAT_EQ(tmpl->outlines[k]->width, 7);
        EXPECT_EQ(tmpl->outlines[k]->color, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    }

    // The source already carries outlines when it is cloned. The clone's Awake must end up with
    // pointers to outlines on its own renderer objects, not on the template's.
    Shoes* clone = s.scene.Clone(*tmpl->gameObject, s.sm->shoesParent)->Get<Shoes>();
    clone->Awake();
    ASSERT_EQ(clone->outlines.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        GameObject* obj = clone->shoeMeshRenderers[k]->gameObject;
        EXPECT_EQ(clone->outlines[k]->gameObject, obj);
        EXPECT_NE(obj, tmpl->shoeMeshRenderers[k]->gameObject);
        // Exactly one: an outline copied by the clone and another added by Awake on the same
        // object would make this 2.
        EXPECT_EQ(Components(obj, [](engine::Component* c) { return dynamic_cast<engine::Outline*>(c) != nullptr; }),
                  1);
    }
    EXPECT_TRUE(clone->laces.empty());
}

TEST_F(ShoesMotion, SetOutlineSwitchesEveryOutline) {
    Shoes* shoe = s.MakeShoe(4);
    // Switching on first gives the second half something to undo; otherwise the off check could
    // pass on outlines that had been off from the start.
    shoe->SetOutline(true);
    for (auto* o : shoe->outlines) EXPECT_TRUE(o->enabled_);
    shoe->SetOutline(false);
    for (auto* o : shoe->outlines) EXPECT_FALSE(o->enabled_);
}

TEST_F(ShoesMotion, AppearPreparesTheShoeAtTheStartPosition) {
    // A turn other than identity, so that taking over the start position's rotation can be told
    // apart from merely clearing the shoe's own.
    s.sm->shoesStartPos->localRotation = engine::Quat::Euler({0, 30, 0});
    Shoes* shoe = s.MakeShoe(4, Vec3{}, s.templates);
    // Each piece of state is first set to something a used shoe could carry, so the expectations
    // after Appear show that it was cleared and did not just happen to hold its default.
    shoe->finished = true;
    shoe->colorID = 3;
    shoe->index = 4;
    shoe->border->SetActive(true);
    shoe->collider->enabled = true;
    shoe->SetOutline(true);
    shoe->shoeMeshRenderers[0]->materials = {s.sm->shoesMats[3]};
    shoe->gameObject->SetActive(false);

    shoe->Appear(1);
    EXPECT_FALSE(shoe->finished);
    EXPECT_EQ(shoe->colorID, -1);
    EXPECT_EQ(shoe->index, -1);
    EXPECT_EQ(shoe->dockIndex, 1);
    EXPECT_TRUE(shoe->gameObject->ActiveSelf());
    EXPECT_FALSE(shoe->collider->enabled);
    EXPECT_FALSE(shoe->border->ActiveSelf());
    EXPECT_EQ(shoe->anim->LastTrigger(), "Reset");
    for (auto* o : shoe->outlines) EXPECT_FALSE(o->enabled_);
    EXPECT_EQ(shoe->gameObject->Parent(), s.sm->shoesParent);
    // One material went in and two come out: Appear replaces the whole list of the renderer and
    // does not recolour the entries it finds.
    EXPECT_EQ(shoe->shoeMeshRenderers[0]->materials,
              (std::vector<engine::Material*>{s.sm->shoesMatGray, s.sm->shoesMatGray}));
    ExpectNear(shoe->gameObject->Position(), s.sm->shoesStartPos->Position());
    ExpectSameRotation(shoe->gameObject->Rotation(), s.sm->shoesStartPos->Rotation());
}

TEST_F(ShoesMotion, AppearDrawsLacesOnTheThirdFrameThenFliesIntoTheDock) {
    Shoes* shoe = s.MakeShoe(4);
    shoe->Appear(0);
    // Frames are counted from Appear: nothing on 1 and 2, laces on 3, the flight begun on 5 and
    // settled on 5 + flight. The steps below add up to that: 2 + 1 + 2 + (flight - 1) + 1.
    s.Step(2);
    EXPECT_TRUE(shoe->laces.empty());
    s.Step();
    EXPECT_FALSE(shoe->laces.empty());
    for (size_t k = 0; k < shoe->laces.size(); ++k) EXPECT_EQ(shoe->laces[k]->slot, shoe->slots[k]);

    const int flight = FramesOf(s.sm->shoesAppearDuration);
    // One frame, the slot's wait (none for slot 0, still a frame), then the flight.
    s.Step(2);
    // The flight has begun but its first evaluation is at t = 0, which leaves the shoe where it
    // was.
    ExpectNear(shoe->gameObject->Position(), s.sm->shoesStartPos->Position());
    s.Step(flight - 1);
    // One frame before settling the shoe must still be unpickable; the collider comes on together
    // with the arrival.
    EXPECT_FALSE(shoe->collider->enabled);
    s.Step();
    ExpectNear(shoe->gameObject->Position(), Dock(0));
    EXPECT_TRUE(shoe->collider->enabled);
    ExpectSameRotation(shoe->gameObject->Rotation(), s.sm->shoesStartPos->Rotation());
}

TEST_F(ShoesMotion, DockShoesSetOffStaggeredBySlot) {
    std::vector<Shoes*> shoes;
    for (int k = 0; k < 3; ++k) {
        shoes.push_back(s.MakeShoe(4));
        shoes.back()->Appear(k);
    }
    const Vec3 start = s.sm->shoesStartPos->Position();
    // -1 stands for a shoe that has not moved yet. Only the first frame that differs from the
    // start is stored, so later movement does not overwrite it.
    std::vector<int> setOff(3, -1);
    for (int f = 1; f <= 90; ++f) {
        s.Step();
        for (size_t k = 0; k < 3; ++k)
            if (setOff[k] < 0 && !(shoes[k]->gameObject->Position() == start)) setOff[k] = f;
    }
    // Slot 0 begins its flight on frame 5 and moves from frame 6 (the first evaluation is
    // at t = 0); each later slot waits shoesAppearInterval more.
    EXPECT_EQ(setOff[0], 6);
    // Adding 0.5 before the cast rounds to the nearest whole frame; a quotient of 11.99 would
    // otherwise be cut to 11. The checks still allow one frame either way, since each wait ends on
    // a frame boundary.
    const int stagger = static_cast<int>(s.sm->shoesAppearInterval / kDt + 0.5f);
    EXPECT_NEAR(setOff[1] - setOff[0], stagger, 1);
    EXPECT_NEAR(setOff[2] - setOff[1], stagger, 1);
    for (size_t k = 0; k < 3; ++k) ExpectNear(shoes[k]->gameObject->Position(), Dock(static_cast<int>(k)));
}

TEST_F(ShoesMotion, GivenColoursFillSlotsInOrderAndLeaveTheShoeUnpickable) {
    Shoes* shoe = s.MakeShoe(4);
    // Two of colour 2 and one of colour 0, read back as "CCA": the order of the list is the order
    // of the slots.
    std::vector<int> cols{2, 2, 0};
    shoe->Appear(2, cols);
    cols = {1, 1, 1, 1};  // the caller's list changes: the shoe kept its own copy
    s.StepSeconds(1.5f);
    EXPECT_EQ(ShoeScene::Letters(shoe), "CCA");
    for (size_t k = 0; k < shoe->laces.size(); ++k) EXPECT_EQ(shoe->laces[k]->slot, shoe->slots[k]);
    ExpectNear(shoe->gameObject->Position(), Dock(2));
    // The flight is over, yet the collider stays off, unlike after an Appear without a colour
    // list, which ends pickable.
    EXPECT_FALSE(shoe->collider->enabled);
}

TEST_F(ShoesMotion, PreAppearStandsOnTheCellAndDrawsItsWholeTargetNextFrame) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        // Seeding inside the loop makes each draw repeatable, so the seed in the failure message
        // is enough to reproduce it. The shoes of earlier rounds are not removed; each PreAppear
        // takes over the entry of cell 4.
        s.engine.random.Seed(seed);
        Shoes* shoe = s.MakeShoe(4);
        shoe->dockIndex = 2;
        // The 40 degree turn must be gone afterwards: PreAppear stands the shoe upright on its
        // cell.
        shoe->gameObject->SetRotation(engine::Quat::Euler({0, 40, 0}));
        shoe->PreAppear(4);
        EXPECT_EQ(shoe->index, 4);
        EXPECT_EQ(ShoeManager::activeShoes[4], shoe);
        EXPECT_EQ(shoe->dockIndex, 2);
        ExpectNear(shoe->gameObject->Position(), Cell(4));
        ExpectSameRotation(shoe->gameObject->Rotation(), engine::Quat{});
        EXPECT_FALSE(shoe->collider->enabled);
        // The laces come a frame later, so right after the call the shoe is on the board but still
        // empty.
        EXPECT_TRUE(shoe->laces.empty());
        s.Step();
        // Three colours always suffice for a target of three.
        EXPECT_EQ(shoe->laces.size(), 3u) << "seed " << seed;
    }
}

TEST_F(ShoesMotion, PreAppearKeepsWhatItHasWhenColoursRunOut) {
    // One colour with at most two laces cannot reach the target of four. The draw must then end
    // with the one or two laces it got, below minLace, instead of repeating a colour or looping
    // on.
    ShoeManager::availableColorIDs_ForShoeboxes = {1};
    s.sm->minLace = s.sm->maxLace = 4;
    s.sm->maxSameColorCount = 2;
    Shoes* shoe = s.MakeShoe(4);
    shoe->PreAppear(0);
    s.Step();
    const std::string letters = ShoeScene::Letters(shoe);
    EXPECT_TRUE(letters == "B" || letters == "BB") << letters;
}

TEST_F(ShoesMotion, PreAppearFromLevelFourMayTakeColoursNotYetInPlay) {
    ShoeManager::availableColorIDs_ForShoeboxes = {0};
    s.sm->maxColorCount = 5;
    std::set<int> seen;
    // Only colour 0 is in play at both levels, so any other colour must come from the wider range
    // opened at level 4. The set is cleared per level, which leaves level 4's colours for the
    // checks after the loop.
    for (int level : {3, 4}) {
        LevelManager::currentLevel = level;
        seen.clear();
        for (int k = 0; k < 20; ++k) {
            Shoes* shoe = s.MakeShoe(4);
            shoe->PreAppear(0);
            s.Step();
            for (const Lace* l : shoe->laces) seen.insert(l->colorID);
        }
        if (level == 3) {
            EXPECT_EQ(seen, std::set<int>{0});
        }
    }
    EXPECT_GT(seen.size(), 2u);
    // With maxColorCount at 5 the ids run from 0 to 4; rbegin of the ordered set is the highest
    // one seen.
    EXPECT_LE(*seen.rbegin(), 4);
}

// minLace = maxLace = 6, maxSameColorCount = 3, six slots, three colours always granted: the
// first run is at most 3, each run is shorter than the one before (down to runs of one), every
// colour makes one run, and the draw stops as soon as the runs made reach the remaining target.
TEST_F(ShoesMotion, DockDrawRunsShortenAndStopAtTheRemainingTarget) {
    s.sm->minLace = s.sm->maxLace = 6;
    std::map<size_t, int> totals;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        s.engine.random.Seed(seed);
        Shoes* shoe = s.MakeShoe(6);
        shoe->GetLaces();
        std::vector<int> runs, colours;
        for (const Lace* l : shoe->laces) {
            // Laces are stored run after run, so a change of colour from one lace to the next
            // starts a new run. Letters "CCCAA" would give runs of 3 and 2.
            if (colours.empty() || colours.back() != l->colorID) {
                colours.push_back(l->colorID);
                runs.push_back(0);
            }
            ++runs.back();
        }
        SCOPED_TRACE(seed);
        ASSERT_FALSE(runs.empty());
        EXPECT_LE(runs[0], 3);
        // Each run is shorter than the one before, down to runs of one.
        for (size_t k = 1; k < runs.size(); ++k) EXPECT_TRUE(runs[k] < runs[k - 1] || runs[k] == 1) << runs[k];
        // The set drops repeats, so equal sizes mean that no colour came back in a later run.
        EXPECT_EQ(std::set<int>(colours.begin(), colours.end()).size(), colours.size());
        const int total = static_cast<int>(shoe->laces.size());
        const int made = static_cast<int>(runs.size());
        // With runs of 3 and 2, five laces are placed, one is left to the target, and 2 runs made
        // is at least 1, so the draw stops. Before the second run, 1 run made was below the 3
        // still left, so it had to go on, which is what the next line checks.
        EXPECT_GE(made, 6 - total);                      // stopped: attempts reached what was left
        EXPECT_LT(made - 1, 6 - (total - runs.back()));  // but not before the last run
        ++totals[shoe->laces.size()];
    }
    // Six laces would need a third run after 3 and 2. count is used because operator[] would
    // insert the key it looks up.
    EXPECT_EQ(totals.count(6), 0u);  // runs of 3 and 2 already stop the draw
}

TEST_F(ShoesMotion, NoLaceBeyondTheLastSlot) {
    Shoes* shoe = s.MakeShoe(4, "ABCD");
    // The pool size is checked as well as the shoe's list, so a refused slot must not create a
    // lace that then belongs to nobody. Valid slots are 0 to 3; 4 and -1 lie just outside on
    // either side.
    const size_t pooled = LaceManager::allLaces.size();
    shoe->PutALaceToSlot(4, 0);
    shoe->PutALaceToSlot(-1, 0);
    EXPECT_EQ(shoe->laces.size(), 4u);
    EXPECT_EQ(LaceManager::allLaces.size(), pooled);
}

TEST_F(ShoesMotion, ResetStopsTheShoeAndPoolsItAndItsLaces) {
    Shoes* shoe = s.MakeShoe(4);
    shoe->Appear(0);
    s.Step(8);  // laces drawn, flight under way
    ASSERT_FALSE(shoe->laces.empty());
    // A copy, taken before Reset empties the shoe's own list; it is compared with the pool
    // afterwards, order included.
    std::vector<Lace*> laces = shoe->laces;
    shoe->collider->enabled = true;
    shoe->index = 3;
    // The second call must change nothing: the shoe and each of its laces may stand in their pools
    // just once, or the same object could be handed out twice.
    shoe->Reset();
    shoe->Reset();
    EXPECT_EQ(shoe->index, -1);
    EXPECT_FALSE(shoe->collider->enabled);
    EXPECT_FALSE(shoe->gameObject->ActiveSelf());
    EXPECT_EQ(shoe->gameObject->Parent(), s.sm->shoesParent);
    ExpectNear(shoe->gameObject->Position(), game::kParkingPosition);
    EXPECT_TRUE(shoe->laces.empty());
    EXPECT_EQ(LaceManager::availableLaces, laces);
    EXPECT_EQ(ShoeManager::availableShoes, std::vector<Shoes*>{shoe});
    s.Step(60);  // the stopped flight has no further effect
    ExpectNear(shoe->gameObject->Position(), game::kParkingPosition);
    EXPECT_FALSE(shoe->collider->enabled);
}

// Each refused drop: the shoe flies back to its dock slot and can be picked again; it has left
// dockShoes, and the free-tile count is unchanged (no tile was taken). The landing asks the same
// question as the drop, so a cell the tutorial holds shut refuses it too.
TEST_F(ShoesMotion, RefusedLandingsFlyBackToTheDock) {
    // Every cell but 3 is made unfit, each for its own reason, before any shoe is dropped.
    LevelManager::bitmap[4] = engine::Color{0, 0, 0, 1};  // a map hole
    BoardShoe(2);
    s.lm->PutALockedTileAt(0, 3);
    s.lm->PutATileForSaleAt(1);
    s.lm->DisableTileAt(5);
    const std::pair<int, const char*> cases[] = {
        {-1, "outside the grid"}, {0, "locked tile"}, {1, "tile for sale"},       {2, "occupied"},
        {4, "map hole"},          {5, "held shut"},   {99, "past the last cell"},
    };
    for (const auto& [cell, what] : cases) {
        SCOPED_TRACE(what);
        Shoes* shoe = DockShoe(1);
        // Without this offset the shoe would already be at its slot and the position check could
        // pass with no flight at all.
        shoe->gameObject->SetPosition(Dock(1) + Vec3{0.5f, 1, 2});  // carried away from its slot
        const float tiles = LevelManager::availableTileCount;
        // A copy of the board, so that a shoe booked anywhere by a refused drop shows up in the
        // comparison after the flight.
        const auto board = ShoeManager::activeShoes;
        shoe->Land(cell, false);
        EXPECT_EQ(LevelManager::availableTileCount, tiles);
        EXPECT_TRUE(std::find(ShoeManager::dockShoes.begin(), ShoeManager::dockShoes.end(), shoe) ==
                    ShoeManager::dockShoes.end());
        // Touch is off from the moment of the drop until the shoe is back, for a refused drop as
        // for an accepted one.
        EXPECT_FALSE(game::CharacterManager::canTouch);
        s.Step(FramesOf(s.sm->shoeLandingDuration));
        ExpectNear(shoe->gameObject->Position(), Dock(1));
        EXPECT_TRUE(shoe->collider->enabled);
        EXPECT_TRUE(game::CharacterManager::canTouch);
        EXPECT_EQ(shoe->index, -1);
        EXPECT_EQ(ShoeManager::activeShoes, board);
        // The counter still includes the refused shoe although dockShoes no longer lists it; the
        // two are not the same measure.
        EXPECT_EQ(ShoeManager::shoesInDock, 3);
        EXPECT_EQ(ShoeManager::landedShoeCount, 0);
        // The next case docks its own shoe, so the list must start empty again.
        ShoeManager::dockShoes.clear();
    }
    EXPECT_TRUE(s.haptics().played.empty());
}

TEST_F(ShoesMotion, AcceptedLandingSettlesOnTheCellAndBooksIt) {
    Shoes* shoe = DockShoe(0);
    DockShoe(1);
    DockShoe(2);
    shoe->SetOutline(true);
    // Land splits its bookkeeping in two. The index, landedShoeCount and the removal from
    // dockShoes happen at once; the board entry, the dock and board counters, lastLandingIndex,
    // the haptic and touch wait until the shoe settles.
    shoe->Land(3, false);
    EXPECT_FALSE(shoe->outlines[0]->enabled_);
    EXPECT_EQ(shoe->index, 3);
    EXPECT_FALSE(shoe->collider->enabled);
    EXPECT_FALSE(game::CharacterManager::canTouch);
    EXPECT_EQ(ShoeManager::landedShoeCount, 1);
    EXPECT_EQ(ShoeManager::dockShoes.size(), 2u);

    const int frames = FramesOf(s.sm->shoeLandingDuration);
    float lastDistance = engine::Distance(shoe->gameObject->Position(), Cell(3));
    // Runs to one frame before settling. The distance must shrink in each frame, the first
    // included, so the flight neither stalls nor overshoots.
    for (int f = 1; f < frames; ++f) {
        s.Step();
        const float d = engine::Distance(shoe->gameObject->Position(), Cell(3));
        EXPECT_LT(d, lastDistance);
        lastDistance = d;
        EXPECT_EQ(ShoeManager::activeShoes[3], nullptr);  // not booked before it settles
    }
    s.Step();
    ExpectNear(shoe->gameObject->Position(), Cell(3));
    EXPECT_EQ(ShoeManager::activeShoes[3], shoe);
    EXPECT_TRUE(game::CharacterManager::canTouch);
    EXPECT_EQ(ShoeManager::shoesInDock, 2);
    EXPECT_EQ(ShoeManager::shoesOnBoard, 1);
    EXPECT_EQ(ShoeManager::lastLandingIndex, 3);
    EXPECT_EQ(s.haptics().Count(HapticKind::LightImpact), 1);
    // Six cells on the board and one taken.
    EXPECT_EQ(LevelManager::availableTileCount, 5);
}

TEST_F(ShoesMotion, LandingEvaluatedAtExactlyItsDurationArrivesThenSettlesNextFrame) {
    // The duration is summed in the same float steps as the flight's clock, so the two are equal
    // to the last bit; a product 4 * kDt could round differently and miss the boundary.
    float fourFrames = 0;
    for (int k = 0; k < 4; ++k) fourFrames += kDt;
    s.sm->shoeLandingDuration = fourFrames;
    Shoes* shoe = DockShoe(0);
    shoe->Land(5, false);
    s.Step(4);
    ExpectNear(shoe->gameObject->Position(), Cell(5));  // f = 1: the whole remaining way
    EXPECT_EQ(ShoeManager::activeShoes[5], nullptr);
    s.Step();
    EXPECT_EQ(ShoeManager::activeShoes[5], shoe);
}

TEST_F(ShoesMotion, HapticsOffLandsSilently) {
    game::SceneManager::hapticOff = 1;
    Shoes* shoe = DockShoe(0);
    shoe->Land(3, false);
    s.StepSeconds(0.5f);
    // This shows that the landing did take place, so the empty haptics list below means silence
    // and not a flight still under way.
    EXPECT_EQ(ShoeManager::activeShoes[3], shoe);
    EXPECT_TRUE(s.haptics().played.empty());
}

TEST_F(ShoesMotion, SwapLandsOnAnOccupiedCellAndThePartnerTakesTheOldCell) {
    LevelManager::activatingBoosterIndex = game::Booster::kSwap;
    Shoes* carried = BoardShoe(0, "AB");
    Shoes* partner = BoardShoe(4, "CD");
    // The board entry is cleared while the shoe's own index still says 0; swapIndex0 then tells
    // LandSwap which cell the partner is to take.
    ShoeManager::activeShoes[0] = nullptr;  // lifted off its cell
    LevelManager::swapIndex0 = 0;
    ShoeManager::shoesOnBoard = 1;  // keeps the merge pass out of this test
    const float tiles = LevelManager::availableTileCount;

    // The second argument marks a swap, which lets the shoe land on cell 4 although the partner is
    // booked there; the same drop with false is refused as occupied.
    carried->Land(4, true);
    partner->LandSwap();
    EXPECT_EQ(partner->index, 0);
    EXPECT_EQ(LevelManager::availableTileCount, tiles);  // one down, one up
    // After 18 frames the carried shoe has settled but the partner is still on its way. The dock
    // counter stays at 3 and the board counter at 1, since a swap moves no shoe between dock and
    // board.
    s.Step(18);
    EXPECT_EQ(ShoeManager::activeShoes[4], carried);
    EXPECT_EQ(ShoeManager::shoesInDock, 3);
    EXPECT_EQ(ShoeManager::shoesOnBoard, 1);
    EXPECT_EQ(ShoeManager::activeShoes[0], nullptr);
    // 0.398 s is reached in frame 24; the partner settles one frame later.
    s.Step(6);
    EXPECT_EQ(ShoeManager::activeShoes[0], nullptr);
    s.Step();
    EXPECT_EQ(ShoeManager::activeShoes[0], partner);
    ExpectNear(partner->gameObject->Position(), Cell(0));
    // The partner settles last, so its cell overwrites the 4 left by the carried shoe.
    EXPECT_EQ(ShoeManager::lastLandingIndex, 0);
}

TEST_F(ShoesMotion, SwapGlidesMoveTheShoeButNotItsCell) {
    Shoes* shoe = BoardShoe(1);
    shoe->MoveToSlot(5);
    shoe->MoveToSlot(5);  // the hover repeats the order: both glides end on the same spot
    const int frames = FramesOf(s.sm->swapDuration);
    s.Step(frames / 2);
    const Vec3 half = shoe->gameObject->Position();
    // Being away from both ends shows a real glide, not a jump at the start or at the end.
    EXPECT_GT(engine::Distance(half, Cell(1)), 0.1f);
    EXPECT_GT(engine::Distance(half, Cell(5)), 0.1f);
    s.Step(frames);
    ExpectNear(shoe->gameObject->Position(), Cell(5));
    // A glide is a preview: index and activeShoes keep cell 1, and that is the cell MoveBack
    // returns to.
    EXPECT_EQ(shoe->index, 1);
    EXPECT_EQ(ShoeManager::activeShoes[1], shoe);
    EXPECT_EQ(ShoeManager::activeShoes[5], nullptr);

    shoe->MoveToSlot(3);
    s.Step(3);
    shoe->MoveBack();  // stops the glide under way
    s.Step(frames);
    ExpectNear(shoe->gameObject->Position(), Cell(1));
    // A further full glide's time: had the order to cell 3 only been overlaid and not stopped, it
    // could still pull the shoe away here.
    s.Step(frames);
    ExpectNear(shoe->gameObject->Position(), Cell(1));
}

TEST_F(ShoesMotion, HammeredShoeLeavesTheBoardAtOnce) {
    Shoes* shoe = BoardShoe(2, "AAB");
    Shoes* other = BoardShoe(1, "B");
    // The other shoe stands in the list first, so the check shows that one entry is removed and
    // the rest stay.
    ShoeManager::connectingShoes = {other, shoe};
    ShoeManager::finishedShoes = {shoe};  // as if it waited for a box
    const float tiles = LevelManager::availableTileCount;
    // Saved beforehand because the shoe is parked elsewhere as part of being hammered, while the
    // particle must play where it stood. No frame is stepped here: everything below has to hold on
    // return from the call.
    const Vec3 where = shoe->gameObject->Position();
    shoe->Hammered();
    EXPECT_EQ(ShoeManager::activeShoes[2], nullptr);
    EXPECT_EQ(ShoeManager::connectingShoes, std::vector<Shoes*>{other});
    EXPECT_TRUE(ShoeManager::finishedShoes.empty());
    ExpectNear(s.sm->hammerParticle->gameObject->Position(), where);
    EXPECT_EQ(s.sm->hammerParticle->playCount, 1);
    EXPECT_EQ(s.haptics().Count(HapticKind::LightImpact), 1);
    EXPECT_EQ(s.audio().Count("hammer"), 1);
    EXPECT_FALSE(shoe->gameObject->ActiveSelf());
    EXPECT_EQ(ShoeManager::availableShoes, std::vector<Shoes*>{shoe});
    EXPECT_TRUE(shoe->laces.empty());
    EXPECT_EQ(LevelManager::availableTileCount, tiles + 1);  // its cell is free again
}

TEST_F(ShoesMotion, VanishFreesTheCellAtOnceAndResetsAfterItsAnimation) {
    Shoes* shoe = BoardShoe(3, "");
    shoe->collider->enabled = true;
    ShoeManager::connectingShoes = {shoe};
    const float tiles = LevelManager::availableTileCount;
    const double t0 = s.engine.time;
    shoe->Vanish();
    // The cell, the tile count, the collider and the merge group are released before any frame
    // passes; the animation that follows holds up none of them.
    EXPECT_EQ(LevelManager::availableTileCount, tiles + 1);
    EXPECT_FALSE(shoe->collider->enabled);
    EXPECT_EQ(ShoeManager::activeShoes[3], nullptr);
    EXPECT_TRUE(ShoeManager::connectingShoes.empty());
    double disappeared = -1, reset = -1;
    // The four second cap ends the loop if the reset does not come; reset then stays -1 and the
    // checks below fail instead of the test hanging.
    while (s.engine.time < t0 + 4 && reset < 0) {
        s.Step();
        if (disappeared < 0 && shoe->anim->LastTrigger() == "Disappear") disappeared = s.engine.time - t0;
        if (!shoe->gameObject->ActiveSelf()) reset = s.engine.time - t0;
    }
    EXPECT_NEAR(disappeared, 0.468, kDt);
    // The wait after the Disappear trigger is 3.148 - 0.468 = 2.68 s. Each wait ends on a frame
    // boundary and can run over by up to a frame, hence two frames of tolerance, while the next
    // line rules out an early reset beyond rounding.
    EXPECT_NEAR(reset, 3.148, 2 * kDt);
    EXPECT_GE(reset, 3.148 - 1e-6);
    EXPECT_EQ(ShoeManager::availableShoes, std::vector<Shoes*>{shoe});
}

TEST_F(ShoesMotion, FinishEffectsThenTheQueueWhenNoBoxIsReady) {
    Shoes* shoe = BoardShoe(0, "CCCC");
    shoe->Finished();
    shoe->SetColor();
    EXPECT_EQ(shoe->anim->LastTrigger(), "Finished");
    // The first material takes the shoe's colour, 2 for C, and the second changes to the finished
    // grey.
    EXPECT_EQ(shoe->shoeMeshRenderers[0]->materials,
              (std::vector<engine::Material*>{s.sm->shoesMats[2], s.sm->shoesMatGray_Finished}));
    for (const Lace* l : shoe->laces) EXPECT_EQ(l->meshRenderer->material(), s.lam->laceMats_Finished[2]);
    EXPECT_EQ(s.audio().Count("shoeFinish"), 1);
    EXPECT_EQ(s.haptics().Count(HapticKind::MediumImpact), 1);
    // The sum is checked because either of the two effects may be the one that plays; it must be
    // exactly one.
    EXPECT_EQ(s.sm->finishParticles[0]->playCount + s.sm->finishParticles[1]->playCount, 1);

    // Stops a frame short of the 0.368 s delay, where the queue must still be empty, then steps
    // across it.
    s.StepSeconds(0.368f - kDt);
    EXPECT_TRUE(ShoeManager::finishedShoes.empty());
    s.Step(2);
    EXPECT_EQ(ShoeManager::finishedShoes, std::vector<Shoes*>{shoe});
}

TEST_F(ShoesMotion, FinishedShoeIsNotQueuedOnceTheGoalIsReached) {
    LevelManager::totalGoalFinished = LevelManager::totalGoalCount;
    Shoes* shoe = BoardShoe(0, "AAAA");
    shoe->Finished();
    shoe->SetColor();
    // Well past the 0.368 s after which a finished shoe is queued, so an empty list means it was
    // left out and not that it is still waiting.
    s.StepSeconds(1);
    EXPECT_TRUE(ShoeManager::finishedShoes.empty());
}

TEST_F(ShoesMotion, JumpFollowsTheBoxAndLandsOnItsShoePlace) {
    GameObject* boxObj = s.Obj("shoebox");
    boxObj->localPosition = {2, 0, 4};
    auto* box = boxObj->Add<game::Shoebox>();
    // A child of the box, so its world position and rotation change with the box, and the jump has
    // to read them anew as it goes.
    box->shoesPos = s.Obj("shoesPos", boxObj);
    box->shoesPos->localPosition = {0, 0.1f, 0};
    boxObj->localRotation = engine::Quat::Euler({0, 90, 0});
    Shoes* shoe = BoardShoe(1, "AAAA");
    shoe->border->SetActive(true);
    const Vec3 start = shoe->gameObject->Position();

    shoe->JumpIntoBox(box);
    EXPECT_EQ(ShoeManager::activeShoes[1], nullptr);
    EXPECT_FALSE(shoe->border->ActiveSelf());
    const int frames = FramesOf(s.sm->shoeJumpingDuration);
    s.Step(frames / 2);
    // Lifted above the straight line between the two places.
    const Vec3 mid = shoe->gameObject->Position();
    // The straight line between the ends stays below the higher of them, so the excess is the
    // arc's lift. Half the maximum is asked for because the frame looked at need not be the very
    // top.
    EXPECT_GT(mid.y, std::max(start.y, box->shoesPos->Position().y) + 0.5f * s.sm->shoeJumpingMaxHeight);
    boxObj->localPosition = {3, 0, 4};  // the box moves: the jump follows it
    // The rest of the frames, correct for an odd count too: 25 splits into 12 and 13.
    s.Step(frames - frames / 2);
    ExpectNear(shoe->gameObject->Position(), box->shoesPos->Position());
    ExpectSameRotation(shoe->gameObject->Rotation(), box->shoesPos->Rotation());
    EXPECT_EQ(s.sm->shoeboxParticles[0]->playCount + s.sm->shoeboxParticles[1]->playCount, 1);
    EXPECT_EQ(s.haptics().Count(HapticKind::MediumImpact), 1);
    EXPECT_EQ(shoe->laces.size(), 4u);  // the box resets the shoe later
}

}  // namespace
}  // namespace shoes_test

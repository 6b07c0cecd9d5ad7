// Shoeboxes: the colour a box asks for when it opens, packing finished shoes into it, the goal
// count and the level won by the last box.
#include <string>

#include "engine/Components.h"
#include "tests/game/play/PlayFixture.h"

namespace game::testing {
namespace {

class Shoeboxes : public PlayFixture {
protected:
    // A shoe on `cell` that has just been completed by a landing next to it (colour `col`).
    Shoes* FinishOneShoe(int col) {
        Shoes* shoe = Place(5, {col, col, col});
        Place(6, {col, 2});
        LandAt(5);
        EXPECT_TRUE(shoe->finished);
        return shoe;
    }
    // A finished, coloured shoe waiting in the queue.
    Shoes* QueueFinishedShoe(int cell, int col) {
        Shoes* shoe = Place(cell, {col, col, col, col});
        shoe->Finished();
        shoe->colorID = col;
        ShoeManager::finishedShoes.push_back(shoe);
        return shoe;
    }
    bool RunUntil(const std::function<bool()>& pred, float seconds = 3.0f) { return driver->RunUntil(pred, seconds); }
};

TEST_F(Shoeboxes, Level1FirstBoxAsksForColourTwoThenZero) {
    StartLevel(1);
    EXPECT_EQ(Box(0).colorID, 2);
    EXPECT_EQ(Box(1).colorID, 0);
}

TEST_F(Shoeboxes, AReopeningBoxNeverTakesItsOwnOrTheOtherBoxsColour) {
    StartLevel(3);
    LevelManager::rainbowEveryColor = 1e9f;
    const auto& pool = ShoeManager::availableColorIDs_ForShoeboxes;
    ASSERT_GE(pool.size(), 3u);
    for (int i = 0; i < 40; ++i) {
        const int before = Box(0).colorID;
        Box(0).Appear();
        EXPECT_NE(Box(0).colorID, before);
        EXPECT_NE(Box(0).colorID, Box(1).colorID);
        EXPECT_NE(std::find(pool.begin(), pool.end(), Box(0).colorID), pool.end());
    }
}

// The pool holds no colour free of every box: the redraw must still end, on a pool colour.
TEST_F(Shoeboxes, ColourRedrawEndsWhenEveryPoolColourIsTaken) {
    StartLevel(3);
    LevelManager::rainbowEveryColor = 1e9f;
    ShoeManager::availableColorIDs_ForShoeboxes = {0, 1};
    Box(0).SetColor(0);
    Box(1).SetColor(1);
    Box(0).Appear();
    EXPECT_TRUE(Box(0).colorID == 0 || Box(0).colorID == 1) << Box(0).colorID;
}

// Draws reach the first hundred pool entries only; the one free colour sits beyond them, so
// every redraw finds a taken colour and the choice falls back to the first free one.
TEST_F(Shoeboxes, ColourRedrawFallsBackToTheFirstFreePoolColour) {
    StartLevel(3);
    LevelManager::rainbowEveryColor = 1e9f;
    std::vector<int> pool(100, 0);
    pool.push_back(3);
    ShoeManager::availableColorIDs_ForShoeboxes = pool;
    Box(0).SetColor(0);
    Box(1).SetColor(1);
    Box(0).Appear();
    EXPECT_EQ(Box(0).colorID, 3);
}

TEST_F(Shoeboxes, RainbowBoxComesAfterItsCountdownAndOnlyOneAtATime) {
    StartLevel(3);
    LevelManager::rainbowEveryColor = 2;
    LevelManager::rainbowCountDown = 2;
    Box(0).Appear();
    EXPECT_EQ(Box(0).colorID, kRainbowColorID);
    EXPECT_EQ(LevelManager::rainbowCountDown, 0);
    EXPECT_EQ(Box(0).shoeboxMeshRenderers[0]->material(), SM().shoeboxMats.back());

    LevelManager::rainbowCountDown = 5;
    Box(1).Appear();
    EXPECT_NE(Box(1).colorID, kRainbowColorID);
    EXPECT_EQ(LevelManager::rainbowCountDown, 6);
}

TEST_F(Shoeboxes, FinishedShoeIsPackedIntoABoxOfItsColourAndTheBoxReopens) {
    StartLevel(2);
    ClearBoard();
    Box(0).SetColor(0);
    Box(1).SetColor(5);
    const engine::Vec3 home = Box(0).gameObject->Position();
    const int goalBefore = LevelManager::totalGoalFinished;
    Shoes* shoe = FinishOneShoe(0);
    const engine::Vec3 shoeAt = shoe->gameObject->Position();

    ASSERT_TRUE(RunUntil([&] { return !Box(0).ready; }));
    EXPECT_EQ(LevelManager::totalGoalFinished, goalBefore + 1);
    EXPECT_EQ(LevelManager::lastCollectShoeBoxIndex, Box(0).index);
    EXPECT_EQ(ShoeManager::activeShoes[5], nullptr);
    EXPECT_EQ(Box(0).gameObject->Position(), shoeAt);
    EXPECT_EQ(Box(0).anim->LastTrigger(), "Pack") << "the look draws the trip to the shoe from it";
    EXPECT_TRUE(Box(1).ready);

    ASSERT_TRUE(RunUntil([&] { return !shoe->gameObject->ActiveSelf(); }));
    ASSERT_TRUE(RunUntil([&] { return Box(0).colorID != 0; }));
    EXPECT_NE(Box(0).colorID, 5);
    EXPECT_EQ(Managers::levelManager->progressText->text,
              std::to_string(goalBefore + 1) + "/" + std::to_string(LevelManager::totalGoalCount));
    EXPECT_EQ(Box(0).gameObject->Position(), home);
    const auto& h = Box(0).anim->history;
    ASSERT_GE(h.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(h.end() - 4, h.end()),
              (std::vector<std::string>{"Pack", "Close", "Vanish", "Open"}));
    EXPECT_TRUE(RunUntil([&] { return Box(0).ready; }, 1.0f));
}

TEST_F(Shoeboxes, RainbowBoxTakesAShoeOfAnyColour) {
    StartLevel(2);
    ClearBoard();
    Box(0).SetColor(4);
    Box(1).SetColor(kRainbowColorID);
    FinishOneShoe(1);
    ASSERT_TRUE(RunUntil([&] { return !Box(1).ready; }));
    EXPECT_TRUE(Box(0).ready);
    EXPECT_EQ(LevelManager::lastCollectShoeBoxIndex, Box(1).index);
}

// The box search of a finished shoe: a ready box of its colour before a ready rainbow box, each
// looked for from the box that packed last, wrapping round; with no ready box that fits it waits.
TEST_F(Shoeboxes, TheBoxSearchTakesItsColourFirstFromTheBoxThatPackedLast) {
    struct Case {
        const char* what;
        int colors[2];
        bool ready[2];
        int lastPacked;  // position of the box that packed last
        int packs;       // position of the box that takes the shoe, -1: it waits
    };
    constexpr int R = kRainbowColorID;
    const Case cases[] = {
        {"its colour after a rainbow box", {R, 3}, {true, true}, 0, 1},
        {"its colour before a rainbow box", {3, R}, {true, true}, 1, 0},
        {"two boxes of its colour: from the last packer", {3, 3}, {true, true}, 1, 1},
        {"two boxes of its colour: from the first", {3, 3}, {true, true}, 0, 0},
        {"two rainbow boxes: from the last packer", {R, R}, {true, true}, 1, 1},
        {"its colour but not ready: the rainbow box", {3, R}, {false, true}, 0, 1},
        {"no box fits", {4, 5}, {true, true}, 0, -1},
        {"nothing ready", {3, R}, {false, false}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel(2);
        ClearBoard();
        ASSERT_EQ(SM().shoeboxes.size(), 2u);
        for (int b = 0; b < 2; ++b) {
            ASSERT_EQ(Box(b).index, b) << "a box's number is its place in the list";
            Box(b).SetColor(c.colors[b]);
            Box(b).ready = c.ready[b];
        }
        LevelManager::lastCollectShoeBoxIndex = c.lastPacked;
        Shoes* shoe = Place(5, {3, 3, 3, 3});
        shoe->Finished();
        shoe->colorID = 3;
        EXPECT_EQ(SM().FindBoxFor(shoe), c.packs != -1);
        for (int b = 0; b < 2; ++b) EXPECT_EQ(Box(b).ready, c.ready[b] && b != c.packs) << "box " << b;
        if (c.packs != -1) {
            EXPECT_EQ(LevelManager::lastCollectShoeBoxIndex, c.packs);
        }
    }
}

TEST_F(Shoeboxes, QueuedShoesArePackedInQueueOrderAndTheRecheckServesTheRest) {
    StartLevel(2);
    ClearBoard();
    KeepBoxesAway();
    driver->StepSeconds(2.0f);  // past the box re-check's start
    QueueFinishedShoe(0, 1);
    Shoes* second = QueueFinishedShoe(15, 1);
    driver->Step();
    ASSERT_EQ(ShoeManager::finishedShoes.size(), 2u) << "no box of colour 1 is open yet";

    Box(0).SetColor(1);
    Box(0).FindShoesToPack();
    EXPECT_EQ(ShoeManager::activeShoes[0], nullptr) << "the earlier-queued shoe goes first";
    EXPECT_EQ(ShoeManager::finishedShoes, std::vector<Shoes*>{second});
    EXPECT_FALSE(Box(0).ready);

    Box(1).SetColor(1);
    driver->Step();
    EXPECT_TRUE(ShoeManager::finishedShoes.empty());
    EXPECT_FALSE(Box(1).ready);
    EXPECT_EQ(ShoeManager::activeShoes[15], nullptr);
}

// A finished shoe waiting for its box can still be smashed; it is then back in the pool and
// must not be packed from a cell it no longer stands on.
TEST_F(Shoeboxes, AQueuedShoeThatWasHammeredIsNotPacked) {
    StartLevel(2);
    ClearBoard();
    KeepBoxesAway();
    Shoes* shoe = QueueFinishedShoe(0, 1);
    shoe->Hammered();
    const int goal = LevelManager::totalGoalFinished;
    Box(0).SetColor(1);
    Box(0).FindShoesToPack();
    EXPECT_TRUE(Box(0).ready);
    EXPECT_EQ(LevelManager::totalGoalFinished, goal);
}

TEST_F(Shoeboxes, TheLastGoalStepWinsTheLevelAndTheBoxStaysClosed) {
    StartLevel(2);
    ClearBoard();
    Box(0).SetColor(0);
    Box(1).SetColor(5);
    LevelManager::totalGoalCount = LevelManager::totalGoalFinished + 1;
    const std::string full =
        std::to_string(LevelManager::totalGoalCount) + "/" + std::to_string(LevelManager::totalGoalCount);
    FinishOneShoe(0);
    ASSERT_TRUE(RunUntil([&] { return !Box(0).ready; }));
    const int appearances = Shoebox::spawnIndex;

    ASSERT_TRUE(RunUntil([&] { return Managers::levelManager->progressText->text == full; }));
    const double shown = driver->Engine().time;
    ASSERT_TRUE(RunUntil([] { return LevelManager::finished; }));
    EXPECT_NEAR(driver->Engine().time - shown, 0.218, 2.5 * driver->Dt());

    driver->StepSeconds(1.5f);
    EXPECT_FALSE(Box(0).ready);
    EXPECT_EQ(Shoebox::spawnIndex, appearances);
}

// At a level start every box reopens; a packing still running from the level just left must
// not reopen the box a second time in the new level.
TEST_F(Shoeboxes, AppearingSupersedesAPackingStillRunning) {
    StartLevel(2);
    ClearBoard();
    Shoes* shoe = QueueFinishedShoe(0, 1);
    ShoeManager::finishedShoes.clear();
    Box(0).PackShoes(shoe);
    const int appearances = Shoebox::spawnIndex;
    Box(0).Appear();
    driver->StepSeconds(2.5f);
    EXPECT_EQ(Shoebox::spawnIndex, appearances + 1);
    EXPECT_TRUE(Box(0).ready);
}

TEST_F(Shoeboxes, ParticleEffectsAreTakenInTurn) {
    StartLevel(2);
    const auto& effects = SM().shoeboxParticles;
    ASSERT_EQ(effects.size(), 3u);
    ShoeManager::shoeBoxParticleIndex = 0;
    std::vector<int> before;
    for (auto* e : effects) before.push_back(e->playCount);
    for (int i = 0; i < 4; ++i) SM().PlayShoeBoxParticle({static_cast<float>(i), 0, 0});
    EXPECT_EQ(effects[0]->playCount - before[0], 2);
    EXPECT_EQ(effects[1]->playCount - before[1], 1);
    EXPECT_EQ(effects[2]->playCount - before[2], 1);
    EXPECT_EQ(effects[0]->gameObject->Position(), (engine::Vec3{3, 0, 0}));
    EXPECT_EQ(ShoeManager::shoeBoxParticleIndex, 1);
}

}  // namespace
}  // namespace game::testing

// The shoe pool, the shoes the level map places at the start, and dealing the dock.
#include <set>

#include "tests/game/play/PlayFixture.h"

namespace game::testing {
namespace {

// Checks how shoes move between the pool, the board and the dock, by starting real levels and
// reading the static lists of ShoeManager. The parameterised PreSpawn cases cover the board at the
// start of a level. The Dealing tests then follow the dock, from its first deal through a refill
// by hand to the refill set off by a third landing, and end with direct calls that take shoes from
// the pool and empty it.
class Dealing : public PlayFixture {};

struct PreSpawnCase {
    int level;
    std::set<int> cells;  // where the level map's red pixels are
};

class PreSpawn : public PlayFixture, public ::testing::WithParamInterface<PreSpawnCase> {};

// The comparison inside the loop works both ways: a listed cell without a shoe fails, and so does
// a shoe on a cell that is not listed.
TEST_P(PreSpawn, AShoeStandsOnEveryRedPixelAndNowhereElse) {
    const PreSpawnCase& c = GetParam();
    StartLevel(c.level);
    EXPECT_EQ(ShoeManager::shoesOnBoard, static_cast<int>(c.cells.size()));
    for (int i = 0; i < static_cast<int>(ShoeManager::activeShoes.size()); ++i) {
        const Shoes* shoe = ShoeManager::activeShoes[static_cast<size_t>(i)];
        EXPECT_EQ(shoe != nullptr, c.cells.count(i) == 1) << "cell " << i;
        if (shoe) {
            EXPECT_EQ(shoe->index, i);
            EXPECT_FALSE(shoe->laces.empty()) << "a pre-placed shoe draws its laces";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PreSpawn,
                         ::testing::Values(PreSpawnCase{2, {}}, PreSpawnCase{3, {12}}, PreSpawnCase{5, {16, 18}}),
                         [](const ::testing::TestParamInfo<PreSpawnCase>& i) {
                             // The level alone makes the test name, and gtest needs unique names,
                             // so a second case for the same level would need a different suffix.
                             return "Level" + std::to_string(i.param.level);
                         });

TEST_F(Dealing, TheFirstDockWaitsForBothBoxes) {
    Start({{"CurrentLevel", 3}});
    ASSERT_TRUE(driver->RunUntil([] { return CharacterManager::isAlive; }, 2.0f));
    Box(1).StopAllSequences();  // this box never finishes opening by itself
    driver->StepSeconds(2.0f);
    EXPECT_TRUE(ShoeManager::dockShoes.empty());
    // Setting the flag by hand is the only change after two idle seconds, so the deal that follows
    // within two frames can be put down to the second box.
    Box(1).ready = true;
    driver->Step(2);
    EXPECT_EQ(ShoeManager::dockShoes.size(), 3u);
    EXPECT_EQ(ShoeManager::shoesInDock, 3);
}

TEST_F(Dealing, RefillingTheDockReplacesEveryDockShoe) {
    StartLevel(3);
    // A copy, since SpawnShoes puts other shoes in the static list and the old ones are still
    // checked below.
    const std::vector<Shoes*> before = ShoeManager::dockShoes;
    SM().SpawnShoes();
    ASSERT_EQ(ShoeManager::dockShoes.size(), 3u);
    EXPECT_EQ(ShoeManager::shoesInDock, 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ShoeManager::dockShoes[static_cast<size_t>(k)]->dockIndex, k);
    // The thrown-back shoes are seen leaving, out of the pool meanwhile: the new dock is three
    // other shoes. Once gone they are back in the pool, hidden.
    const auto& pool = ShoeManager::availableShoes;
    for (Shoes* old : before) {
        EXPECT_TRUE(old->leaving);
        EXPECT_TRUE(old->gameObject->ActiveSelf());
        EXPECT_EQ(std::find(pool.begin(), pool.end(), old), pool.end());
        EXPECT_EQ(std::find(ShoeManager::dockShoes.begin(), ShoeManager::dockShoes.end(), old),
                  ShoeManager::dockShoes.end());
        EXPECT_EQ(old->anim->LastTrigger(), "Leave");
    }
    driver->StepSeconds(0.4f);
    for (Shoes* old : before) {
        EXPECT_FALSE(old->leaving);
        EXPECT_FALSE(old->gameObject->ActiveSelf());
        EXPECT_NE(std::find(pool.begin(), pool.end(), old), pool.end());
    }
    // Laces may come later than the shoes themselves, so they are polled for up to a second.
    EXPECT_TRUE(driver->RunUntil(
        [] {
            for (const Shoes* s : ShoeManager::dockShoes)
                if (s->laces.empty()) return false;
            return true;
        },
        1.0f));
}

TEST_F(Dealing, TheThirdLandingRefillsTheDockInTheFrameOfItsMerge) {
    StartLevel(3);
    const std::vector<Shoes*> first = ShoeManager::dockShoes;
    const int cells[3] = {0, 4, 20};
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(driver->DragDockToCell(k, cells[k]));
        ASSERT_TRUE(driver->RunUntil(
            [&] { return ShoeManager::activeShoes[static_cast<size_t>(cells[k])] == first[static_cast<size_t>(k)]; },
            1.0f));
        // The count falls to 2 and then 1; the third landing is left out because it brings the
        // count straight back to 3.
        if (k < 2) {
            EXPECT_EQ(ShoeManager::shoesInDock, 2 - k);
        }
    }
    // No frame is stepped between seeing the third landing and these checks, so a refill even one
    // frame late would fail.
    EXPECT_EQ(ShoeManager::lastLandingIndex, 20);
    EXPECT_EQ(ShoeManager::shoesInDock, 3);
    // The three dropped shoes and the one that level 3 places on cell 12.
    EXPECT_EQ(ShoeManager::shoesOnBoard, 4);
    ASSERT_EQ(ShoeManager::dockShoes.size(), 3u);
    for (const Shoes* s : ShoeManager::dockShoes)
        EXPECT_EQ(std::find(first.begin(), first.end(), s), first.end()) << "a landed shoe was dealt again";
}

TEST_F(Dealing, TakingAShoeReusesThePoolFrontOrMakesANewOne) {
    StartLevel(3);
    ShoeManager::availableShoes.clear();
    const size_t made = ShoeManager::allShoes.size();
    Shoes* fresh = SM().TakeShoe();
    EXPECT_EQ(ShoeManager::allShoes.size(), made + 1);
    EXPECT_EQ(ShoeManager::allShoes.back(), fresh);
    EXPECT_EQ(ShoeManager::currentShoes, fresh);

    // The pool is still empty here, so this shoe is newly made too, which accounts for the two
    // extra shoes counted at the end.
    Shoes* other = SM().TakeShoe();
    fresh->Reset();
    other->Reset();
    // Assigning the whole list fixes its order, so that taking from the front can be told from
    // taking from the back.
    ShoeManager::availableShoes = {fresh, other};
    EXPECT_EQ(SM().TakeShoe(), fresh);
    EXPECT_EQ(ShoeManager::availableShoes, std::vector<Shoes*>{other});
    EXPECT_EQ(ShoeManager::allShoes.size(), made + 2);
}

TEST_F(Dealing, PreparingWithDestroyEmptiesThePool) {
    StartLevel(3);
    // The copy outlives the clearing of allShoes; the last loop still reads each shoe and its
    // gameObject after they have been destroyed.
    const std::vector<Shoes*> all = ShoeManager::allShoes;
    ASSERT_FALSE(all.empty());
    SM().PrepareShoes(false);
    for (const Shoes* s : all) EXPECT_FALSE(s->gameObject->ActiveSelf());
    EXPECT_EQ(ShoeManager::availableShoes.size(), all.size());

    SM().PrepareShoes(true);
    EXPECT_TRUE(ShoeManager::allShoes.empty());
    EXPECT_TRUE(ShoeManager::availableShoes.empty());
    for (const Shoes* s : all) EXPECT_TRUE(s->gameObject->Destroyed());
}

}  // namespace
}  // namespace game::testing

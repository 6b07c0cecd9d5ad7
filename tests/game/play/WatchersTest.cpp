// The out-of-space check on level 4: a 5 x 5 board whose top corners (20, 24) are map holes and
// whose bottom corners (0, 4) are tiles for sale, so 21 shoes fill it.
#include <set>

#include "tests/game/play/PlayFixture.h"

namespace game::testing {
namespace {

class OutOfSpace : public PlayFixture {
protected:
    void SetUp() override {
        StartLevel(4);
        ClearBoard();
        KeepBoxesAway();
    }
    // Puts a shoe without laces on every free plain cell except those in `leave`.
    void Fill(const std::set<int>& leave = {}) {
        for (int i = 0; i < static_cast<int>(ShoeManager::activeShoes.size()); ++i) {
            if (!ViewCell(i).TakesShoe() || leave.count(i)) continue;
            Place(i, {});
        }
    }
    void PastTheFirstSeconds() { driver->StepSeconds(4.0f); }
    bool Alive() const { return CharacterManager::isAlive; }
};

TEST_F(OutOfSpace, FullBoardIsLostAfterTheGracePeriod) {
    PastTheFirstSeconds();
    Fill();
    ASSERT_TRUE(SM().IsBoardFull());
    const double filled = driver->Engine().time;
    ASSERT_TRUE(driver->RunUntil([this] { return !Alive(); }, 2.0f));
    const double took = driver->Engine().time - filled;
    EXPECT_GE(took, 0.468);
    EXPECT_LE(took, 0.468 + 3 * driver->Dt());
}

TEST_F(OutOfSpace, AFreePlainTileIsNeverLost) {
    PastTheFirstSeconds();
    Fill({12});
    EXPECT_FALSE(SM().IsBoardFull());
    driver->StepSeconds(2.0f);
    EXPECT_TRUE(Alive());
}

TEST_F(OutOfSpace, NoLossWhileABoxIsBusy) {
    PastTheFirstSeconds();
    Fill();
    Box(1).ready = false;
    driver->StepSeconds(1.5f);
    EXPECT_TRUE(Alive());
    Box(1).ready = true;
    EXPECT_TRUE(driver->RunUntil([this] { return !Alive(); }, 0.6f));
}

TEST_F(OutOfSpace, ACellFreedDuringTheGraceCancelsTheLoss) {
    PastTheFirstSeconds();
    Fill();
    driver->Step(5);
    ASSERT_TRUE(Alive());
    ShoeManager::activeShoes[12]->Hammered();
    driver->StepSeconds(1.5f);
    EXPECT_TRUE(Alive());
}

TEST_F(OutOfSpace, NoLossDuringTheFirstSecondsOfALevel) {
    Fill();
    driver->StepSeconds(3.0f);
    EXPECT_TRUE(Alive());
    EXPECT_TRUE(driver->RunUntil([this] { return !Alive(); }, 3.0f));
}

TEST_F(OutOfSpace, ReachingTheGoalEndsTheCheck) {
    LevelManager::totalGoalFinished = LevelManager::totalGoalCount;
    PastTheFirstSeconds();
    Fill();
    driver->StepSeconds(2.0f);
    EXPECT_TRUE(Alive());
}

// A shoe smashed while the laces it receives fly must not leave the count of flying laces
// up, or the check would wait for calm for the rest of the level.
TEST_F(OutOfSpace, HammeringAShoeWhoseLacesFlyDoesNotFreezeTheCheck) {
    PastTheFirstSeconds();
    Place(1, {0, 2});
    Shoes* gatherer = Place(6, {0, 0, 1, 1});
    Place(7, {1, 0});
    Fill();
    LandAt(6);
    ASSERT_GT(LaceManager::movingLaceCount, 0);
    gatherer->Hammered();
    Place(6, {});
    ASSERT_TRUE(SM().IsBoardFull());
    EXPECT_TRUE(driver->RunUntil([this] { return !Alive(); }, 2.0f));
}

// A check caught in its settle wait when the level restarts (a box still busy) must not live on
// into the new level, where it would skip the new level's opening seconds.
TEST_F(OutOfSpace, ARestartLeavesNoCheckOfTheOldLevelRunning) {
    PastTheFirstSeconds();
    Box(1).ready = false;
    driver->Step(3);
    Managers::levelManager->Restart();
    ASSERT_TRUE(driver->RunUntil([] { return !CharacterManager::isAlive; }, 1.0f));
    ASSERT_TRUE(driver->RunUntil([] { return CharacterManager::isAlive; }, 2.0f));
    WaitForDock();
    ClearBoard();
    Fill();
    driver->StepSeconds(3.0f);
    EXPECT_TRUE(Alive());
}

}  // namespace
}  // namespace game::testing

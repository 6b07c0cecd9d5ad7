// Creation, the per-level Init, the goal string, the colour milestones, progress and coins.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/GameCommon.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"
#include "tests/game/board/BoardScene.h"

namespace {

using namespace board_test;
using game::LevelManager;
using game::ShoeManager;

// Checks the numbers behind a level: saved values, the goal, how many colours are in play, and the
// wallet. SetUp makes only the two shoe templates and leaves s.Create() to each test, because
// creation reads the preferences and prices, which a test may want to fill first. StartLevel then
// stores a level and runs Init, which works out the goal and colours from the tables set on the
// manager. Calling UpdateProgress counts one finished box, so no shoes have to be played.
class LevelManagerProgress : public testing::Test {
protected:
    BoardScene s;
    game::Shoes* four = nullptr;
    game::Shoes* six = nullptr;
    void SetUp() override {
        four = s.Obj("shoe4")->Add<game::Shoes>();
        six = s.Obj("shoe6")->Add<game::Shoes>();
        s.sm->shoeTemplate4 = four;
        s.sm->shoeTemplate6 = six;
    }
    // Starts a level the way the level cycle does; only the goal's first step runs here.
    void StartLevel(int level) {
        // The level goes in through the preferences because Init reads it from there.
        s.prefs().SetInt("CurrentLevel", level);
        s.lm->Init();
    }
    // Returns the live list, so each call shows the pool as it is at that moment.
    const std::vector<int>& Pool() const { return ShoeManager::availableColorIDs_ForShoeboxes; }
};

TEST_F(LevelManagerProgress, FirstRunStartsAtLevelOneWithNothing) {
    s.Create();
    EXPECT_EQ(LevelManager::currentLevel, 1);
    // Creation also writes the level back, so a first run leaves a stored 1.
    EXPECT_EQ(s.prefs().GetInt("CurrentLevel"), 1);
    EXPECT_EQ(LevelManager::attempt, 0);
    EXPECT_EQ(LevelManager::coin, 0);
    EXPECT_EQ(s.lm->coinText->text, "0");
    EXPECT_EQ(LevelManager::boosterCounts, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(LevelManager::activatingBoosterIndex, game::Booster::kNone);

    // Creation only reads the attempt count; it is Init that adds one and stores it.
    s.lm->Init();
    EXPECT_EQ(LevelManager::attempt, 1);
    EXPECT_EQ(s.prefs().GetInt("Attempt"), 1);
    EXPECT_EQ(s.lm->levelText->text, "LEVEL 1");
    EXPECT_FALSE(LevelManager::finished);
}

TEST_F(LevelManagerProgress, CreationReadsTheSavedGame) {
    s.prefs().SetInt("CurrentLevel", 7);
    s.prefs().SetInt("Attempt", 3);
    s.prefs().SetInt("Coin", 12345);
    s.prefs().SetInt("BoosterCount1", 2);
    s.lm->coinPerLevel = 40;
    s.lm->tileForSalePrice = 75;
    s.Create();
    EXPECT_EQ(LevelManager::currentLevel, 7);
    EXPECT_EQ(LevelManager::attempt, 3);
    // 12345 / 1000 = 12.345, shown with one decimal.
    EXPECT_EQ(s.lm->coinText->text, "12.3k");
    EXPECT_EQ(s.lm->finishModuleCoinText->text, "40");
    EXPECT_EQ(s.lm->tileForSaleTemplate->Child(0)->Get<engine::Text>()->text, "75");
    EXPECT_EQ(LevelManager::boosterCounts, (std::vector<int>{0, 2, 0, 0}));
    EXPECT_EQ(s.lm->boosterCountTexts[1]->text, "2");
    EXPECT_EQ(s.lm->boosterPriceTexts[0]->text, std::to_string(s.lm->boosterPrices[0]));
}

TEST_F(LevelManagerProgress, DamagedStoredLevelIsTakenAsLevelOne) {
    s.lm->maps = {Filled(3, 3, kWhite), Filled(2, 2, kWhite)};
    s.prefs().SetInt("CurrentLevel", -4);
    s.Create();
    EXPECT_EQ(LevelManager::currentLevel, 1);
    // Stored a second time so that Init meets the damaged value itself, whatever creation did with
    // the first one.
    s.prefs().SetInt("CurrentLevel", -4);
    s.lm->Init();
    EXPECT_EQ(LevelManager::currentLevel, 1);
    // Taken as it is, -4 would give (-4 - 1) % 2 = -1 in C++, an index before the first image.
    EXPECT_EQ(LevelManager::width, 3);  // the first image, not one before it
}

TEST_F(LevelManagerProgress, GoalStrings) {
    // The parts are the count, a difficulty word in any letter case, and an optional third part.
    // Any third part, "x" as well as "6", selects the six-slot template. An unknown word gets the
    // same 8 as hard, and a third part lowers hard from 8 to 7 but leaves easy and mid at 4 and 6.
    const struct {
        const char* goal;
        int count;
        float rainbow;
        bool sixSlots;
    } cases[] = {
        {"12_Easy", 12, 4, false}, {"20_hard_x", 20, 7, true},  {"15_mid_6", 15, 6, true},  {"9_hard", 9, 8, false},
        {"5_MID", 5, 6, false},    {"3_whatever", 3, 8, false}, {"30_easy_6", 30, 4, true},
    };
    s.Create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goal);
        // With a single goal string, level 4 picks it: (4 - 1) % 1 = 0.
        s.lm->goals = {c.goal};
        StartLevel(4);
        EXPECT_EQ(LevelManager::totalGoalCount, c.count);
        EXPECT_EQ(LevelManager::totalGoalFinished, 0);
        EXPECT_EQ(s.lm->progressText->text, "0/" + std::to_string(c.count));
        EXPECT_EQ(LevelManager::rainbowEveryColor, c.rainbow);
        EXPECT_EQ(ShoeManager::shoesTemplate, c.sixSlots ? six : four);
        // Progress is the bar's x scale, 0 with nothing finished; y and z keep their size.
        EXPECT_EQ(s.lm->progressBarTransform->localScale, (engine::Vec3{0, 1, 1}));
    }
}

TEST_F(LevelManagerProgress, GoalStringsCycleWithTheLevel) {
    s.Create();
    s.lm->goals.clear();
    for (int k = 1; k <= 30; ++k) s.lm->goals.push_back(std::to_string(k) + "_easy");
    // (31 - 1) % 30 = 0 is the first string again, while level 30 still reads the last one, index
    // 29.
    StartLevel(31);
    EXPECT_EQ(LevelManager::totalGoalCount, 1);
    StartLevel(30);
    EXPECT_EQ(LevelManager::totalGoalCount, 30);
}

TEST_F(LevelManagerProgress, ColourCountsAtTheStart) {
    s.Create();
    // Half of the goal is the span over which colours are added. The step is that half, rounded,
    // divided by the colour limit minus 3, also where the level starts with 4: for "16_easy"
    // round(8) div (6 - 3) = 2. A result of 0 becomes 1.
    s.sm->maxColorAtMilestone = 0.5f;
    const struct {
        int level;
        std::vector<int> maxColorCounts;
        const char* goal;
        int maxColors, startColors, perColor;
    } cases[] = {
        {1, {6}, "24_easy", 6, 3, game::kRainbowColorID},  // level 1 never widens
        {2, {6, 6}, "24_easy", 6, 3, 4},                   // 12 boxes for 3 more colours
        {2, {6, 3}, "24_easy", 3, 3, 1},                   // no colour to add: no division by zero
        {3, {6, 6, 6}, "3_easy", 6, 4, 1},                 // round(1.5) = 2 -> 2 div 3 = 0 -> 1
        {5, {6, 6, 6, 6, 6}, "16_easy", 6, 4, 2},
        {4, {6, 6, 6, 5}, "25_easy", 5, 4, 6},  // round(12.5) is 12 (half to even)
        {9, {6}, "10_easy", 8, 4, 1},           // past the table: the limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " goal " << c.goal);
        s.lm->maxColorCounts = c.maxColorCounts;
        // Used only past the end of the table: level 9 with one entry takes this 8 and not the
        // entry's 6.
        s.lm->maxColorCountLimit = 8;
        s.lm->goals = {c.goal};
        StartLevel(c.level);
        EXPECT_EQ(s.sm->maxColorCount, c.maxColors);
        EXPECT_EQ(s.sm->currentMaxColorCount, c.startColors);
        std::vector<int> ids;
        // The starting pool is the ids from 0 upwards in order, so 4 colours give 0, 1, 2, 3.
        for (int id = 0; id < c.startColors; ++id) ids.push_back(id);
        EXPECT_EQ(Pool(), ids);
        EXPECT_EQ(ShoeManager::scoreToIncreaseColor, c.perColor);
    }
}

TEST_F(LevelManagerProgress, ColoursWidenAtTheMilestones) {
    s.Create();
    s.sm->maxColorAtMilestone = 0.5f;
    s.lm->maxColorCounts = {6, 6};
    s.lm->goals = {"24_easy"};
    StartLevel(2);
    std::vector<int> counts;
    for (int box = 1; box <= 13; ++box) {
        s.lm->UpdateProgress();
        counts.push_back(s.sm->currentMaxColorCount);
    }
    // The count is 3 + boxes div 4: box 4 gives 4, box 8 gives 5, and box 12, half of the goal of
    // 24, gives the limit of 6.
    EXPECT_EQ(counts, (std::vector<int>{3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6}));
    EXPECT_EQ(Pool(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(LevelManager::totalGoalFinished, 13);
}

TEST_F(LevelManagerProgress, ShrinkingCountKeepsThePoolAndListsAColourAgain) {
    s.Create();
    s.sm->maxColorAtMilestone = 0.5f;
    s.lm->maxColorCounts = {6, 6, 6, 6, 6};
    s.lm->goals = {"16_easy"};
    StartLevel(5);
    // Has to follow StartLevel, because Init computes this value anew and would leave 2 here.
    ShoeManager::scoreToIncreaseColor = 4;  // one more colour every 4 boxes
    ASSERT_EQ(s.sm->currentMaxColorCount, 4);

    s.lm->UpdateProgress();
    // Progress counts from 3 colours, not from the 4 this level starts with: 3 + 1 div 4 = 3. The
    // pool is not cut down with it.
    EXPECT_EQ(s.sm->currentMaxColorCount, 3);
    EXPECT_EQ(Pool(), (std::vector<int>{0, 1, 2, 3}));
    s.lm->UpdateProgress();
    s.lm->UpdateProgress();
    s.lm->UpdateProgress();
    EXPECT_EQ(s.sm->currentMaxColorCount, 4);
    // Box 4 brings the count back up to 4 (3 + 4 div 4), and the rise appends id 3 although it is
    // still listed. The pool's length is therefore not the colour count: 5 entries for 4 colours.
    EXPECT_EQ(Pool(), (std::vector<int>{0, 1, 2, 3, 3}));
}

TEST_F(LevelManagerProgress, LastGoalClosesTheInputGate) {
    s.Create();
    s.lm->goals = {"2_easy"};
    StartLevel(3);
    // Opened by hand, so the check after the first of two boxes shows that only the last one
    // closes the gate.
    game::CharacterManager::canTouch = true;
    s.lm->UpdateProgress();
    EXPECT_TRUE(game::CharacterManager::canTouch);
    s.lm->UpdateProgress();
    EXPECT_FALSE(game::CharacterManager::canTouch);
}

TEST_F(LevelManagerProgress, AddCoinStoresAndShows) {
    s.Create();
    s.lm->AddCoin(10000);
    s.lm->AddCoin(150);
    EXPECT_EQ(LevelManager::coin, 10150);
    EXPECT_EQ(s.prefs().GetInt("Coin"), 10150);
    // 10150 / 1000 = 10.15, rounded to one decimal.
    EXPECT_EQ(s.lm->coinText->text, "10.2k");
    // Spending goes through the same call with a negative amount.
    s.lm->AddCoin(-10150);
    EXPECT_EQ(s.lm->coinText->text, "0");
}

TEST_F(LevelManagerProgress, TypedLevelIsTakenOnlyWhenItIsAWholeNumberFromOne) {
    s.Create();
    // The text is taken whole or not at all: "12abc" does not become 12, and 99999999999 is
    // refused because it does not fit an int. A refused text keeps the stored level 4.
    const struct {
        const char* typed;
        int level;
    } cases[] = {
        {"25", 25}, {"0", 4}, {"-3", 4}, {"abc", 4}, {"12abc", 4}, {"99999999999", 4}, {"2147483647", INT_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Stored again for each case, since an accepted text replaces the saved level.
        s.prefs().SetInt("CurrentLevel", 4);
        s.lm->inputField->text = c.typed;
        // Shows the field by hand, so the checks at the end prove that Init hides it.
        s.lm->cheatCanvasGroup->alpha = 1;
        s.lm->inputField->gameObject->Parent()->SetActive(true);
        s.lm->Init();
        EXPECT_EQ(LevelManager::currentLevel, c.level);
        EXPECT_EQ(s.prefs().GetInt("CurrentLevel"), c.level);
        EXPECT_EQ(s.lm->levelText->text, "LEVEL " + std::to_string(c.level));
        // The field is emptied and hidden again at every level start.
        EXPECT_EQ(s.lm->inputField->text, "");
        EXPECT_EQ(s.lm->cheatCanvasGroup->alpha, 0.0f);
        EXPECT_FALSE(s.lm->inputField->gameObject->Parent()->ActiveSelf());
    }
}

}  // namespace

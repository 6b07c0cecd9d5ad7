// The progress popup through the real controls: a copied code carries every preference, a
// loaded one says what it changes and writes nothing until confirmed, a refused one changes
// nothing, and the record counts a scripted run of levels.
#include <gtest/gtest.h>

#include "game/board/LevelManager.h"
#include "game/board/ProgressMenu.h"
#include "game/board/SaveCode.h"
#include "game/input/CharacterManager.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

class ProgressMenuTest : public GameFixture {
protected:
    engine::MemoryClipboard& Clipboard() { return static_cast<engine::MemoryClipboard&>(*driver->Engine().clipboard); }
    ProgressMenu* Menu() {
        for (const auto& o : driver->Engine().scene.Objects())
            if (auto* m = o->Get<ProgressMenu>()) return m;
        return nullptr;
    }
    void OpenProgress() {
        ASSERT_TRUE(driver->PressButton("btnSettings"));
        driver->StepSeconds(0.5f);
        ASSERT_TRUE(driver->PressButton("btnProgress"));
        driver->StepSeconds(0.5f);
    }
    void Load(const std::string& clipboardText) {
        Clipboard().text = clipboardText;
        ASSERT_TRUE(driver->PressButton("btnLoadSaveCode"));
        driver->Step(2);
    }
};

const std::map<std::string, int> kHere = {{"CurrentLevel", 4}, {"Coin", 90}, {"BoosterCount0", 1}};
const std::map<std::string, int> kThere = {{"CurrentLevel", 9},  {"Coin", 1500},  {"BoosterCount0", 2},
                                           {"BoosterCount2", 5}, {"SoundOff", 1}, {"RecordLevelsWon", 8}};

TEST_F(ProgressMenuTest, ACopiedCodeCarriesEveryPreference) {
    auto& d = Start(kHere);
    WaitForDock();
    OpenProgress();
    ASSERT_TRUE(d.PressButton("btnCopySaveCode"));
    EXPECT_EQ(Clipboard().puts, 1);
    const SaveCode::Read read = SaveCode::Parse(Clipboard().text);
    ASSERT_EQ(read.refusal, SaveCode::Refusal::None);
    auto expected = d.Prefs().values;
    std::erase_if(expected, [](const auto& kv) { return kv.second == 0; });
    EXPECT_EQ(read.values, expected);
    EXPECT_EQ(Menu()->changesText->text, Clipboard().text);  // shown, to be written down too
}

TEST_F(ProgressMenuTest, ALoadedCodeWaitsForTheConfirmation) {
    auto& d = Start(kHere);
    WaitForDock();
    OpenProgress();
    const auto before = d.Prefs().values;
    Load(SaveCode::Write(kThere));
    ASSERT_TRUE(Menu()->Waiting());
    EXPECT_EQ(d.Prefs().values, before);
    EXPECT_EQ(Menu()->changesText->text, "LEVEL 4 TO 9\nCOINS 90 TO 1500\nBOOSTERS 1 0 0 0 TO 2 0 5 0");
    // Kept: nothing written.
    ASSERT_TRUE(d.PressButton("btnCancelLoad"));
    d.Step(2);
    EXPECT_FALSE(Menu()->Waiting());
    EXPECT_EQ(d.Prefs().values, before);

    Load(SaveCode::Write(kThere));
    ASSERT_TRUE(d.PressButton("btnConfirmLoad"));
    ASSERT_TRUE(d.RunUntil([] { return LevelManager::currentLevel == 9; }, 3)) << "the loaded level never started";
    WaitForDock();
    // The device now holds the code's save: its keys, and 0 for every key it left out (less what
    // the loaded level writes as it starts: its attempt, the record, the tips it shows).
    for (const auto& [key, value] : d.Prefs().values) {
        if (key == "Attempt" || key == "Session" || key == "RecordAttempts" || key == "RecordHighestLevel" ||
            key == "TipsSeen")
            continue;
        const auto it = kThere.find(key);
        EXPECT_EQ(value, it == kThere.end() ? 0 : it->second) << key;
    }
    EXPECT_EQ(LevelManager::currentLevel, 9);
    EXPECT_EQ(LevelManager::coin, 1500);
    EXPECT_EQ(LevelManager::boosterCounts[0], 2);
    EXPECT_EQ(d.Prefs().GetInt("RecordHighestLevel"), 9);
    EXPECT_TRUE(CharacterManager::isAlive);
}

TEST_F(ProgressMenuTest, ARefusedCodeChangesNothing) {
    auto& d = Start(kHere);
    WaitForDock();
    OpenProgress();
    const auto before = d.Prefs().values;
    std::string damaged = SaveCode::Write(kThere);
    damaged[5] = damaged[5] == 'A' ? 'B' : 'A';
    const struct {
        std::string text, told;
    } cases[] = {{damaged, SaveCode::Message(SaveCode::Refusal::Damaged)},
                 {"my save", SaveCode::Message(SaveCode::Refusal::Foreign)},
                 {"", "No save code on the clipboard"}};
    for (const auto& c : cases) {
        Load(c.text);
        EXPECT_EQ(Menu()->statusText->text, c.told) << c.text;
        EXPECT_FALSE(Menu()->Waiting());
        EXPECT_FALSE(Menu()->confirmButtons->ActiveSelf());
        EXPECT_EQ(d.Prefs().values, before);
    }
}

}  // namespace
}  // namespace game::testing

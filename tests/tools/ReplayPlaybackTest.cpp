// A win recorded as the game took it, written into a link's code, read back and played in a new
// game, is the same win: the same board, boxes and progress in the same frame.
#include <gtest/gtest.h>

#include "app/Driver.h"
#include "app/ReplayLink.h"
#include "app/ShareWin.h"
#include "game/Booster.h"
#include "game/CellView.h"
#include "game/Daily.h"
#include "game/Replay.h"
#include "game/board/LevelManager.h"
#include "game/expert/GameReader.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/shoes/Lace.h"
#include "game/shoes/Shoes.h"
#include "tools/bot/Player.h"
#include "tools/bot/Runs.h"

namespace {

// What the player sees of a level at one moment.
struct Seen {
    int64_t frame = 0;  // since the level's start
    std::vector<std::vector<int>> cells;
    std::vector<int> boxes;
    int packed = 0, coins = 0;
    bool operator==(const Seen&) const = default;
};

Seen Look() {
    Seen s;
    s.frame = game::Replay::FramesSinceStart();
    for (const game::Shoes* shoe : game::ShoeManager::activeShoes) {
        std::vector<int> laces;
        if (shoe)
            for (const game::Lace* l : shoe->laces) laces.push_back(l->colorID);
        s.cells.push_back(laces);
    }
    for (const game::Shoebox* b : game::Managers::shoeManager->shoeboxes) s.boxes.push_back(b->colorID);
    s.packed = game::LevelManager::totalGoalFinished;
    s.coins = game::LevelManager::coin;
    return s;
}

struct Case {
    const char* name;
    int level;  // 0: the daily
    const char* policy;
    uint64_t seed;
    bool swapFirst = false;  // two shoes dropped, swapped, and one moved to an empty cell first
};

// The player's own opening: two drops, a swap of the two shoes and a swap of one onto an empty
// tile, each through the touches and buttons a player uses.
void OpenWithSwaps(app::Driver& d, bot::Player& player) {
    const auto settled = [&] {
        return d.RunUntil([] { return game::CharacterManager::canTouch && game::expert::DockShoeReady(); }, 5.0f);
    };
    std::vector<int> free;
    for (int i = 0; i < game::CellCount(); ++i)
        if (game::ViewCell(i).kind == game::CellKind::Tile && !game::ViewCell(i).shoe && !game::ViewCell(i).disabled)
            free.push_back(i);
    ASSERT_GE(free.size(), 6u);
    const int a = free[0], b = free[free.size() / 2], empty = free.back();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(d.DragDockToCell(0, a));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(d.DragDockToCell(1, b));
    ASSERT_TRUE(settled());
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, empty}}) {
        ASSERT_TRUE(d.RunUntil([&] { return player.TapControl(std::to_string(game::Booster::kSwap)); }, 3.0f));
        ASSERT_TRUE(
            d.RunUntil([] { return game::LevelManager::activatingBoosterIndex == game::Booster::kSwap; }, 1.0f));

        ASSERT_TRUE(settled());
        ASSERT_TRUE(game::ViewCell(from).shoe);
        ASSERT_TRUE(d.DragCellToCell(from, to));
        ASSERT_TRUE(settled());
        ASSERT_EQ(
            game::Replay::recording.moves.back(),
            (game::ReplayMove{game::ReplayMove::Kind::Swap, game::Replay::recording.moves.back().frame, from, to}));
    }
    ASSERT_TRUE(game::ViewCell(empty).shoe);
}

class ReplayPlayback : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        game::Daily::clock = [] { return game::DayFromDate({2027, 5, 9}) * 86400 + 600; };
    }
    void TearDown() override { game::Daily::clock = nullptr; }
};

TEST_P(ReplayPlayback, TheSharedWinPlaysBackFrameForFrame) {
    const Case c = GetParam();
    const bot::SceneFacts facts = bot::ReadSceneFacts(EYELET_ASSETS_DIR);
    const int board = c.level ? c.level : game::DailyFor(game::DayFromDate({2027, 5, 9}), facts.levelCount).board;

    // The win, played by a bot a while after the game started (the level started again once), so
    // that it began at a clock and a random state of its own.
    std::string code;
    Seen won;
    std::vector<Seen> history;
    {
        app::Driver::Options o;
        o.game.seed = c.seed;
        // The swaps are paid for with coins.
        o.prefs = bot::StartingPrefs(board, {c.swapFirst ? 1000 : 100, true}, facts);
        app::Driver d(o);
        ASSERT_TRUE(d.Ok()) << d.Error();
        d.StepSeconds(2.3f);
        game::CharacterManager::isAlive = false;
        if (!c.level) game::Daily::Open();
        game::Managers::sceneManager->LoadScene();
        ASSERT_TRUE(d.RunUntil([] { return game::CharacterManager::isAlive; }, 5.0f));
        auto policy = bot::MakePolicy(c.policy);
        bot::Player player(d, *policy, c.seed * 7 + 1);
        if (c.swapFirst) {
            OpenWithSwaps(d, player);
            if (HasFatalFailure()) return;
        }
        bool seen = false;
        player.SetFrameCheck([&] {
            if (game::CharacterManager::isAlive) history.push_back(Look());
            if (!seen && game::LevelManager::finished) seen = true, won = Look();
        });
        const bot::LevelOutcome out = player.PlayLevel(900);
        ASSERT_EQ(out.end, bot::LevelOutcome::End::Won) << c.name;
        ASSERT_TRUE(seen);
        ASSERT_TRUE(game::Replay::recording.whole);
        ASSERT_GT(game::Replay::recording.moves.size(), 5u);
        code = app::EncodeReplay(game::Replay::recording);

        // The share button hands out the same record, after whatever popup the win brought.
        std::string sharedText, sharedFragment;
        d.Engine().share = [&](const std::string& text, const std::string& fragment) {
            sharedText = text;
            sharedFragment = fragment;
        };
        ASSERT_TRUE(d.RunUntil([] { return game::SceneManager::gameState == "GameOver"; }, 10));
        d.StepSeconds(1.0f);
        d.PressButton("btnCloseUnlock");
        d.StepSeconds(1.0f);
        EXPECT_TRUE(d.PressButton("btnShare"));
        d.Step(2);
        EXPECT_EQ(sharedFragment, "#r=" + code) << c.name;
        EXPECT_NE(sharedText.find(c.level ? "Eyelet level " + std::to_string(c.level) : "Eyelet daily 9 MAY 2027"),
                  std::string::npos)
            << sharedText;
    }

    // Played back in a new game from the code alone.
    std::string error;
    const auto record = app::DecodeReplay(code, &error);
    ASSERT_TRUE(record.has_value()) << error;
    app::Driver::Options o;
    o.game.seed = 99;
    o.game.screenWidth = 1170;
    o.game.screenHeight = 2532;
    o.prefs = {{"CurrentLevel", record->start.daily ? 1 : record->start.level}};
    app::Driver d(o);
    ASSERT_TRUE(d.Ok());
    game::Replay::Start(*record);
    if (record->start.daily) game::Daily::OpenDay(record->start.day);
    // Every frame of the level matches the frame the player saw, up to the win.
    size_t h = 0;
    int64_t firstDifference = -1;
    const bool finished = d.RunUntil(
        [&] {
            if (!game::CharacterManager::isAlive && !game::LevelManager::finished) return false;
            const Seen now = Look();
            while (h < history.size() && history[h].frame < now.frame) ++h;
            if (firstDifference < 0 && h < history.size() && history[h].frame == now.frame && !(history[h] == now))
                firstDifference = now.frame;
            return game::LevelManager::finished;
        },
        900);
    ASSERT_TRUE(finished) << c.name;
    EXPECT_EQ(firstDifference, -1) << c.name;
    EXPECT_EQ(Look(), won) << c.name << ": " << code.size() << " characters";
    // Then the same level is offered to the player, and the saves were not moved on.
    ASSERT_TRUE(d.RunUntil([] { return game::SceneManager::gameState == "GameOver"; }, 10));
    EXPECT_EQ(game::Managers::levelManager->btnPlayText->text, "PLAY IT");
    EXPECT_EQ(d.Prefs().GetInt("CurrentLevel"), record->start.daily ? 1 : record->start.level);
    EXPECT_EQ(d.Prefs().GetInt("DailyStreak"), 0);
    game::Managers::sceneManager->LoadScene();
    ASSERT_TRUE(d.RunUntil([] { return game::CharacterManager::isAlive; }, 5.0f));
    EXPECT_FALSE(game::Replay::playing);
    EXPECT_EQ(game::RulesLevel(), board);
}

INSTANTIATE_TEST_SUITE_P(Wins, ReplayPlayback,
                         ::testing::Values(Case{"level6_expert", 6, "expert", 5},
                                           Case{"level23_greedy", 23, "greedy", 8},
                                           Case{"level47_lookahead", 47, "lookahead", 3},
                                           Case{"daily_expert", 0, "expert", 4},
                                           Case{"level23_swaps_expert", 23, "expert", 6, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

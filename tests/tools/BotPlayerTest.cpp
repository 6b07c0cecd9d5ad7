// The bot's hands and its sense of how a level ended: a played level is won or lost as the game
// says, tiles are bought and boosters used through the controls and counted, and a game that
// cannot end is given up within its bound instead of hanging.
#include <gtest/gtest.h>

#include <functional>

#include "app/Driver.h"
#include "game/CellView.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/LaceManager.h"
#include "tools/bot/Player.h"
#include "tools/bot/Runs.h"

namespace {

using bot::Action;
using bot::LevelOutcome;

// A policy written out in the test.
class Scripted final : public bot::Policy {
public:
    explicit Scripted(std::function<Action(const bot::Board&)> f) : choose(std::move(f)) {}
    [[nodiscard]] std::string Name() const override { return "scripted"; }
    Action Choose(const bot::Board& b, engine::Random&) override { return choose(b); }
    std::function<Action(const bot::Board&)> choose;
};

Action FirstDrop(const bot::Board& b) {
    for (int d = 0; d < static_cast<int>(b.dock.size()); ++d)
        if (b.dock[static_cast<size_t>(d)].pickable)
            for (int i = 0; i < b.Size(); ++i)
                if (b.Accepts(i)) return {Action::Kind::Place, d, i};
    return {};
}

app::Driver::Options Start(int level, int coins = 0, int hammers = 0) {
    app::Driver::Options o;
    o.prefs = {{"CurrentLevel", level}, {"Coin", coins}, {"BoosterCount0", hammers}};
    return o;
}

TEST(BotPlayer, PlaysAnEasyLevelToTheWinTheGameRecords) {
    bot::SceneFacts facts = bot::ReadSceneFacts(EYELET_ASSETS_DIR);
    bot::RunPlan plan;
    plan.level = 2;
    plan.seed = 11;
    const auto r = bot::PlayRun(plan, facts, true);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.outcome.end, LevelOutcome::End::Won);
    EXPECT_EQ(r.outcome.level, 2);
    EXPECT_GT(r.outcome.moves, 5);
    EXPECT_EQ(r.outcome.misdrops, 0);
    EXPECT_GT(r.outcome.seconds, 3);
    EXPECT_TRUE(r.invariantFailures.empty()) << r.invariantFailures.front();
    EXPECT_EQ(r.outcome.facts.goal, r.outcome.facts.goalText.empty() ? 0 : std::stoi(r.outcome.facts.goalText));
}

TEST(BotPlayer, ALevelFilledAtRandomIsLostAndSaysHow) {
    bot::SceneFacts facts = bot::ReadSceneFacts(EYELET_ASSETS_DIR);
    bot::RunPlan plan;
    plan.level = 25;
    plan.policy = "random";
    plan.seed = 5;
    const auto r = bot::PlayRun(plan, facts);
    EXPECT_EQ(r.outcome.end, LevelOutcome::End::Lost);
    EXPECT_EQ(r.outcome.loss.rfind("full", 0), 0u) << r.outcome.loss;
    EXPECT_FALSE(game::CharacterManager::isAlive);
    EXPECT_LT(game::LevelManager::totalGoalFinished, game::LevelManager::totalGoalCount);
}

// The shipped level 6 has tiles for sale.
TEST(BotPlayer, BuysATileAndSmashesAShoeThroughTheControlsAndCountsThem) {
    app::Driver d(Start(6, 200, 1));
    ASSERT_TRUE(d.Ok()) << d.Error();
    ASSERT_TRUE(d.RunUntil([] { return game::CharacterManager::isAlive; }, 10));
    int forSale = -1;
    for (int i = 0; i < game::CellCount(); ++i)
        if (forSale < 0 && game::ViewCell(i).kind == game::CellKind::ForSale) forSale = i;
    ASSERT_GE(forSale, 0);
    // A shoe on the board, then the tile, then the hammer on that shoe; then plain drops.
    Scripted policy([forSale](const bot::Board& b) -> Action {
        int shoe = -1;
        for (int i = 0; i < b.Size(); ++i)
            if (shoe < 0 && b.HasShoe(i)) shoe = i;
        if (shoe < 0) return FirstDrop(b);
        if (b.cells[static_cast<size_t>(forSale)] == bot::Cell::ForSale) return {Action::Kind::BuyTile, -1, forSale};
        if (b.boosterCount[0] > 0) return {Action::Kind::Hammer, -1, shoe};
        return FirstDrop(b);
    });
    bot::Player p(d, policy, 1);
    const auto out = p.PlayLevel(600);
    EXPECT_NE(out.end, LevelOutcome::End::Stuck) << out.stuck;
    EXPECT_EQ(out.tilesBought, 1);
    EXPECT_EQ(out.boosters, 1);
    EXPECT_EQ(out.coinsSpent, game::Managers::levelManager->tileForSalePrice);
    EXPECT_EQ(game::LevelManager::boosterCounts[0], 0);
    EXPECT_EQ(game::ViewCell(forSale).kind, game::CellKind::Tile);
}

TEST(BotPlayer, GivesUpAGameThatCannotEndWithinItsBound) {
    app::Driver d(Start(2));
    ASSERT_TRUE(d.Ok()) << d.Error();
    ASSERT_TRUE(d.RunUntil([] { return game::CharacterManager::isAlive; }, 10));
    // A phantom lace in flight: the out-of-space check waits for it for ever, so a full board
    // is never lost.
    game::LaceManager::movingLaceCount += 1;
    auto policy = bot::MakePolicy("random");
    bot::Player p(d, *policy, 3);
    const auto out = p.PlayLevel(600);
    EXPECT_EQ(out.end, LevelOutcome::End::Stuck);
    EXPECT_FALSE(out.stuck.empty());
    EXPECT_LT(d.Engine().time, 700);
}

}  // namespace

// How the bot chooses what to do next: one action per decision, chosen from the board model.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "tools/bot/Board.h"

namespace bot {

class Player;

// The swap booster is left to human players: none of the policies needs it.
struct Action {
    enum class Kind { Wait, Place, BuyTile, Hammer, Shuffle };
    Kind kind = Kind::Wait;
    int dock = -1;  // Place: index into Board::dock
    int cell = -1;  // Place: target; BuyTile, Hammer: the cell
};

class Policy {
public:
    virtual ~Policy() = default;
    [[nodiscard]] virtual std::string Name() const = 0;
    // Waits for the laces to land and the after-pass to run before each decision, so that the
    // board it looks at is the one its forecast starts from.
    [[nodiscard]] virtual bool WantsCalmBoard() const { return false; }
    // Also waits for the whole dock to arrive and the boxes to pack what they can and open
    // again, as a player who takes a moment over each drop finds them.
    [[nodiscard]] virtual bool WantsSettledBoard() const { return false; }
    [[nodiscard]] virtual Action Choose(const Board& board, engine::Random& rng) = 0;
    // Asked before each decision and in every frame the player would only wait (while a level
    // starts, while the input is closed, after a level): a policy may do something of its own
    // there with the player's hands. True when it stepped at least one frame.
    virtual bool Fidget(Player& /*hands*/) { return false; }
};

// "random", "greedy", "lookahead", "expert" or "chaos"; nullptr for any other name.
std::unique_ptr<Policy> MakePolicy(const std::string& name);
// The players that try to win (the balance report's): all but "chaos", which plays like an
// impatient person to find states the game cannot get out of.
[[nodiscard]] const std::vector<std::string>& PolicyNames();

// The greedy player's judgement of dropping a shoe with these laces on a free cell: laces shared
// with the touching shoes (the boxes' colours counted twice, a bonus where they fill a shoe),
// less the room it takes.
[[nodiscard]] double GreedyScore(const Board& b, const std::vector<int>& laces, int cell);

// The look-ahead judgement (BoardValue, MergeValue), RankDrops and BestNextDrop are the expert's
// (game/expert/Search.h).

// Shared by the policies that spend coins and boosters.
namespace tactics {
using game::expert::Placement;
using game::expert::Placements;
using game::expert::TileToBuy;
// The board shoe whose loss hurts least (most colours, fewest laces the boxes want), or -1.
int ShoeToHammer(const Board& b);
// What comes before choosing a drop: a tile bought when `roomWanted` free cells or fewer are left,
// or, with no drop possible, a shoe smashed if the purse allows, else a wait. False when a drop is
// to be chosen.
bool BeforeDrop(const Board& b, int roomWanted, Action& out);
// When the drop chosen does not help (`useless`) and room is short: a fresh dock or a smashed shoe
// if the purse allows, else the drop.
Action UnlessUseless(const Board& b, bool useless, const Action& drop);
}  // namespace tactics

}  // namespace bot

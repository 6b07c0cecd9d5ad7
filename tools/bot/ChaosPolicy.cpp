// The chaos player: plays like an impatient person, to find the states a careful player never
// reaches. It drops shoes (mostly where the greedy player would, now and then anywhere), and at
// random moments taps whatever it finds: the settings menu and its switches, the restart with its
// confirm (sometimes twice) or keep, each booster and the cancel, the hammer and the swap on any
// cell, NEXT LEVEL / TRY AGAIN twice in a row, the level-select corners (now and then the whole
// code and a typed level), tiles for sale, dock shoes, and the board while shoes fly. It is meant
// to be played with coins and boosters to spare, so that every path is open.
#include <algorithm>
#include <string>
#include <vector>

#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"
#include "tools/bot/GameReader.h"
#include "tools/bot/Player.h"
#include "tools/bot/Policy.h"

namespace bot {

namespace {

using game::CharacterManager;
using game::LevelManager;
using game::ShoeManager;

// Chances per call of Fidget, which comes once per frame the player waits and once before each
// decision; about one impatient act a second overall.
constexpr int kActEvery = 60;

class ChaosPolicy final : public Policy {
public:
    [[nodiscard]] std::string Name() const override { return "chaos"; }

    Action Choose(const Board& b, engine::Random& rng) override {
        const auto options = tactics::Placements(b);
        if (options.empty()) return {};
        size_t pick = static_cast<size_t>(rng.Range(0, static_cast<int>(options.size())));
        if (rng.Range(0, 10) < 7) {
            double best = -1e9;
            for (size_t i = 0; i < options.size(); ++i) {
                const double s = GreedyScore(b, b.dock[static_cast<size_t>(options[i].dock)].laces, options[i].cell);
                if (s > best) {
                    best = s;
                    pick = i;
                }
            }
        }
        return {Action::Kind::Place, options[pick].dock, options[pick].cell};
    }

    bool Fidget(Player& hands) override {
        engine::Random& rng = hands.Rng();
        engine::Vec2 at;
        const auto chance = [&](int oneIn) { return rng.Range(0, oneIn) == 0; };
        const auto tapTwice = [&](const char* control) {
            bool tapped = hands.TapControl(control);
            if (tapped && chance(3)) {
                const int wait = rng.Range(0, 8);
                for (int f = 0; f < wait; ++f) hands.Frame();
                hands.TapControl(control);
            }
            return tapped;
        };

        // The end of a level: the play button, often twice in a row (each tap while the screen
        // fades to black starts the fade again, so no more than that).
        if (CharacterManager::isAlive) playTapped_ = false;
        if (!playTapped_ && hands.ControlReady("btnPlay", at) && chance(2)) {
            playTapped_ = true;
            return tapTwice("btnPlay");
        }
        // The restart popup: confirm (sometimes twice) or keep playing.
        if (hands.ControlReady("btnConfirmRestart", at)) {
            if (!chance(8)) return false;
            return chance(5) ? hands.TapControl("btnCancelRestart") : tapTwice("btnConfirmRestart");
        }
        // The settings menu is open: mostly closed again, sometimes a switch or the restart. (A
        // booster switched on meanwhile hides the gear: the booster has to be cancelled first.)
        if (hands.ControlReady("btnRestart", at) && chance(12)) {
            const int r = rng.Range(0, 20);
            if (r < 11) return hands.TapControl("btnSettings") || hands.TapControl("btnCancelBooster");
            if (r < 13) return hands.TapControl("btnRestart");
            static const char* switches[] = {"btnSound", "btnHaptic", "btnColorBlind"};
            return hands.TapControl(switches[rng.Range(0, 3)]);
        }
        // A booster waits for its target: use it on any cell, or leave it to the player's cancel.
        const int waiting = LevelManager::activatingBoosterIndex;
        const game::BoosterTarget target = waiting >= 0 && waiting < game::Booster::kCount
                                               ? game::kBoosters[static_cast<size_t>(waiting)].target
                                               : game::BoosterTarget::None;
        if (target == game::BoosterTarget::BoardShoe && chance(2)) {
            hands.Tap(hands.Driver().CellPoint(AnyCell(rng, true)));
            return true;
        }
        if (target == game::BoosterTarget::TwoCells && chance(2)) {
            const int to = AnyCell(rng, chance(2));
            hands.Drag(hands.Driver().CellPoint(AnyCell(rng, true)), to);
            return true;
        }
        // Shoes dropped and refused wait in the dock unlisted; someone has to place them.
        if (CharacterManager::isAlive && CharacterManager::canTouch && !DockShoeReady() && chance(3))
            if (game::Shoes* left = UnlistedDockShoe()) {
                const Vec3 grip = hands.Driver().Engine().WorldToScreenPoint(left->gameObject->Position());
                hands.Drag({grip.x, grip.y}, AnyCell(rng, false));
                return true;
            }
        // Shoes in flight: a finger on the board or the dock meanwhile.
        if (ShoeManager::AnyShoeLanding() && chance(4)) {
            hands.Tap(chance(2) ? hands.Driver().CellPoint(AnyCell(rng, false))
                                : hands.Driver().DockPoint(rng.Range(0, 3)));
            return true;
        }
        if (!chance(kActEvery)) return false;
        return AnyAct(hands, rng);
    }

private:
    using Vec3 = engine::Vec3;
    bool playTapped_ = false;

    // A cell of the board; with `shoe`, one holding a shoe when there is any.
    static int AnyCell(engine::Random& rng, bool shoe) {
        const int n = static_cast<int>(ShoeManager::activeShoes.size());
        if (n == 0) return 0;
        if (shoe) {
            std::vector<int> taken;
            for (int i = 0; i < n; ++i)
                if (ShoeManager::activeShoes[static_cast<size_t>(i)]) taken.push_back(i);
            if (!taken.empty()) return taken[static_cast<size_t>(rng.Range(0, static_cast<int>(taken.size())))];
        }
        return rng.Range(0, n);
    }

    // A shoe standing pickable in its dock slot that the dock list no longer names.
    static game::Shoes* UnlistedDockShoe() {
        const auto& dock = ShoeManager::dockShoes;
        for (game::Shoes* s : ShoeManager::allShoes)
            if (s->gameObject->ActiveSelf() && s->index == -1 && s->collider && s->collider->enabled && !s->appearing &&
                !s->landing && std::find(dock.begin(), dock.end(), s) == dock.end())
                return s;
        return nullptr;
    }

    static bool AnyAct(Player& hands, engine::Random& rng) {
        auto& d = hands.Driver();
        // Two chances in the settings button, one for each booster's button, then the rest.
        constexpr int kBoosterCount = game::Booster::kCount;
        const int pick = rng.Range(0, 9 + kBoosterCount);
        if (pick >= 2 && pick < 2 + kBoosterCount) return hands.TapControl(std::to_string(pick - 2));
        switch (pick < 2 ? pick : pick - kBoosterCount + 3) {
            case 0:
            case 1:
                return hands.TapControl("btnSettings");
            case 5:
                return hands.TapControl("btnCancelBooster");
            case 6:
            case 7:
                hands.Tap(d.CellPoint(AnyCell(rng, false)));  // a tile for sale, a shoe, a hole
                return true;
            case 8:
                hands.Tap(d.DockPoint(rng.Range(0, 3)));  // a tap on a dock shoe
                return true;
            case 9: {
                static const char* corners[] = {"cornerTL", "cornerTR", "cornerBR", "cornerBL"};
                if (rng.Range(0, 8) != 0) return hands.TapControl(corners[rng.Range(0, 4)]);
                // The level-select code in full, then a level typed into the field that opens.
                for (char c : game::Managers::levelManager->cheatCode)
                    if (c >= '0' && c <= '3') hands.TapControl(corners[c - '0']);
                static const char* typed[] = {"1", "2", "3", "5", "8", "13", "21", "40", "41", "0", "x"};
                d.Type(typed[rng.Range(0, 11)]);
                return true;
            }
            case 10:
                return hands.TapControl("btnCloseUnlock") || hands.TapControl("btnRateLater");
            default:
                // A drag from anywhere on the board to anywhere: picks nothing in the normal mode.
                hands.Drag(d.CellPoint(AnyCell(rng, true)), AnyCell(rng, false));
                return true;
        }
    }
};

}  // namespace

std::unique_ptr<Policy> MakeChaosPolicy() {
    return std::make_unique<ChaosPolicy>();
}

}  // namespace bot

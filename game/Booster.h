// The boosters by number: the index of their lists, the name of their button, the digit of their
// saved count ("BoosterCount0"), and which one waits for its target
// (LevelManager::activatingBoosterIndex); and the one table of what each booster is, read by the
// interface, the scene data's checks, the touch input, the simulator, the bot and the chaos player.
// A booster's price and unlock level are tuning (scene.json's boosterPrices and
// levelToUnlockBoosters, by the same number).
#pragma once

#include <array>
#include <string>

namespace game {

struct Booster {
    static constexpr int kNone = -1;
    static constexpr int kHammer = 0;
    static constexpr int kSwap = 1;
    static constexpr int kShuffle = 2;
    // Shows the expert's best next drop with the tutorial's hand; acts at once, as the shuffle does.
    static constexpr int kHint = 3;
    static constexpr int kCount = 4;
};

// What a booster waits for once its button is pressed.
enum class BoosterTarget {
    None,       // nothing: it acts at once (LevelManager::Shuffle, LevelManager::Hint)
    BoardShoe,  // a press on a board shoe (CharacterManager::SmashWithHammer)
    TwoCells,   // a board shoe lifted and dropped on another cell (CharacterManager::LiftForSwap)
};

struct BoosterKind {
    const char* name;      // its word in the simulator's scripts, the bot's report and the page
    const char* icon;      // the picture on its button and in its unlock popup
    BoosterTarget target;  // what its button's press waits for
    // The preference that keeps the owned count: "BoosterCount" and the number.
    [[nodiscard]] static std::string CountKey(int number) { return "BoosterCount" + std::to_string(number); }
};

inline constexpr std::array<BoosterKind, Booster::kCount> kBoosters{{
    {"hammer", "hammer", BoosterTarget::BoardShoe},
    {"swap", "swap", BoosterTarget::TwoCells},
    {"shuffle", "shuffle", BoosterTarget::None},
    {"hint", "hint", BoosterTarget::None},
}};
// A row left out would be a booster with no name and no picture.
static_assert(
    [] {
        for (const BoosterKind& k : kBoosters)
            if (!k.name || !k.icon) return false;
        return true;
    }(),
    "every booster has its row in kBoosters");

}  // namespace game

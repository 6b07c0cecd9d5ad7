// The level board's unit tests: the game's scene with only LevelManager's creation step run, so
// the other managers' own creation and per-frame work stay out of these tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/board/LevelImage.h"
#include "tests/game/TestScene.h"

namespace board_test {

using Rgba = std::array<uint8_t, 4>;
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kRed{255, 0, 0, 255};
inline Rgba Locked(uint8_t value, uint8_t alpha = 255) {
    return {value, 0, 255, alpha};
}

// A level image from rows listed top first, as the file stores them.
inline game::LevelImage ImageTopFirst(int w, const std::vector<std::vector<Rgba>>& rowsTopFirst) {
    game::LevelImage img;
    img.width = w;
    img.height = static_cast<int>(rowsTopFirst.size());
    for (const auto& row : rowsTopFirst)
        for (const Rgba& px : row) img.rgba.insert(img.rgba.end(), px.begin(), px.end());
    return img;
}

// A w x h image of one colour.
inline game::LevelImage Filled(int w, int h, Rgba px) {
    return ImageTopFirst(
        w, std::vector<std::vector<Rgba>>(static_cast<size_t>(h), std::vector<Rgba>(static_cast<size_t>(w), px)));
}

// The game's scene (see TestScene) with the board tests' own tuning: a 3 x 3 board of plain
// tiles, three goals, and the booster texts the tests read back.
struct BoardScene : game::testing::TestScene {
    engine::Material* normal = nullptr;
    engine::Material* disabled = nullptr;

    BoardScene() {
        normal = lm->tile_Normal;
        disabled = lm->tile_Disabled;
        lm->cheatCode = "0213";
        lm->goals = {"4_easy", "6_mid", "8_hard"};
        lm->rainbowEveryColors = {4, 6, 8, 7};
        lm->maxColorCounts = {3, 3, 4, 4, 6};
        lm->maxColorCountLimit = 6;
        lm->maps = {Filled(3, 3, kWhite)};
        lm->boosterCaptions = {"HAMMER", "SWAP", "SHUFFLE"};
        lm->boosterInfoStrings = {"TAP A SHOE", "DRAG A SHOE", ""};
        lm->boosterIconSprites = {"hammer", "swap", "shuffle"};
        lm->unlockBoosterInfo = {"hammer info", "swap info", "shuffle info"};
    }

    // Runs LevelManager's creation step with what the preferences hold now.
    void Create() { lm->Awake(); }
};

}  // namespace board_test

// The game in words for the page's screen-reader layer.
#include "app/Accessible.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/Palette.h"
#include "game/CellView.h"
#include "game/GameCommon.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/play/Tips.h"
#include "game/shoes/Lace.h"
#include "game/shoes/Shoes.h"

namespace app::accessible {

using game::LevelManager;
using game::ShoeManager;
using Event = game::Narration::Event;
using What = game::Narration::What;

namespace {

// Puts the game's state and each move's events into plain words. Describe builds a JSON snapshot,
// asking CellText for the board's cells and ShoeText for the shoes in the dock, while Announce
// turns a list of events into one line. Both take their colour words from ColourName, so a colour
// is called the same in either. The state comes from static members of LevelManager, ShoeManager
// and CharacterManager and from the pointers in Managers, which are tested for null before use.
// Nothing here writes to that state.
std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A shoe's slots in order: each lace's colour, "empty" where none stands.
std::string ShoeText(const game::Shoes& s) {
    // A finished shoe whose colour id is negative is not named this way; it falls through and is
    // told slot by slot.
    if (s.finished && s.colorID >= 0) return "finished " + ColourName(s.colorID) + " shoe";
    std::string out;
    // The walk goes over the slots, not the laces, so a gap keeps its place in the sentence. A
    // lace belongs to the slot its target points at; should two share a target, the later one in
    // the list is told.
    for (size_t k = 0; k < s.slots.size(); ++k) {
        const game::Lace* lace = nullptr;
        for (const game::Lace* l : s.laces)
            if (l->target == s.slots[k]) lace = l;
        if (!out.empty()) out += ", ";
        out += lace ? ColourName(lace->colorID) : "empty";
    }
    return out;
}

// Where a board cell stands, as the cursor's words say it: "row 3, column 1", rows counted from
// the top of the screen.
std::string CellPlace(int index) {
    // At least 1, because the width divides below and may still be zero before a level is loaded.
    const int w = std::max(1, LevelManager::width);
    // Index 0 is in the bottom row, so the row is taken from the height. With width 4 and height
    // 5, index 9 gives 9 / 4 = 2, row 5 - 2 = 3, and column 9 % 4 + 1 = 2.
    return "row " + std::to_string(LevelManager::height - index / w) + ", column " + std::to_string(index % w + 1);
}

// What a control Tab reached is called aloud.
std::string ControlName(const engine::GameObject& o) {
    // Matched against the whole object name and tried first, so a control listed here keeps this
    // name even when it has words on it.
    static const std::pair<const char*, const char*> kNames[] = {
        {"0", "hammer"},
        {"1", "swap"},
        {"2", "shuffle"},
        {"btnSettings", "settings"},
        {"btnRestart", "restart the level"},
        {"btnSound", "sound"},
        {"btnHaptic", "vibration"},
        {"btnColorBlind", "colour marks"},
        {"btnMotion", "motion"},
        {"btnCancelBooster", "cancel the booster"},
        {"btnConfirmRestart", "restart"},
        {"btnCancelRestart", "keep playing"},
        {"btnCloseUnlock", "close"},
        {"btnRateYes", "rate the game"},
        {"btnRateLater", "later"},
    };
    for (const auto& [name, said] : kNames)
        if (o.name == name) return said;
    // A button with words on it is called by them ("NEXT LEVEL", "TRY AGAIN").
    for (const engine::GameObject* c : o.Children())
        if (const auto* t = c->Get<engine::Text>(); t && !t->text.empty()) {
            std::string lower;
            // The cast matters: tolower is undefined for a negative char, which bytes beyond ASCII
            // can be.
            for (const char ch : t->text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return lower;
        }
    return o.name;
}

}  // namespace

std::string ColourName(int colorID) {
    // Tested before the palette range, since the rainbow's id is not an index into the colour
    // names. Negative ids and ids past the palette end as "no colour".
    if (colorID == game::kRainbowColorID) return "rainbow";
    if (colorID >= 0 && colorID < palette::kColorCount) return palette::kLaceNames[static_cast<size_t>(colorID)];
    return "no colour";
}

std::string CellText(int index) {
    const game::CellView c = game::ViewCell(index);
    // Every kind but Tile returns its words at once; Tile breaks out to the shoe and closed-tile
    // checks below.
    switch (c.kind) {
        case game::CellKind::Hole:
            return "no tile";
        case game::CellKind::ForSale:
            return "tile for sale, " +
                   Plural(game::Managers::levelManager ? game::Managers::levelManager->tileForSalePrice : 0, "coin",
                          "coins");
        case game::CellKind::Locked:
            return "locked, " + Plural(c.lockCount, "box", "boxes");
        case game::CellKind::Tile:
            break;
    }
    // A shoe comes before the tile's own state, so one standing on a disabled tile is still read
    // out by its laces.
    if (c.shoe) return ShoeText(*c.shoe);
    return c.disabled ? "closed tile" : "empty tile";
}

engine::Json Describe(const engine::Engine& e) {
    engine::Json cells = engine::Json::Array();
    // Cells are pushed in index order, so a text's position in the array is the cell index that
    // the cursor's "index" refers to.
    for (int i = 0; i < game::CellCount(); ++i) cells.PushBack(CellText(i));
    engine::Json dock = engine::Json::Array();
    const int slots =
        game::Managers::shoeManager ? static_cast<int>(game::Managers::shoeManager->shoesDockSlots.size()) : 0;
    for (int k = 0; k < slots; ++k) {
        std::string text = "empty";
        if (const game::Shoes* s = ShoeManager::DockSlotShoe(k)) {
            const bool carried = s == game::CharacterManager::selectingShoes;
            // A shoe counts as ready only with an enabled collider and when it is neither
            // appearing nor landing. Being carried is said in place of "not ready", never with it.
            const bool ready = s->collider && s->collider->enabled && !s->appearing && !s->landing;
            text = ShoeText(*s) + (carried ? ", carried" : ready ? "" : ", not ready");
        }
        // Slots are spoken from 1: an empty slot 0 reads "shoe 1: empty".
        dock.PushBack("shoe " + std::to_string(k + 1) + ": " + text);
    }
    engine::Json boxes = engine::Json::Array();
    if (game::Managers::shoeManager)
        for (const game::Shoebox* b : game::Managers::shoeManager->shoeboxes)
            if (b->ready) boxes.PushBack(ColourName(b->colorID) + " box");
    const game::KeyCursor* cursor =
        game::Managers::characterManager ? &game::Managers::characterManager->keyCursor : nullptr;
    // Stays "none" and -1 when there is no character manager or the cursor is hidden. Otherwise
    // "index" is a dock slot or a board cell, depending on "place".
    engine::Json where = engine::Json::Object({{"place", "none"}, {"index", -1}});
    if (cursor && cursor->Shown()) {
        const bool dockPlace = cursor->Where() == game::KeyCursor::Place::Dock;
        where = engine::Json::Object(
            {{"place", dockPlace ? "dock" : "board"}, {"index", dockPlace ? cursor->Slot() : cursor->Cell()}});
    }
    return engine::Json::Object({
        {"level", "Level " + std::to_string(LevelManager::currentLevel)},
        {"goal", std::to_string(LevelManager::totalGoalFinished) + " of " +
                     std::to_string(LevelManager::totalGoalCount) + " boxes packed"},
        {"coins", Plural(LevelManager::coin, "coin", "coins")},
        {"width", LevelManager::width},
        {"height", LevelManager::height},
        {"cells", cells},
        {"dock", dock},
        {"boxes", boxes},
        {"cursor", where},
        {"carrying", game::CharacterManager::selectingShoes != nullptr},
        {"focus", e.focusedButton
                      ? engine::Json::Object({{"name", e.focusedButton->name}, {"said", ControlName(*e.focusedButton)}})
                      : engine::Json()},
    });
}

std::string Announce(const std::vector<Event>& events) {
    std::string out;
    auto add = [&](const std::string& part) { out += (out.empty() ? "" : "; ") + part; };
    // Laces set off one by one: those of one colour in a row are told as one.
    std::vector<Event> told;
    // Only neighbours merge, so the order of events is kept: 3 green then 1 green become 4 green,
    // but green, brown, green stay three parts. The sums go into the copies in told, leaving the
    // caller's events as they were.
    for (const Event& e : events) {
        if (e.what == What::LacesMoved && !told.empty() && told.back().what == What::LacesMoved && told.back().a == e.a)
            told.back().b += e.b;
        else
            told.push_back(e);
    }
    for (const Event& e : told) {
        // What a and b hold depends on the event: colour and count for laces, packed and total for
        // a box, a cell for an opened tile, dock slot and cell for a hint.
        switch (e.what) {
            case What::LacesMoved:
                add(std::to_string(e.b) + " " + ColourName(e.a) + (e.b == 1 ? " lace moved" : " laces moved"));
                break;
            case What::ShoeFinished:
                add("a shoe finished");
                break;
            case What::BoxPacked:
                add("box packed, " + std::to_string(e.a) + " of " + std::to_string(e.b));
                break;
            case What::LevelWon:
                add("level won");
                break;
            case What::LevelLost:
                add("no free tile left: level lost");
                break;
            case What::TileOpened:
                add("a tile opened at " + CellPlace(e.a));
                break;
            case What::NotEnoughCoins:
                add("not enough coins");
                break;
            case What::TipShown:
                add(game::Tips::Line(e.a));
                break;
            case What::HintShown:
                // The slot counts from 0 in the event and from 1 in speech: a = 1 is told as "dock
                // 2".
                add("hint: dock " + std::to_string(e.a + 1) + " to " + CellPlace(e.b));
                break;
            case What::NoticeShown:
                add(e.text);
                break;
        }
    }
    return out;
}

}  // namespace app::accessible

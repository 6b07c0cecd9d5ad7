// The page's query, read from the game's shared state.
#include "app/PageQuery.h"

#include "app/ScreenPoints.h"
#include "game/CellView.h"
#include "game/Daily.h"
#include "game/Replay.h"
#include "game/board/LevelManager.h"
#include "game/board/ProgressMenu.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Lace.h"
#include "game/shoes/Shoes.h"

namespace app::page {

using engine::Json;
using game::LevelManager;
using game::ShoeManager;

namespace {

// Answers the page's questions about the game as JSON. State gathers the running totals, flags and
// visible notices, Board adds the cells and the laces, and the point functions say where things
// are to be touched. Positions go from the world through the camera to screen pixels, and then
// through the caller's toPage to the page's own units. A null stands for something that is not
// there, such as a carried shoe when none is carried. The code reads the game's shared state and
// does not write to it.
Json Point(const ToPage& toPage, engine::Vec2 p) {
    const PagePoint q = toPage(p);
    return Json::Object({{"x", q.x}, {"y", q.y}});
}

// The ids come in the order the shoe holds its laces. Empty slots leave no entry, so the list can
// be shorter than the shoe's slots and a position in it is not a slot number. The shoe must not be
// null.
Json Laces(const game::Shoes* s) {
    Json l = Json::Array();
    for (const auto* lace : s->laces) l.PushBack(lace->colorID);
    return l;
}

bool Pickable(const game::Shoes* s) {
    // A shoe without a collider counts as not pickable. Unlike the "not ready" of the spoken dock,
    // this does not look at appearing or landing.
    return s->collider && s->collider->enabled;
}

}  // namespace

Json State(const engine::Engine& e) {
    // One entry for each shoe, not for each slot: an empty slot is simply absent, so readers must
    // go by "slot" and not by the position in the array.
    Json dock = Json::Array();
    for (const auto* s : ShoeManager::dockShoes)
        dock.PushBack(Json::Object({{"slot", s->dockIndex}, {"pickable", Pickable(s)}}));
    // "notice" and "safeArea" start as null so that the keys exist even when the scene objects
    // looked up below are missing or hidden.
    Json j = Json::Object({
        {"level", LevelManager::currentLevel},
        {"progress",
         Json::Object({{"finished", LevelManager::totalGoalFinished}, {"total", LevelManager::totalGoalCount}})},
        {"coins", LevelManager::coin},
        {"gameState", game::SceneManager::gameState},
        {"isAlive", game::CharacterManager::isAlive},
        {"canTouch", game::CharacterManager::canTouch},
        {"carrying", game::CharacterManager::selectingShoes != nullptr},
        {"shoesOnBoard", ShoeManager::shoesOnBoard},
        {"dock", dock},
        {"frame", e.frameCount},
        {"time", e.time},
        {"paused", e.paused},
        {"screen", Json::Object({{"width", e.screenWidth}, {"height", e.screenHeight}})},
        {"notice", nullptr},
        {"daily", game::Daily::active ? Json(game::DateText(game::Daily::level.day)) : Json()},
        {"replaying", game::Replay::playing},
        {"moves", game::Replay::recording.moves.size()},
        {"wonFrame", game::Replay::wonFrame},
        {"safeArea", nullptr},
    });
    // The safe area the interface keeps within, device pixels.
    if (const engine::GameObject* c = e.scene.Find("canvas"))
        if (const auto* rt = c->Get<engine::RectTransform>())
            j["safeArea"] = Json::Object({{"left", rt->safeArea.left},
                                          {"top", rt->safeArea.top},
                                          {"right", rt->safeArea.right},
                                          {"bottom", rt->safeArea.bottom}});
    // The storage notice while it is shown.
    if (const engine::GameObject* n = e.scene.Find("storageNoticeText"); n && n->ActiveInHierarchy())
        if (const auto* t = n->Get<engine::Text>()) j["notice"] = t->text;
    // The progress popup's lines while it is open.
    j["progressPopup"] = nullptr;
    // The popup is found by its component, not by a name, hence the walk over all objects. A
    // closed one is skipped and leaves the null set above.
    for (const auto& o : e.scene.Objects()) {
        const auto* pm = o->Get<game::ProgressMenu>();
        if (!pm || !o->ActiveInHierarchy()) continue;
        // A label that is not set gives an empty string, so the popup's fields stay strings.
        const auto text = [](const engine::Text* t) { return t ? t->text : std::string(); };
        j["progressPopup"] = Json::Object({{"record", text(pm->recordText)},
                                           {"keep", text(pm->keepText)},
                                           {"status", text(pm->statusText)},
                                           {"changes", text(pm->changesText)},
                                           {"waiting", pm->Waiting()}});
    }
    return j;
}

Json Board(const engine::Engine& e, const ToPage& toPage) {
    const auto* lm = game::Managers::levelManager;
    // Before the managers are registered there is no board to describe, and the caller gets null
    // instead of an empty board.
    if (!lm) return nullptr;
    Json cells = Json::Array();
    for (int i = 0; i < game::CellCount(); ++i) {
        const game::CellView c = game::ViewCell(i);
        // "laces" is null for a cell without a shoe, but an empty array for a shoe that has no
        // laces.
        cells.PushBack(
            Json::Object({{"kind", game::CellKindName(c.kind)}, {"laces", c.shoe ? Laces(c.shoe) : Json()}}));
    }
    Json dock = Json::Array();
    for (const auto* s : ShoeManager::dockShoes) {
        // Aims 0.35 world units above the shoe's own position, and follows the shoe wherever it is
        // at this moment.
        const engine::Vec3 p = e.WorldToScreenPoint(s->gameObject->Position() + engine::Vec3{0, 0.35f, 0});
        dock.PushBack(Json::Object({{"slot", s->dockIndex},
                                    {"laces", Laces(s)},
                                    {"pickable", Pickable(s)},
                                    {"point", Point(toPage, {p.x, p.y})}}));
    }
    return Json::Object(
        {{"width", LevelManager::width}, {"height", LevelManager::height}, {"cells", cells}, {"dock", dock}});
}

Json CarriedPoint(const engine::Engine& e, const ToPage& toPage) {
    const game::Shoes* s = game::CharacterManager::selectingShoes;
    if (!s) return nullptr;
    // Takes the shoe's own position with no lift, the same point the headless driver steers by
    // when it drags.
    const engine::Vec3 p = e.WorldToScreenPoint(s->gameObject->Position());
    return Point(toPage, {p.x, p.y});
}

Json CellPoint(const engine::Engine& e, int index, const ToPage& toPage) {
    // The same screen point the headless driver uses for a cell, so both touch the board in the
    // same place.
    return Point(toPage, CellScreenPoint(e, index));
}

Json DockPoint(const engine::Engine& e, int slot, const ToPage& toPage) {
    // Asked for by slot number, so no shoe is needed here; the "point" in Board is taken from a
    // shoe's present position instead.
    return Point(toPage, DockScreenPoint(e, slot));
}

Json ControlPoint(const engine::Engine& e, const std::string& name, const ToPage& toPage) {
    engine::Vec2 p;
    // The point is used only after a successful lookup; otherwise the answer is null, not a point
    // at the origin.
    if (!ControlScreenPoint(e, name, p)) return nullptr;
    return Point(toPage, p);
}

}  // namespace app::page

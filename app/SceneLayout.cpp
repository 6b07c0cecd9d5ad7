// Keeps the world laid out for the board being played and the screen it is played on (see
// app/ScreenFit.h): the board's platform, the shelves, the dock, where dealt shoes come from, and
// the play camera.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/Palette.h"
#include "app/SceneParts.h"
#include "app/ScreenFit.h"
#include "app/look/BoardMeasures.h"
#include "game/board/LevelManager.h"
#include "game/flow/CameraManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/shoes/Shoes.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vec3;

bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
    return engine::Distance(a, b) < eps;
}

// The fit is the same for the same board, screen and lens, and a game meets few of them (a
// level start makes one or two; the autoplayer starts thousands of games on the same screen):
// the last few are kept (by each thread, should games ever run side by side).
WorldLayout RememberedLayOut(const BoardExtent& board, float w, float h, const CameraLens& lens,
                             const engine::Insets& safe) {
    struct Fit {
        BoardExtent board;
        float w, h;
        CameraLens lens;
        engine::Insets safe;
        WorldLayout layout;
    };
    thread_local std::vector<Fit> kept;
    for (const Fit& f : kept)
        if (f.w == w && f.h == h && f.lens == lens && f.safe == safe && f.board == board) return f.layout;
    if (kept.size() >= 32) kept.erase(kept.begin());
    kept.push_back({board, w, h, lens, safe, LayOut(board, w, h, lens, safe)});
    return kept.back().layout;
}

// Each frame: the layout for the board and screen of now. The pieces move when a new board is
// loaded (behind the black screen of a level's start, before the dock is dealt) and when the
// screen turns from tall to wide or back mid-level, taking the shoes waiting in the dock along;
// the camera's place follows the screen at once, and the camera with it unless it is shaking.
class LayoutKeeper : public engine::ComponentT<LayoutKeeper> {
public:
    SceneRefs refs;
    engine::Material* platformMaterial = nullptr;

    [[nodiscard]] bool WantsUpdate() const override { return true; }

    void Update() override {
        const auto& e = engine::Engine::Current();
        auto* lm = refs.levelManager;
        auto* cam = refs.cameraManager;
        auto* shm = refs.shoeManager;
        if (!lm || !cam || !shm || !cam->camPlayPosTransform || shm->shoesDockSlots.size() != 3 ||
            shm->shoeboxes.size() != 2)
            return;
        const int cols = game::LevelManager::width, rows = game::LevelManager::height;
        // The board's cells change with a new level's map only: worked out again then.
        bool boardChanged = false;
        const auto& map = game::LevelManager::bitmap;
        if (!extentKnown_ || cols != extentCols_ || rows != extentRows_ || lm->unitWidth != extentUnitX_ ||
            lm->unitHeight != extentUnitZ_ || map.size() != extentMap_.size() ||
            !std::equal(map.begin(), map.end(), extentMap_.begin(),
                        [](const engine::Color& a, const engine::Color& b) { return engine::ColorsEqual(a, b); })) {
            BoardExtent fresh = ExtentOf(cols, rows, lm->unitWidth, lm->unitHeight,
                                         [&](int c, int r) { return !game::LevelManager::IsMapHole(r * cols + c); });
            // A new map may still lay out the same board: then nothing moves.
            boardChanged = !extentKnown_ || !(fresh == extent_);
            extent_ = std::move(fresh);
            extentCols_ = cols, extentRows_ = rows;
            extentUnitX_ = lm->unitWidth, extentUnitZ_ = lm->unitHeight;
            extentMap_ = map;
            extentKnown_ = true;
        }
        const BoardExtent& board = extent_;
        const float w = static_cast<float>(e.screenWidth), h = static_cast<float>(e.screenHeight);
        TiltForScreen(SideBySide(w, h));
        CameraLens lens;
        lens.rotation = cam->camPlayPosTransform->Rotation();
        if (const auto* camera = cam->gameObject->Get<engine::Camera>()) {
            lens.fieldOfView = camera->fieldOfView;
            lens.nearClip = camera->nearClip;
        }
        // The fit is a search over every piece's corners: made again only when what it depends on
        // changes (a new board, a resized screen), not every frame.
        if (!canvas_) canvas_ = e.scene.Find("canvas");
        const auto* canvasRect = canvas_ ? canvas_->Get<engine::RectTransform>() : nullptr;
        const engine::Insets safe = canvasRect ? canvasRect->safeArea : engine::Insets{};
        if (!fitted_ || boardChanged || w != fitW_ || h != fitH_ || !(lens == fitLens_) || !(safe == fitSafe_)) {
            fit_ = RememberedLayOut(board, w, h, lens, safe);
            fitW_ = w, fitH_ = h;
            fitLens_ = lens;
            fitSafe_ = safe;
            fitted_ = true;
        }
        const WorldLayout& next = fit_;

        const bool newBoard = !applied_ || boardChanged;
        const bool turned = applied_ && next.sideBySide != layout_.sideBySide;
        const bool resized = applied_ && next.pieceScale != layout_.pieceScale;
        if (newBoard) LayPlatform(board);
        if (newBoard || turned || resized) MovePieces(next, turned || resized);
        SizeShoes();

        GameObject* playPos = cam->camPlayPosTransform;
        if (!applied_ || !Near(playPos->Position(), next.camera)) {
            const bool atPlace = Near(cam->gameObject->Position(), playPos->Position());
            playPos->SetPosition(next.camera);
            if (!applied_ || atPlace) cam->gameObject->SetPosition(next.camera);
        }
        applied_ = true;
    }

private:
    // On a wide screen the play camera looks down more steeply than the scene has it: the shoes
    // in the dock, at the board's side rather than before it, show their tops and eyelets, and
    // the board's far rows are less foreshortened. The camera turns with its place unless it is
    // somewhere else for a moment.
    void TiltForScreen(bool wide) {
        auto* cam = refs.cameraManager;
        GameObject* playPos = cam->camPlayPosTransform;
        if (!tiltKnown_) sceneEuler_ = playPos->EulerAngles(), tiltKnown_ = true;
        const Vec3 want = sceneEuler_ + Vec3{wide ? kWideTilt : 0, 0, 0};
        if (Near(playPos->EulerAngles(), want)) return;
        const bool atPlace = Near(cam->gameObject->Position(), playPos->Position()) &&
                             Near(cam->gameObject->EulerAngles(), playPos->EulerAngles());
        playPos->SetEulerAngles(want);
        if (!applied_ || atPlace) cam->gameObject->SetEulerAngles(want);
    }
    static constexpr float kWideTilt = 20;  // degrees

    // One slab of platform per rectangle of the board's cells, reaching the rim's width beyond
    // them; slabs left from a board with more are hidden.
    void LayPlatform(const BoardExtent& board) {
        GameObject* o = gameObject;
        const float rim = PlatformRim(board);
        for (size_t k = 0; k < std::max(board.platform.size(), o->Children().size()); ++k) {
            GameObject* slab = o->Child(k);
            if (!slab) {
                slab = engine::Engine::Current().scene.Create("platform", o);
                auto* r = slab->Add<engine::MeshRenderer>();
                r->mesh = "board";
                r->materials.push_back(platformMaterial);
            }
            slab->SetActive(k < board.platform.size());
            if (k >= board.platform.size()) continue;
            const CellSpan& p = board.platform[k];
            slab->localPosition = {(p.x0 + p.x1) * 0.5f, 0, (p.z0 + p.z1) * 0.5f};
            slab->localScale = {p.x1 - p.x0 + 2 * rim, 1, p.z1 - p.z0 + 2 * rim};
        }
    }

    // Every shoe at the size of where it stands: the board's, the dock's, or on its way between
    // them. The laces hang on their shoes, so they follow; so does the tutorial's ghost shoe.
    // With the dock at the board's size and no shoe left smaller (pooled ones included: they come
    // back as they were), there is nothing to do: the common case, and a headless frame is cheap
    // enough for the loop to show.
    void SizeShoes() {
        if (layout_.pieceScale >= 1 && !anySmaller_) return;
        auto* shm = refs.shoeManager;
        bool smaller = false;
        const auto size = [&](GameObject* o, Vec3 at) {
            const float k = PieceScaleAt(layout_, extent_, at);
            if (std::fabs(o->localScale.x - k) > 1e-5f) o->localScale = {k, k, k};
            smaller = smaller || k < 1;
        };
        if (shm->shoesParent) {
            // The shoes are the parent's children: one placement for all of them.
            const engine::Mat4 toWorld = shm->shoesParent->LocalToWorld();
            for (GameObject* shoe : shm->shoesParent->Children())
                size(shoe, toWorld.MultiplyPoint(shoe->localPosition));
        }
        if (shm->tutGhost) size(shm->tutGhost, shm->tutGhost->Position());
        anySmaller_ = smaller;
    }

    void MovePieces(const WorldLayout& next, bool carryDock) {
        auto* shm = refs.shoeManager;
        const Vec3 scale = Vec3::One() * next.pieceScale;
        for (size_t k = 0; k < 2; ++k)
            if (GameObject* shelf = shm->shoeboxes[k]->gameObject->Parent()) {
                shelf->SetPosition(next.shelves[k]);
                shelf->localScale = scale;
            }
        for (size_t k = 0; k < 3; ++k) {
            GameObject* slot = shm->shoesDockSlots[k];
            slot->localScale = scale;
            const Vec3 was = slot->Position();
            if (Near(was, next.dock[k])) continue;
            slot->SetPosition(next.dock[k]);
            if (!carryDock) continue;
            // A shoe standing in this slot goes along; one on its way or in the hand is left to
            // its motion, which reads the slot where it is now.
            for (game::Shoes* s : game::ShoeManager::dockShoes)
                if (s && s->dockIndex == static_cast<int>(k) && Near(s->gameObject->Position(), was, 0.02f))
                    s->gameObject->SetPosition(next.dock[k]);
        }
        if (shm->shoesStartPos) shm->shoesStartPos->SetPosition(next.shoesStart);
        layout_ = next;
    }

    WorldLayout layout_;
    bool applied_ = false;
    bool anySmaller_ = false;  // a shoe was left at less than the board's size
    // The board's cells and the map they were read from.
    BoardExtent extent_;
    std::vector<engine::Color> extentMap_;
    int extentCols_ = 0, extentRows_ = 0;
    float extentUnitX_ = 0, extentUnitZ_ = 0;
    bool extentKnown_ = false;
    // The last fit and what it was made for.
    WorldLayout fit_;
    float fitW_ = 0, fitH_ = 0;
    CameraLens fitLens_;
    engine::Insets fitSafe_;
    const GameObject* canvas_ = nullptr;  // the interface's root: its safe area
    Vec3 sceneEuler_;                     // the play camera's angles as the scene sets them
    bool tiltKnown_ = false;
    bool fitted_ = false;
};

}  // namespace

void KeepLayout(engine::Engine& e, SceneRefs& r) {
    GameObject* o = e.scene.Create("layout");
    auto* keeper = o->Add<LayoutKeeper>();
    keeper->refs = r;
    keeper->platformMaterial = e.scene.CreateMaterial("board", palette::kBoard);
}

}  // namespace app

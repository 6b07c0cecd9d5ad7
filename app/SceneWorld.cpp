// The 3D world of the scene: camera and effects, the board's templates, the shoe and lace
// templates, the dock, the shoeboxes, particle effects and the sound sources.
#include <string>
#include <utility>

#include "app/Palette.h"
#include "app/SceneParts.h"
#include "game/GameCommon.h"
#include "game/board/LevelManager.h"
#include "game/flow/CameraManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/ThemeManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/shoes/Lace.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"
#include "game/shoes/Slot.h"

namespace app {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Quat;
using engine::Scene;
using engine::Vec3;

namespace {

// Creates a named object and sets its local position, so the coordinates count from the parent.
// Callers pass a null parent for objects that stand directly in the world, and may leave out the
// position where none matters yet.
GameObject* Obj(Scene& s, const char* name, GameObject* parent, const Vec3& pos = {}) {
    GameObject* o = s.Create(name, parent);
    o->localPosition = pos;
    return o;
}

// The colour may be left out, as it is for the two camera effects' materials, which then keep the
// default one.
Material* Mat(Scene& s, const char* name, const Color& c = {}) {
    return s.CreateMaterial(name, c);
}

// Hangs a renderer on the object and returns it, so the caller can append a second material or
// keep the pointer. A null material is skipped rather than stored, which leaves the list empty.
engine::MeshRenderer* Mesh(GameObject* o, const char* mesh, Material* m) {
    auto* r = o->Add<engine::MeshRenderer>();
    r->mesh = mesh;
    if (m) r->materials.push_back(m);
    return r;
}

// Makes an effect on an object of its own, left at the parking position. The caller keeps the
// returned pointer; to show the effect elsewhere, its object has to be moved first, as is done
// below for the level's finish effect.
engine::ParticleEffect* Particles(Scene& s, GameObject* parent, const std::string& name, const char* kind,
                                  const Color& c, float duration) {
    GameObject* o = Obj(s, name.c_str(), parent, game::kParkingPosition);
    auto* p = o->Add<engine::ParticleEffect>();
    p->kind = kind;
    p->color = c;
    p->duration = duration;
    return p;
}

// A shoe template with `slotCount` lace slots across its top, toe toward +z.
game::Shoes* ShoeTemplate(Scene& s, GameObject* parent, int slotCount, Material* gray, Material* borderMat,
                          Material* eyeletMat) {
    // One string serves as both the object's name and the mesh's: a count of 4 gives "shoe4", 6
    // gives "shoe6". A new slot count therefore needs a mesh of the matching name.
    const std::string name = "shoe" + std::to_string(slotCount);
    GameObject* root = Obj(s, name.c_str(), parent);
    root->SetActive(false);
    // The layer is looked up by name, so "Shoes" has to be defined in the scene before a template
    // is built. BuildWorld defines the layers first for this reason.
    root->layer = engine::physics::NameToLayer(s, "Shoes");
    auto* shoes = root->Add<game::Shoes>();
    shoes->anim = root->Add<engine::Animator>();
    shoes->collider = root->Add<engine::Collider>();
    shoes->collider->center = {0, 0.35f, 0};
    shoes->collider->size = {0.9f, 0.8f, 0.95f};
    // The collider starts switched off, so whoever puts a shoe into play has to enable it before
    // the shoe can be hit through it.
    shoes->collider->enabled = false;
    GameObject* body = Obj(s, "body", root);
    auto* mr = Mesh(body, name.c_str(), gray);
    // The body carries two material entries, both gray at first: Mesh adds one and this line the
    // other. Code that recolours a shoe has to deal with both entries.
    mr->materials.push_back(gray);
    shoes->shoeMeshRenderers.push_back(mr);
    GameObject* border = Obj(s, "border", root);
    Mesh(border, "border", borderMat);
    // The border stays hidden until it is switched on through the pointer kept in the shoe.
    border->SetActive(false);
    shoes->border = border;
    const float top = 0.44f;
    const float spacing = slotCount == 4 ? 0.13f : 0.095f;
    for (int k = 0; k < slotCount; ++k) {
        // Centres the row of slots on the shoe, then shifts it 0.04 toward the heel. With 4 slots
        // at 0.13, z runs from -1.5 * 0.13 - 0.04 = -0.235 to 0.155; with 6 slots at 0.095, from
        // -0.2775 to 0.1975. The closer spacing keeps six slots from needing much more length than
        // four.
        const float z = (static_cast<float>(k) - (static_cast<float>(slotCount) - 1) * 0.5f) * spacing - 0.04f;
        GameObject* slotObj = Obj(s, ("slot" + std::to_string(k)).c_str(), root, {0, top, z});
        auto* slot = slotObj->Add<game::Slot>();
        // The ID equals the slot's place in the shoe's list, counted from the heel end. The two
        // must stay in step if slots are ever reordered.
        slot->slotID = k;
        for (int e = 0; e < 2; ++e) {
            // The eyelets are children of the slot, so they move with it. The first in the list is
            // on the negative x side, the second on the positive.
            GameObject* eye = Obj(s, "eyelet", slotObj, {e == 0 ? -0.12f : 0.12f, 0, 0});
            Mesh(eye, "eyelet", eyeletMat);
            slot->eyelets.push_back(eye);
        }
        shoes->slots.push_back(slot);
    }
    return shoes;
}

// The clip's name also names the object, and the new source is returned for the caller to store.
engine::AudioSource* Sound(Scene& s, GameObject* parent, const std::string& clip) {
    GameObject* o = Obj(s, clip.c_str(), parent);
    auto* a = o->Add<engine::AudioSource>();
    a->clip = clip;
    return a;
}

}  // namespace

// Has to run before BuildWorld, which reads these pointers without checking them and fills in the
// managers' fields. Each manager gets a root object of its own; the camera manager's is "Main
// Camera", to which BuildWorld later adds the camera and its effects.
void CreateManagers(Scene& s, SceneRefs& r) {
    r.managers = Obj(s, "Managers", nullptr)->Add<game::Managers>();
    r.soundManager = Obj(s, "soundManager", nullptr)->Add<game::SoundManager>();
    r.characterManager = Obj(s, "characterManager", nullptr)->Add<game::CharacterManager>();
    GameObject* cam = Obj(s, "Main Camera", nullptr);
    r.cameraManager = cam->Add<game::CameraManager>();
    r.levelManager = Obj(s, "levelManager", nullptr)->Add<game::LevelManager>();
    r.themeManager = Obj(s, "themeManager", nullptr)->Add<game::ThemeManager>();
    r.laceManager = Obj(s, "laceManager", nullptr)->Add<game::LaceManager>();
    r.shoeManager = Obj(s, "shoeManager", nullptr)->Add<game::ShoeManager>();
    r.sceneManager = Obj(s, "sceneManager", nullptr)->Add<game::SceneManager>();
}

// Fills the managers in dependency order: layers before anything that looks one up, materials
// before the meshes that wear them, templates before the details added to them at the end. It
// appends to the managers' lists without clearing them, so a second run on the same managers would
// double their entries.
void BuildWorld(engine::Engine& e, SceneRefs& r) {
    Scene& s = e.scene;
    namespace pal = palette;

    // The collision layers: picking casts against the shoes', dragging against the drag surface's.
    for (const auto& [name, layer] : {std::pair<const char*, int>{"UI", 5}, {"Shoes", 8}, {"Drag", 9}, {"Board", 10}})
        s.DefineLayer(name, layer);

    // Materials.
    Material* tileNormal = Mat(s, "tileNormal", pal::kTile);
    Material* tileDisabled = Mat(s, "tileDisabled", pal::kTileDisabled);
    Material* tileForSale = Mat(s, "tileForSale", pal::kTileForSale);
    Material* tileLocked = Mat(s, "tileLocked", pal::kTileLocked);
    Material* shoeGray = Mat(s, "shoeGray", pal::kShoeGray);
    Material* shoeGrayFinished = Mat(s, "shoeGrayFinished", pal::kShoeGrayFinished);
    Material* borderMat = Mat(s, "border", Color::FromBytes(255, 214, 92));
    Material* eyeletMat = Mat(s, "eyelet", Color::FromBytes(150, 150, 160));
    Material* dockMat = Mat(s, "dockStand", Color::FromBytes(255, 226, 196));
    Material* markerMat = Mat(s, "marker", Color(1, 1, 1, 0.55f));
    Material* handMat = Mat(s, "hand", Color::FromBytes(255, 255, 255));
    // The shoe's gray with an alpha of 0.6, so the tutorial's shoe differs from a real one by its
    // opacity.
    Material* ghostMat = Mat(s, "tutGhost", Color(pal::kShoeGray.r, pal::kShoeGray.g, pal::kShoeGray.b, 0.6f));
    auto* lm = r.levelManager;
    auto* shm = r.shoeManager;
    auto* lam = r.laceManager;
    // One pass adds a material to four lists, so a colour's index means the same colour in all of
    // them. Laces and finished laces start with equal colours but have separate materials, so
    // changing one leaves the other alone.
    for (int c = 0; c < pal::kColorCount; ++c) {
        const std::string id = std::to_string(c);
        shm->shoesMats.push_back(s.CreateMaterial("shoe" + id, pal::kLace[c]));
        lam->laceMats.push_back(s.CreateMaterial("lace" + id, pal::kLace[c]));
        lam->laceMats_Finished.push_back(s.CreateMaterial("laceFinished" + id, pal::kLace[c]));
        shm->shoeboxMats.push_back(s.CreateMaterial("box" + id, pal::kLace[c]));
    }
    // Added after the loop, so the rainbow material follows the plain colours, at index
    // kColorCount in a list that began empty. Adding it earlier would shift the box colours
    // against the shoe and lace colours.
    shm->shoeboxMats.push_back(Mat(s, "boxRainbow", Color::FromBytes(255, 255, 255)));
    shm->shoesMatGray = shoeGray;
    shm->shoesMatGray_Finished = shoeGrayFinished;
    // The level manager gets these two materials directly. The for-sale and locked ones are not
    // handed over here; they reach the board through their templates' meshes.
    lm->tile_Normal = tileNormal;
    lm->tile_Disabled = tileDisabled;

    // Camera with its two full-screen effects.
    GameObject* cam = r.cameraManager->gameObject;
    auto* camera = cam->Add<engine::Camera>();
    camera->background = pal::kBackgroundTop;
    // The engine and the camera manager hold the same camera, so a change made through one is seen
    // by the other.
    e.mainCamera = camera;
    r.cameraManager->camera = camera;
    auto* gray = cam->Add<game::GrayScaling>();
    gray->mat = Mat(s, "grayScale");
    gray->effect = "grayscale";
    // The grayscale effect starts disabled and waits for its script to be enabled.
    gray->enabled = false;
    r.cameraManager->grayscalingScript = gray;
    // The same material the effect uses, not a second one, so values set on it through the manager
    // reach the effect.
    r.cameraManager->grayScaleMat = gray->mat;
    auto* pix = cam->Add<game::PixelateCamera>();
    pix->mat = Mat(s, "pixelate");
    pix->effect = "pixelate";
    r.cameraManager->camPlayPosTransform = Obj(s, "camPlayPos", nullptr);
    r.cameraManager->camFinishPosTransform = Obj(s, "camFinishPos", nullptr);

    // Templates live under an inactive root; clones are made active under their parents.
    GameObject* templates = Obj(s, "templates", nullptr);
    templates->SetActive(false);
    const Quat flat = Quat::Euler({90, 0, 0});  // tile meshes lie in their x-y plane, top toward -z

    // Stands outside the templates' root, so tiles placed under it are not hidden along with the
    // templates.
    lm->tileParent = Obj(s, "tileParent", nullptr);
    GameObject* tile = Obj(s, "tileTemplate", templates);
    tile->localRotation = flat;
    Mesh(tile, "tile", tileNormal);
    lm->tileTemplate = tile;
    GameObject* forSale = Obj(s, "tileForSaleTemplate", templates);
    forSale->localRotation = flat;
    Mesh(forSale, "tileForSale", tileForSale);
    // The tile is turned by 90 degrees about x, so a child's local -z points up in the world: z =
    // -0.12 lifts the text 0.12 above the tile, while local y runs along the board's depth.
    GameObject* price = Obj(s, "price", forSale, {0.12f, 0, -0.12f});
    auto* priceText = price->Add<engine::Text>();
    priceText->fontSize = 0.32f;
    priceText->color = pal::kForSaleInk;
    lm->tileForSaleTemplate = forSale;
    GameObject* locked = Obj(s, "lockedTileTemplate", templates);
    locked->localRotation = flat;
    Mesh(locked, "lockedTile", tileLocked);
    GameObject* number = Obj(s, "number", locked, {0.13f, 0, -0.12f});
    auto* numberText = number->Add<engine::Text>();
    numberText->fontSize = 0.42f;
    numberText->color = pal::kLockedInk;
    lm->lockedTileTemplate = locked;

    // Shoes.
    shm->shoesParent = Obj(s, "shoesParent", nullptr);
    shm->shoeTemplate4 = ShoeTemplate(s, templates, 4, shoeGray, borderMat, eyeletMat);
    shm->shoeTemplate6 = ShoeTemplate(s, templates, 6, shoeGray, borderMat, eyeletMat);
    shm->shoesStartPos = Obj(s, "shoesStartPos", nullptr, {0, 0.5f, -10.5f});
    for (int k = 0; k < 3; ++k) {
        // The three slots stand at x = -2.2, 0 and 2.2, in the list from left to right. Their
        // number matches the three dock places that LayOut works out.
        GameObject* slot =
            Obj(s, ("dockSlot" + std::to_string(k)).c_str(), nullptr, {(static_cast<float>(k) - 1) * 2.2f, 0, -5.6f});
        // The stand is a child of the slot, so moving or scaling the slot takes the stand with it.
        GameObject* stand = Obj(s, "stand", slot, {0, -0.02f, 0});
        Mesh(stand, "dockStand", dockMat);
        shm->shoesDockSlots.push_back(slot);
    }
    shm->hammerParticle = Particles(s, nullptr, "hammerParticle", "smash", Color::FromBytes(255, 240, 200), 0.6f);
    // Three effects of each kind are kept, so up to three of a kind can run at once on separate
    // objects.
    for (int k = 0; k < 3; ++k) {
        shm->shoeboxParticles.push_back(Particles(s, nullptr, "shoeboxParticle" + std::to_string(k), "sparkle",
                                                  Color::FromBytes(255, 230, 120), 0.7f));
        shm->finishParticles.push_back(
            Particles(s, nullptr, "finishParticle" + std::to_string(k), "ring", Color::FromBytes(255, 255, 255), 0.6f));
        lm->tileUnlockParticles.push_back(Particles(s, nullptr, "tileUnlockParticle" + std::to_string(k), "dust",
                                                    Color::FromBytes(190, 240, 200), 0.7f));
    }

    // Shoeboxes above the board, each on a shelf of its own: the box leaves it to pack a shoe on
    // the board and comes back, and the look draws its trip from there.
    for (int k = 0; k < 2; ++k) {
        // Shelf 0 is at the left, shelf 1 at the right; LayOut likewise works out two shelf
        // places. The box is the shelf's child, so its own local position is its offset from the
        // shelf.
        GameObject* shelf = Obj(s, ("shelf" + std::to_string(k)).c_str(), nullptr, {k == 0 ? -2.0f : 2.0f, 0, 5.0f});
        GameObject* box = Obj(s, ("shoebox" + std::to_string(k)).c_str(), shelf);
        auto* sb = box->Add<game::Shoebox>();
        // Equals the box's place in the shoebox list, since the boxes are appended in the same
        // order.
        sb->index = k;
        sb->anim = box->Add<engine::Animator>();
        GameObject* body = Obj(s, "body", box);
        // Body first, then lid, both starting with the first colour's material. The material list
        // must already be filled here, or index 0 would read past its end.
        sb->shoeboxMeshRenderers.push_back(Mesh(body, "shoebox", shm->shoeboxMats[0]));
        GameObject* lid = Obj(s, "lid", box, {0, 0.55f, 0.45f});
        sb->shoeboxMeshRenderers.push_back(Mesh(lid, "shoeboxLid", shm->shoeboxMats[0]));
        sb->shoesPos = Obj(s, "shoesPos", box, {0, 0.04f, 0});  // on the box floor, under the shut lid
        shm->shoeboxes.push_back(sb);
    }

    // Laces.
    lam->laceParent = Obj(s, "laceParent", nullptr);
    GameObject* lace = Obj(s, "laceTemplate", templates);
    auto* laceComp = lace->Add<game::Lace>();
    // Starts with the first lace colour, so this too must come after the loop that fills the lace
    // materials.
    laceComp->meshRenderer = Mesh(lace, "lace", lam->laceMats[0]);
    laceComp->bender = lace->Add<engine::Bender>();
    // The lace has two splines, each on a child object of its own, so one can be changed without
    // disturbing the other.
    laceComp->spline = Obj(s, "spline", lace)->Add<engine::Spline>();
    laceComp->movingSpline = Obj(s, "movingSpline", lace)->Add<engine::Spline>();
    lam->laceTemplate = lace;
    lam->splineParent = Obj(s, "splineParent", nullptr);

    // Input: the drag surface, the lift offset, the drag target and the landing marker.
    auto* cm = r.characterManager;
    // The collider is 0.1 high and centred at y = -0.05, so its upper face lies at y = 0. At 60 by
    // 60 it reaches 30 units each way, well beyond the board and dock, so a drag that strays past
    // them still meets the surface.
    GameObject* drag = Obj(s, "dragSurface", nullptr, {0, -0.05f, 0});
    drag->layer = engine::physics::NameToLayer(s, "Drag");
    cm->dragCollider = drag->Add<engine::Collider>();
    cm->dragCollider->size = {60, 0.1f, 60};
    cm->shoesSelectingOffset = Obj(s, "shoesSelectingOffset", nullptr);
    cm->shoesSelectingTarget = Obj(s, "shoesSelectingTarget", nullptr);
    cm->landingArea = Obj(s, "landingArea", nullptr, game::kParkingPosition);
    Mesh(cm->landingArea, "landingMarker", markerMat);
    cm->finishParticle =
        Particles(s, nullptr, "levelFinishParticle", "confetti", Color::FromBytes(255, 255, 255), 2.5f);
    // Overrides the parking position Particles gave it: this effect has a fixed place above the
    // board.
    cm->finishParticle->gameObject->localPosition = {0, 4, 2};

    // Tutorial hand.
    GameObject* handParent = Obj(s, "tutHandParent", nullptr);
    // The hand and the ghost shoe share this parent, so switching it on or off shows or hides both
    // together.
    handParent->SetActive(false);
    GameObject* hand = Obj(s, "tutHand", handParent, game::kParkingPosition);
    Mesh(hand, "hand", handMat);
    shm->tutTrail = hand->Add<engine::Trail>();
    shm->tutHandTransform = hand;
    // The shoe the hand carries wears the outline of a picked shoe.
    shm->tutGhost = Obj(s, "tutGhost", handParent, game::kParkingPosition);
    Mesh(shm->tutGhost, "shoe4", ghostMat);
    auto* ghostOutline = shm->tutGhost->Add<engine::Outline>();
    ghostOutline->enabled_ = true;
    // Width and colour are read from the shoe manager at this moment. If its values change later,
    // the ghost's outline has to be set again to match a picked shoe.
    ghostOutline->width = shm->shoesOutlineWidth;
    ghostOutline->color = shm->shoesOutlineColor;
    // The hand's path stands outside the hand's parent, so it stays active while the hand is
    // hidden.
    shm->tutHandSpline = Obj(s, "tutHandSpline", nullptr)->Add<engine::Spline>();

    // Sounds.
    auto* snd = r.soundManager;
    GameObject* sounds = snd->gameObject;
    // Each under the clip's name; the coins' five stand after "wrong" (a null member).
    using Source = engine::AudioSource* game::SoundManager::*;
    // Pairs a field of the sound manager with its clip. A new single sound needs a field and a row
    // here; the row's position also sets when its object is made.
    const std::pair<Source, const char*> clips[] = {{&game::SoundManager::finishLevel, "finishLevel"},
                                                    {&game::SoundManager::complete, "complete"},
                                                    {&game::SoundManager::click, "click"},
                                                    {&game::SoundManager::startGame, "startGame"},
                                                    {&game::SoundManager::gameOver, "gameOver"},
                                                    {&game::SoundManager::wrong, "wrong"},
                                                    {nullptr, "coin"},
                                                    {&game::SoundManager::hammer, "hammer"},
                                                    {&game::SoundManager::swap, "swap"},
                                                    {&game::SoundManager::tileUnlock, "tileUnlock"},
                                                    {&game::SoundManager::boxClose, "boxClose"},
                                                    {&game::SoundManager::laceFlying, "laceFlying"},
                                                    {&game::SoundManager::shoeFinish, "shoeFinish"},
                                                    {&game::SoundManager::shoeLanding, "shoeLanding"},
                                                    {&game::SoundManager::pickUp, "pickUp"},
                                                    {&game::SoundManager::laceArrive, "laceArrive"},
                                                    {&game::SoundManager::dropRefused, "dropRefused"},
                                                    {&game::SoundManager::shuffle, "shuffle"},
                                                    {&game::SoundManager::pack, "pack"}};
    for (const auto& [member, clip] : clips) {
        if (member) {
            // Stores the new source in the field the row points to, on this sound manager.
            snd->*member = Sound(s, sounds, clip);
            continue;
        }
        // The coin row yields five sources, "coin0" to "coin4", appended to the list in that
        // order.
        for (int k = 0; k < 5; ++k) snd->coins.push_back(Sound(s, sounds, clip + std::to_string(k)));
    }

    // A price reads as a price: a coin before the number; a locked tile's count has a padlock.
    // Made last: the effects draw their patterns from the numbers of the objects made before.
    GameObject* priceCoin = Obj(s, "priceCoin", forSale, {-0.25f, 0, -0.13f});
    priceCoin->localScale = {0.5f, 0.5f, 0.5f};
    Mesh(priceCoin, "coin", Mat(s, "tileCoin", pal::kCoinGold));
    GameObject* padlock = Obj(s, "padlock", locked, {-0.17f, 0.02f, -0.13f});
    padlock->localScale = {0.85f, 0.85f, 0.85f};
    // Uses the same ink colour as the number beside it, in a material of its own.
    Mesh(padlock, "padlock", Mat(s, "tilePadlock", pal::kLockedInk));
}

}  // namespace app

// The shoes on the board and in the dock: the pool, dealing and the colour choice
// (ShoeManager.cpp), the merge pass (ShoeManager_Merge.cpp), the out-of-space check and box
// re-check (ShoeManager_Watchers.cpp), shoebox helpers (ShoeManager_Boxes.cpp) and the tutorial
// (ShoeManager_Tutorial.cpp).
#pragma once

#include <vector>

#include "engine/Curve.h"
#include "engine/Engine.h"
#include "game/rules/Cells.h"
#include "game/rules/Deal.h"
#include "game/shoes/Lace.h"

namespace game {

class Shoes;
class Lace;
class Shoebox;

class ShoeManager : public engine::ComponentT<ShoeManager> {
public:
    // --- Shared state ----------------------------------------------------------------------
    static inline std::vector<Shoes*> allShoes, availableShoes, activeShoes, dockShoes;
    static inline Shoes* currentShoes = nullptr;
    static inline int shoesInDock = 0;
    static inline int shoesOnBoard = 0;
    static inline int landedShoeCount = 0;
    static inline int lastLandingIndex = -1;
    // The merge pass's working lists. The cycles run on a copy of the board (rules::RunCycles);
    // sortingShoes is given the last cycle's holders, the gatherer first, and keeps them until the
    // next pass chooses a colour. The cycles run until no colour is shared, so the shared colours
    // and their counts (commonColorIDs, commonColorCounts) are empty whenever a pass has run.
    static inline std::vector<Shoes*> connectingShoes, sortingShoes;
    static inline std::vector<int> commonColorIDs, commonColorCounts;
    static inline LaceLocks lockedLaces;
    static inline std::vector<Shoes*> finishedShoes;
    static inline std::vector<int> availableColorIDs_ForShoeboxes;
    static inline Shoes* shoesTemplate = nullptr;
    static inline int scoreToIncreaseColor = 1;
    static inline int shoeBoxParticleIndex = 0;

    int maxColorCount = 6;
    int currentMaxColorCount = 3;
    int finishParticleIndex = 0;

    // --- Tuning: dealing and colours ---------------------------------------------------------
    engine::GameObject* shoesParent = nullptr;
    Shoes* shoeTemplate4 = nullptr;
    Shoes* shoeTemplate6 = nullptr;
    std::vector<engine::GameObject*> shoesDockSlots;
    int minLace = 2, maxLace = 4;
    int maxSameColorCount = 3;
    float maxColorAtMilestone = 0.6f;

    // --- Tuning: shoe motion -------------------------------------------------------------------
    engine::GameObject* shoesStartPos = nullptr;
    float shoesAppearDuration = 0.3f;
    float shoesAppearInterval = 0.07f;
    engine::AnimationCurve appearCurve = engine::AnimationCurve::Overshoot(0.06f);
    std::vector<engine::Material*> shoesMats;
    engine::Material* shoesMatGray = nullptr;
    engine::Material* shoesMatGray_Finished = nullptr;
    float shoeLandingDuration = 0.18f;
    float swapDuration = 0.2f;
    float shoeJumpingDuration = 0.42f;
    float shoeJumpingMaxHeight = 2.2f;
    engine::AnimationCurve shoeJumpingHeightCurve = engine::AnimationCurve::Arc();
    float shoesOutlineWidth = 5;
    engine::Color shoesOutlineColor{1, 0.85f, 0.3f, 1};
    engine::ParticleEffect* hammerParticle = nullptr;

    // --- Tuning: collector weights -------------------------------------------------------------
    int colorWeight = 10, freeSlotWeight = 3, otherColorCountWeight = 2, colorCountWeight = 1;

    // --- Tuning: shoeboxes ---------------------------------------------------------------------
    std::vector<Shoebox*> shoeboxes;
    std::vector<engine::Material*> shoeboxMats;
    std::vector<engine::ParticleEffect*> shoeboxParticles;
    std::vector<engine::ParticleEffect*> finishParticles;

    // --- Tuning: tutorial hand -----------------------------------------------------------------
    engine::GameObject* tutHandTransform = nullptr;
    engine::Spline* tutHandSpline = nullptr;
    float splineHandleLengthRatio = 0.4f;
    float tutSplineOffset = 1.2f;
    float tutSplineHeight = 1.5f;
    float tutHandMovingDuration = 1.1f;
    float tutHandPause = 0.45f;
    float tutHandStop = 0.35f;
    engine::Trail* tutTrail = nullptr;
    float tutTrailTime = 0.35f;
    // A see-through copy of the shoe that the hand carries as the finger would, lifted and led
    // the way a real drag carries it, so that it ends over the cell the hand points at. A child of
    // the hand's parent; its mesh follows the shoe's.
    engine::GameObject* tutGhost = nullptr;

    void Awake() override;
    // Puts every shared value back as a new run of the game has it: the one reset of this
    // manager's statics, run by its creation step and by the test scenes.
    static void ResetStatics();
    void Init();

    // Pool and dealing.
    void PrepareShoes(bool destroy);
    void PreSpawnShoes();
    void PreSpawnAPairOfShoesAt(int index);
    void SpawnFirstShoes();
    engine::Seq SpawnFirstShoes_();
    void SpawnShoes();
    void PutAPairOfShoesAt(int index);
    void PutAPairOfShoesAt(int index, const std::vector<int>& cols);
    [[nodiscard]] int GetAColorID(const std::vector<int>& colIDs_);
    // What the colour pick reads from the game at this moment: the board's fill, the bands of
    // LevelManager.priorities and the boxes.
    struct PickInputs {
        float fill = 0;
        std::vector<rules::Band> bands;
        std::vector<rules::Box> boxes;
        [[nodiscard]] rules::PickContext Context() const { return {fill, bands, boxes}; }
    };
    [[nodiscard]] PickInputs ReadPickInputs() const;
    // The boxes as the rules see them, in array order.
    [[nodiscard]] std::vector<rules::Box> Boxes() const;
    [[nodiscard]] rules::DealTuning DealTuning(int slotCount) const;
    // Takes a shoe from the front of the pool or clones the template; sets currentShoes.
    Shoes* TakeShoe();

    // Merge pass.
    void CollectConnectingShoes(int index);
    void Sort();
    engine::Seq Sort_();
    engine::Seq AfterMathSort_(std::vector<Shoes*> shoes_);
    [[nodiscard]] static int HaveCommonColors(const Shoes* shoes0, const Shoes* shoes1);
    void MoveLaces();
    // Finishes every complete board shoe and gives every finished one its colour.
    void FinishSweep();

    // Watchers.
    engine::Seq CheckOutOfSpace_();
    engine::Seq DoubleCheckShoeboxes_();
    [[nodiscard]] bool IsBoardFull() const;

    // Shoeboxes.
    [[nodiscard]] bool HaveShoeboxWithColor(int colID) const;
    void PlayShoeBoxParticle(engine::Vec3 pos);
    void PlayFinishParticleAt(engine::Vec3 pos);
    // The box search of a finished shoe: a ready box of its colour, else a ready rainbow box,
    // from lastCollectShoeBoxIndex onwards. Returns true when a box took the shoe.
    bool FindBoxFor(Shoes* shoe);

    // The shoe whose place is dock slot `slot`: waiting there (also after a refused drop sent it
    // back, when it is no longer listed in dockShoes), flying in or back, or carried; else none.
    [[nodiscard]] static Shoes* DockSlotShoe(int slot);
    // A shoe flies after a drop (to a cell or back to the dock) with the input gate closed.
    [[nodiscard]] static bool AnyShoeLanding();
    // Under the finger now: the shoe cannot be packed or queued for a box meanwhile.
    [[nodiscard]] static bool IsCarried(const Shoes* shoe);

    // Tutorial.
    void SpawnShoes_Tut();
    void AnimateTutHand(int shoeIndex_, int index_);
    // Whether the hand is showing a move (the tutorial's or a hint's); it shows until a shoe is picked.
    [[nodiscard]] bool TutHandShowing() const { return IsRunning(tutHand_); }
    // After a refused drop on level 1: the hand shows the move of the current step again.
    void ShowTutorialHandAgain();
    // fromCell >= 0: the hand shows the swap instead, from the shoe on that board cell, until the
    // swap stops waiting or a shoe is lifted.
    engine::Seq AnimateTutHand_(int shoeIndex, int index, int fromCell = -1);
    // The swap's first use: the hand drags the board shoe on `fromCell` over `index`.
    void AnimateSwapHand(int fromCell, int index);
    void AlignSplineWithPoints(engine::Spline* spline, const std::vector<engine::Vec3>& points_);
    // The drag a player must make for the shoe of dock slot `shoeIndex` to be carried over the
    // centre of board cell `index`: where the finger presses the shoe, and where on the drag
    // surface it must then be, as the touch input lifts and leads a carried shoe.
    struct TutorialDrag {
        engine::Vec3 press, release;
    };
    [[nodiscard]] TutorialDrag TutorialDragFor(int shoeIndex, int index, int fromCell = -1) const;
    [[nodiscard]] engine::Vec3 HandOrigin(int shoeIndex, int fromCell) const;
    // Where the carried shoe of that drag stands while the finger is seen at `finger` (any point
    // on the camera's ray through the finger).
    [[nodiscard]] engine::Vec3 CarriedShoeAt(int shoeIndex, const TutorialDrag& drag, engine::Vec3 finger,
                                             int fromCell = -1) const;
    // The tutorial step that a landing runs on level 1 after its merge call.
    void TutorialStepAfterLanding();

    // Both of the first two shoeboxes are open and waiting (a box the scene lacks counts as ready).
    [[nodiscard]] bool FirstTwoBoxesReady() const;

private:
    engine::SeqHandle outOfSpaceCheck_, boxRecheck_, tutHand_;
    mutable std::vector<rules::Cell> boardCells_;
};

}  // namespace game

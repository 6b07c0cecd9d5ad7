// Reads the tuning values of scene.json into the managers and checks them. A bad file is
// refused with one message naming the file, the field and what is wrong.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/Game.h"
#include "app/SceneParts.h"
#include "engine/backend/core/Png.h"
#include "game/board/LevelManager.h"
#include "game/flow/CameraManager.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"

namespace app {

using nlohmann::json;

namespace {

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// Finds the range of a field; every number the reader takes has one.
const SceneRange* RangeOf(const std::string& field) {
    for (const SceneRange& r : SceneRanges())
        if (r.field == field) return &r;
    return nullptr;
}

class Reader {
public:
    Reader(const json& root, std::string file) : root_(root), file_(std::move(file)) {}
    [[nodiscard]] bool Ok() const { return error_.empty(); }
    [[nodiscard]] const std::string& Error() const { return error_; }

    void Fail(const std::string& field, const std::string& what) {
        if (error_.empty()) error_ = file_ + ": " + field + ": " + what;
    }

    const json* Section(const std::string& name) {
        if (!root_.is_object() || !root_.contains(name)) {
            Fail(name, "missing section");
            return nullptr;
        }
        if (!root_[name].is_object()) {
            Fail(name, "must be an object");
            return nullptr;
        }
        return &root_[name];
    }

    const json* Field(const json* sec, const std::string& section, const std::string& key) {
        if (!sec) return nullptr;
        if (!sec->contains(key)) {
            Fail(section + "." + key, "missing field");
            return nullptr;
        }
        return &(*sec)[key];
    }

    // A number within its field's range (a whole one for whole fields), checked as it is read:
    // false with the failure said, where `where` names the field or its entry.
    bool InRange(const json& v, const std::string& field, const std::string& where, double& out) {
        const SceneRange* r = RangeOf(field);
        if (!r) {
            Fail(where, "has no range to check it against");
            return false;
        }
        const std::string range = Number(r->lo) + " to " + Number(r->hi);
        if (r->whole ? !v.is_number_integer() : !v.is_number()) {
            Fail(where, r->whole ? "must be a whole number from " + range : "must be a number from " + range);
            return false;
        }
        // Compared as written, before any conversion: 2^31 is not -2^31, and 2^64 is not 0.
        const double d = v.get<double>();
        if (!(d >= r->lo && d <= r->hi)) {
            Fail(where, "must lie within " + range);
            return false;
        }
        out = d;
        return true;
    }

    void Float(const json* sec, const std::string& section, const std::string& key, float& out) {
        const json* f = Field(sec, section, key);
        double v = 0;
        if (f && InRange(*f, section + "." + key, section + "." + key, v)) out = static_cast<float>(v);
    }
    void Int(const json* sec, const std::string& section, const std::string& key, int& out) {
        const json* f = Field(sec, section, key);
        double v = 0;
        if (f && InRange(*f, section + "." + key, section + "." + key, v)) out = static_cast<int>(v);
    }
    void Bool(const json* sec, const std::string& section, const std::string& key, bool& out) {
        const json* f = Field(sec, section, key);
        if (!f) return;
        if (!f->is_boolean()) return Fail(section + "." + key, "must be true or false");
        out = f->get<bool>();
    }
    void Vec3(const json* sec, const std::string& section, const std::string& key, engine::Vec3& out) {
        const json* f = Field(sec, section, key);
        if (!f) return;
        const std::string field = section + "." + key;
        if (!f->is_array() || f->size() != 3) return Fail(field, "must be an array of three numbers");
        double v[3] = {};
        for (size_t i = 0; i < 3; ++i)
            if (!InRange((*f)[i], field, field + "[" + std::to_string(i) + "]", v[i])) return;
        out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    }
    template <class T>
    void List(const json* sec, const std::string& section, const std::string& key, std::vector<T>& out) {
        const json* f = Field(sec, section, key);
        if (!f) return;
        const std::string field = section + "." + key;
        if (!f->is_array()) return Fail(field, "must be a list");
        std::vector<T> v;
        for (size_t i = 0; i < f->size(); ++i) {
            const json& x = (*f)[i];
            const std::string where = field + "[" + std::to_string(i) + "]";
            if constexpr (std::is_same_v<T, std::string>) {
                if (!x.is_string()) return Fail(where, "must be a text");
                v.push_back(x.get<std::string>());
            } else {
                double d = 0;
                if (!InRange(x, field, where, d)) return;
                v.push_back(static_cast<T>(d));
            }
        }
        out = std::move(v);
    }

private:
    const json& root_;
    std::string file_;
    std::string error_;
};

// The most shoeboxes a goal may ask for: far more than a level holds, and small enough that the
// colour milestone (a share of the goal) stays a small int.
constexpr long long kMaxGoal = 100000;

// A whole decimal number from 1 to kMaxGoal.
bool GoalCount(const std::string& s) {
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    return v >= 1 && v <= kMaxGoal;
}

// A decimal number in the "0.45" form; false when it does not parse.
bool ParseDecimal(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    parts.push_back(cur);
    return parts;
}

// Why the play camera does not show the whole board of a level image, or "" when it does. The
// field of view is chosen by the screen's shape; each is tried at the tallest screen it serves
// (the narrowest view), the last at a 21:9 phone.
std::string BoardOutOfView(const game::CameraManager& cam, const game::LevelManager& lm, int width, int height) {
    const engine::Camera* camera = cam.gameObject->Get<engine::Camera>();
    if (!camera || !cam.camPlayPosTransform) return "";
    const engine::Mat4 view = cam.camPlayPosTransform->LocalToWorld().Inverse();
    const float halfW = static_cast<float>(width) * lm.unitWidth * 0.5f;
    const float halfH = static_cast<float>(height) * lm.unitHeight * 0.5f;
    const struct {
        float tallness;  // screen height over width
        const char* fov;
        float degrees;
    } shapes[] = {{1.3679f, "fovIpad", cam.fovIpad},
                  {1.6799f, "fovIphone4", cam.fovIphone4},
                  {1.7999f, "fovIphone6", cam.fovIphone6},
                  {21.0f / 9.0f, "fovIphoneX", cam.fovIphoneX}};
    for (const auto& shape : shapes) {
        const engine::Mat4 proj =
            engine::Mat4::Perspective(shape.degrees, 1.0f / shape.tallness, camera->nearClip, camera->farClip);
        for (const float x : {-halfW, halfW})
            for (const float z : {-halfH, halfH}) {
                const engine::Vec3 v = view.MultiplyPoint({x, 0, z});
                const engine::Vec3 ndc = proj.Project(v);
                if (v.z > camera->nearClip && v.z < camera->farClip && std::fabs(ndc.x) <= 1 && std::fabs(ndc.y) <= 1)
                    continue;
                return "a board of " + std::to_string(width) + "x" + std::to_string(height) +
                       " cells (levelManager.unitWidth, unitHeight) is not all in view of the play camera " +
                       "(cameraManager.camPlayPosition, camPlayEuler, " + shape.fov + ") on a screen " +
                       Number(shape.tallness).substr(0, 4) + " times as tall as wide";
            }
    }
    return "";
}

}  // namespace

const std::vector<SceneRange>& SceneRanges() {
    // Durations are seconds; a few seconds at most keep every wait of the game short. Sizes and
    // offsets are world units (a cell is 1). Weights, prices and counts stay far enough below the
    // int limit that the sums and products the game forms with them cannot overflow.
    static const std::vector<SceneRange> ranges = {
        {"sceneManager.showHideUITime", 0, 5, false},
        {"sceneManager.buttonAnimateScaleMult", 0.5, 2, false},
        {"sceneManager.buttonAnimateTime", 0, 2, false},
        {"characterManager.blackScreenShowTime", 0, 5, false},
        {"characterManager.blackScreenHideTime", 0, 5, false},
        {"characterManager.shoesDragMult", 0.5, 2, false},
        {"characterManager.shoesFollowSpeed", 2, 100, false},
        {"characterManager.liftOffset", -3, 3, false},
        {"cameraManager.minShakeAmount", 0, 2, false},
        {"cameraManager.maxShakeAmount", 0, 2, false},
        {"cameraManager.minShakeDuration", 0, 1, false},
        {"cameraManager.maxShakeDuration", 0, 1, false},
        {"cameraManager.minShakeCount", 0, 50, true},
        {"cameraManager.maxShakeCount", 0, 50, true},
        {"cameraManager.shakeAmountMult", 0, 1, false},
        {"cameraManager.fovIpad", 20, 100, false},
        {"cameraManager.fovIphone4", 20, 100, false},
        {"cameraManager.fovIphone6", 20, 100, false},
        {"cameraManager.fovIphoneX", 20, 100, false},
        {"cameraManager.camPlayPosition", -1000, 1000, false},
        {"cameraManager.camPlayEuler", -720, 720, false},
        {"cameraManager.camFinishPosition", -1000, 1000, false},
        {"cameraManager.camFinishEuler", -720, 720, false},
        {"cameraManager.transformDelay", 0, 5, false},
        {"cameraManager.transformTime", 0, 5, false},
        {"cameraManager.grayScaleDuration", 0, 5, false},
        {"cameraManager.widthPixel", 1, 8192, true},
        {"levelManager.unitWidth", 0.5, 3, false},
        {"levelManager.unitHeight", 0.5, 3, false},
        {"levelManager.tileForSalePrice", 0, 1000000, true},
        {"levelManager.rainbowEveryColors", 0, 1000, false},
        {"levelManager.maxColorCounts", 3, 9, true},
        {"levelManager.maxColorCountLimit", 3, 9, true},
        {"levelManager.coinPerLevel", 0, 1000000, true},
        {"levelManager.coinHapticCount", 1, 100, true},
        {"levelManager.coinHapticDelay", 0, 5, false},
        {"levelManager.coinHapticIntervalMin", 0, 1, false},
        {"levelManager.coinHapticIntervalMax", 0, 1, false},
        {"levelManager.levelToUnlockBoosters", 1, 100000, true},
        {"levelManager.boosterPrices", 0, 1000000, true},
        {"shoeManager.minLace", 1, 4, true},
        {"shoeManager.maxLace", 1, 4, true},
        {"shoeManager.maxSameColorCount", 1, 6, true},
        {"shoeManager.maxColorAtMilestone", 0, 10, false},
        {"shoeManager.shoesAppearDuration", 0, 5, false},
        {"shoeManager.shoesAppearInterval", 0, 2, false},
        {"shoeManager.shoeLandingDuration", 0, 2, false},
        {"shoeManager.swapDuration", 0, 2, false},
        {"shoeManager.shoeJumpingDuration", 0, 5, false},
        {"shoeManager.shoeJumpingMaxHeight", 0, 20, false},
        {"shoeManager.shoesOutlineWidth", 0, 50, false},
        {"shoeManager.colorWeight", -10000, 10000, true},
        {"shoeManager.freeSlotWeight", -10000, 10000, true},
        {"shoeManager.otherColorCountWeight", -10000, 10000, true},
        {"shoeManager.colorCountWeight", -10000, 10000, true},
        {"shoeManager.splineHandleLengthRatio", 0, 2, false},
        {"shoeManager.tutSplineOffset", -10, 10, false},
        {"shoeManager.tutSplineHeight", -10, 10, false},
        {"shoeManager.tutHandMovingDuration", 0, 10, false},
        {"shoeManager.tutHandPause", 0, 10, false},
        {"shoeManager.tutHandStop", 0, 10, false},
        {"shoeManager.tutTrailTime", 0, 10, false},
        {"laceManager.laceMiddlePointHeight", -5, 5, false},
        {"laceManager.laceMiddlePointZOffset", -5, 5, false},
        {"laceManager.laceHandleLength", 0, 5, false},
        {"laceManager.laceHandleLength_Jumping", 0, 5, false},
        {"laceManager.laceMovingHeight_Min", 0, 10, false},
        {"laceManager.laceMovingHeight_Max", 0, 10, false},
        {"laceManager.laceMovingOffset", -5, 5, false},
        {"laceManager.laceMovingSpeed", 0.1, 1000, false},
        {"laceManager.laceMovingMaxDuration", 0, 5, false},
        {"laceManager.jumpingMaxStretch", 0, 10, false},
        {"laceManager.movingDuration", 0, 5, false},
    };
    return ranges;
}

bool ApplySceneData(const json& data, const std::string& file, SceneRefs& r, std::string* error) {
    Reader rd(data, file);

    const json* sm = rd.Section("sceneManager");
    rd.Float(sm, "sceneManager", "showHideUITime", r.sceneManager->showHideUITime);
    rd.Float(sm, "sceneManager", "buttonAnimateScaleMult", r.sceneManager->buttonAnimateScaleMult);
    rd.Float(sm, "sceneManager", "buttonAnimateTime", r.sceneManager->buttonAnimateTime);
    rd.Bool(sm, "sceneManager", "showFPS", r.sceneManager->showFPS);

    const json* cm = rd.Section("characterManager");
    auto* ch = r.characterManager;
    rd.Float(cm, "characterManager", "blackScreenShowTime", ch->blackScreenShowTime);
    rd.Float(cm, "characterManager", "blackScreenHideTime", ch->blackScreenHideTime);
    rd.Float(cm, "characterManager", "shoesDragMult", ch->shoesDragMult);
    rd.Float(cm, "characterManager", "shoesFollowSpeed", ch->shoesFollowSpeed);
    rd.Vec3(cm, "characterManager", "liftOffset", ch->shoesSelectingOffset->localPosition);

    const json* cam = rd.Section("cameraManager");
    auto* c = r.cameraManager;
    const std::string cs = "cameraManager";
    rd.Float(cam, cs, "minShakeAmount", c->minShakeAmount);
    rd.Float(cam, cs, "maxShakeAmount", c->maxShakeAmount);
    rd.Float(cam, cs, "minShakeDuration", c->minShakeDuration);
    rd.Float(cam, cs, "maxShakeDuration", c->maxShakeDuration);
    rd.Int(cam, cs, "minShakeCount", c->minShakeCount);
    rd.Int(cam, cs, "maxShakeCount", c->maxShakeCount);
    rd.Float(cam, cs, "shakeAmountMult", c->shakeAmountMult);
    rd.Float(cam, cs, "fovIpad", c->fovIpad);
    rd.Float(cam, cs, "fovIphone4", c->fovIphone4);
    rd.Float(cam, cs, "fovIphone6", c->fovIphone6);
    rd.Float(cam, cs, "fovIphoneX", c->fovIphoneX);
    engine::Vec3 playPos, playEuler, finishPos, finishEuler;
    rd.Vec3(cam, cs, "camPlayPosition", playPos);
    rd.Vec3(cam, cs, "camPlayEuler", playEuler);
    rd.Vec3(cam, cs, "camFinishPosition", finishPos);
    rd.Vec3(cam, cs, "camFinishEuler", finishEuler);
    c->camPlayPosTransform->localPosition = playPos;
    c->camPlayPosTransform->SetEulerAngles(playEuler);
    c->camFinishPosTransform->localPosition = finishPos;
    c->camFinishPosTransform->SetEulerAngles(finishEuler);
    c->gameObject->localPosition = playPos;
    c->gameObject->SetEulerAngles(playEuler);
    rd.Float(cam, cs, "transformDelay", c->transformDelay);
    rd.Float(cam, cs, "transformTime", c->transformTime);
    rd.Float(cam, cs, "grayScaleDuration", c->grayScaleDuration);
    int widthPixel = 1080;
    rd.Int(cam, cs, "widthPixel", widthPixel);
    if (auto* pix = c->gameObject->Get<game::PixelateCamera>()) pix->mat->SetInt("_WidthPixel", widthPixel);
    if (rd.Ok() && c->maxShakeCount < c->minShakeCount)
        rd.Fail("cameraManager.maxShakeCount", "must not be below minShakeCount");

    const json* lmSec = rd.Section("levelManager");
    auto* lm = r.levelManager;
    const std::string ls = "levelManager";
    rd.Float(lmSec, ls, "unitWidth", lm->unitWidth);
    rd.Float(lmSec, ls, "unitHeight", lm->unitHeight);
    rd.Int(lmSec, ls, "tileForSalePrice", lm->tileForSalePrice);
    rd.List(lmSec, ls, "goals", lm->goals);
    rd.List(lmSec, ls, "rainbowEveryColors", lm->rainbowEveryColors);
    rd.List(lmSec, ls, "maxColorCounts", lm->maxColorCounts);
    rd.Int(lmSec, ls, "maxColorCountLimit", lm->maxColorCountLimit);
    rd.List(lmSec, ls, "priorities", lm->priorities);
    rd.Int(lmSec, ls, "coinPerLevel", lm->coinPerLevel);
    rd.Int(lmSec, ls, "coinHapticCount", lm->coinHapticCount);
    rd.Float(lmSec, ls, "coinHapticDelay", lm->coinHapticDelay);
    rd.Float(lmSec, ls, "coinHapticIntervalMin", lm->coinHapticIntervalMin);
    rd.Float(lmSec, ls, "coinHapticIntervalMax", lm->coinHapticIntervalMax);
    rd.List(lmSec, ls, "levelToUnlockBoosters", lm->levelToUnlockBoosters);
    rd.List(lmSec, ls, "boosterPrices", lm->boosterPrices);
    rd.List(lmSec, ls, "boosterCaptions", lm->boosterCaptions);
    rd.List(lmSec, ls, "boosterInfoStrings", lm->boosterInfoStrings);
    rd.List(lmSec, ls, "unlockBoosterInfo", lm->unlockBoosterInfo);
    const json* code = rd.Field(lmSec, ls, "cheatCode");
    if (code) {
        if (!code->is_string())
            rd.Fail("levelManager.cheatCode", "must be a text");
        else
            lm->cheatCode = code->get<std::string>();
    }

    // Checks of what the game relies on.
    if (rd.Ok()) {
        if (lm->goals.empty()) rd.Fail("levelManager.goals", "needs at least one goal");
        for (size_t i = 0; i < lm->goals.size() && rd.Ok(); ++i) {
            const auto f = Split(lm->goals[i], '_');
            const std::string where = "levelManager.goals[" + std::to_string(i) + "]";
            if (f.size() < 2)
                rd.Fail(where, "\"" + lm->goals[i] + "\" needs at least two fields joined by _ (count_difficulty)");
            else if (!GoalCount(f[0]))
                rd.Fail(where, "\"" + lm->goals[i] + "\": the goal count must be a whole number from 1 to " +
                                   std::to_string(kMaxGoal));
        }
        if (rd.Ok() && lm->rainbowEveryColors.size() < 4)
            rd.Fail("levelManager.rainbowEveryColors", "needs four entries (easy, mid, hard, hard with 6-slot shoes)");
        if (rd.Ok() && lm->priorities.size() < 2) rd.Fail("levelManager.priorities", "needs at least two entries");
        double lastT = -1;
        for (size_t i = 0; i < lm->priorities.size() && rd.Ok(); ++i) {
            const auto f = Split(lm->priorities[i], '_');
            const std::string where = "levelManager.priorities[" + std::to_string(i) + "]";
            double t = 0, p = 0;
            if (f.size() != 2 || !ParseDecimal(f[0], t) || !ParseDecimal(f[1], p))
                rd.Fail(where,
                        "\"" + lm->priorities[i] + "\" must be two decimal numbers joined by _ (threshold_chance)");
            else if (!(t >= 0 && t <= 10) || !(p >= 0 && p <= 1))
                rd.Fail(where, "\"" + lm->priorities[i] +
                                   "\": the threshold must lie within 0 to 10, the chance within 0 to 1");
            else if (i == 0 && t != 0)
                rd.Fail(where, "the first threshold must be 0");
            else if (i > 0 && t < lastT)
                rd.Fail(where, "thresholds must be in ascending order");
            lastT = t;
        }
        for (size_t i = 0; i < lm->maxColorCounts.size() && rd.Ok(); ++i)
            if (lm->maxColorCounts[i] > static_cast<int>(r.shoeManager->shoesMats.size()))
                rd.Fail("levelManager.maxColorCounts[" + std::to_string(i) + "]", "more colours than the palette has");
        if (rd.Ok() && lm->maxColorCountLimit > static_cast<int>(r.shoeManager->shoesMats.size()))
            rd.Fail("levelManager.maxColorCountLimit", "more colours than the palette has");
        const std::pair<const char*, size_t> tables[] = {{"levelToUnlockBoosters", lm->levelToUnlockBoosters.size()},
                                                         {"boosterPrices", lm->boosterPrices.size()},
                                                         {"boosterCaptions", lm->boosterCaptions.size()},
                                                         {"boosterInfoStrings", lm->boosterInfoStrings.size()},
                                                         {"unlockBoosterInfo", lm->unlockBoosterInfo.size()}};
        for (const auto& [name, size] : tables)
            if (rd.Ok() && size != 3) rd.Fail(std::string("levelManager.") + name, "needs one entry per booster (3)");
    }

    const json* shSec = rd.Section("shoeManager");
    auto* sh = r.shoeManager;
    const std::string ss = "shoeManager";
    rd.Int(shSec, ss, "minLace", sh->minLace);
    rd.Int(shSec, ss, "maxLace", sh->maxLace);
    rd.Int(shSec, ss, "maxSameColorCount", sh->maxSameColorCount);
    rd.Float(shSec, ss, "maxColorAtMilestone", sh->maxColorAtMilestone);
    rd.Float(shSec, ss, "shoesAppearDuration", sh->shoesAppearDuration);
    rd.Float(shSec, ss, "shoesAppearInterval", sh->shoesAppearInterval);
    rd.Float(shSec, ss, "shoeLandingDuration", sh->shoeLandingDuration);
    rd.Float(shSec, ss, "swapDuration", sh->swapDuration);
    rd.Float(shSec, ss, "shoeJumpingDuration", sh->shoeJumpingDuration);
    rd.Float(shSec, ss, "shoeJumpingMaxHeight", sh->shoeJumpingMaxHeight);
    rd.Float(shSec, ss, "shoesOutlineWidth", sh->shoesOutlineWidth);
    rd.Int(shSec, ss, "colorWeight", sh->colorWeight);
    rd.Int(shSec, ss, "freeSlotWeight", sh->freeSlotWeight);
    rd.Int(shSec, ss, "otherColorCountWeight", sh->otherColorCountWeight);
    rd.Int(shSec, ss, "colorCountWeight", sh->colorCountWeight);
    rd.Float(shSec, ss, "splineHandleLengthRatio", sh->splineHandleLengthRatio);
    rd.Float(shSec, ss, "tutSplineOffset", sh->tutSplineOffset);
    rd.Float(shSec, ss, "tutSplineHeight", sh->tutSplineHeight);
    rd.Float(shSec, ss, "tutHandMovingDuration", sh->tutHandMovingDuration);
    rd.Float(shSec, ss, "tutHandPause", sh->tutHandPause);
    rd.Float(shSec, ss, "tutHandStop", sh->tutHandStop);
    rd.Float(shSec, ss, "tutTrailTime", sh->tutTrailTime);
    if (rd.Ok()) {
        const int s4 = static_cast<int>(sh->shoeTemplate4->slots.size());
        const int s6 = static_cast<int>(sh->shoeTemplate6->slots.size());
        if (sh->maxLace > std::min(s4, s6))
            rd.Fail("shoeManager.maxLace",
                    "must not exceed the slot count of either shoe (" + std::to_string(std::min(s4, s6)) + ")");
        else if (sh->maxLace < sh->minLace)
            rd.Fail("shoeManager.maxLace", "must not be below minLace");
    }

    const json* laSec = rd.Section("laceManager");
    auto* la = r.laceManager;
    const std::string las = "laceManager";
    rd.Float(laSec, las, "laceMiddlePointHeight", la->laceMiddlePointHeight);
    rd.Float(laSec, las, "laceMiddlePointZOffset", la->laceMiddlePointZOffset);
    rd.Float(laSec, las, "laceHandleLength", la->laceHandleLength);
    rd.Float(laSec, las, "laceHandleLength_Jumping", la->laceHandleLength_Jumping);
    rd.Float(laSec, las, "laceMovingHeight_Min", la->laceMovingHeight_Min);
    rd.Float(laSec, las, "laceMovingHeight_Max", la->laceMovingHeight_Max);
    rd.Float(laSec, las, "laceMovingOffset", la->laceMovingOffset);
    rd.Float(laSec, las, "laceMovingSpeed", la->laceMovingSpeed);
    rd.Float(laSec, las, "laceMovingMaxDuration", la->laceMovingMaxDuration);
    rd.Float(laSec, las, "jumpingMaxStretch", la->jumpingMaxStretch);
    rd.Float(laSec, las, "movingDuration", la->movingDuration);

    if (!rd.Ok()) {
        if (error) *error = rd.Error();
        return false;
    }
    return true;
}

bool LoadLevels(const json& data, const std::string& assetsDir, const std::string& file, SceneRefs& r,
                std::string* error) {
    if (!data.contains("levels") || !data["levels"].is_array() || data["levels"].empty()) {
        if (error) *error = file + ": levels: must be a list of at least one level image";
        return false;
    }
    auto& maps = r.levelManager->maps;
    maps.clear();
    const auto& list = data["levels"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = file + ": levels[" + std::to_string(i) + "]: ";
        if (!list[i].is_string()) {
            if (error) *error = where + "must be a file name";
            return false;
        }
        const std::string name = list[i].get<std::string>();
        // Level images live in the assets folder: no absolute paths, no climbing out of it.
        if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) {
            if (error) *error = where + "\"" + name + "\" must be a path inside the assets folder";
            return false;
        }
        engine::backend::ImageRGBA img;
        std::string why;
        if (!engine::backend::LoadPng(assetsDir + "/" + name, img, &why, kLevelImageLimits)) {
            if (error) *error = where + name + ": " + why;
            return false;
        }
        if (const std::string outOfView = BoardOutOfView(*r.cameraManager, *r.levelManager, img.width, img.height);
            !outOfView.empty()) {
            if (error) *error = where + name + ": " + outOfView;
            return false;
        }
        game::LevelImage li;
        li.name = name;
        li.width = img.width;
        li.height = img.height;
        li.rgba = std::move(img.pixels);
        maps.push_back(std::move(li));
    }
    return true;
}

}  // namespace app

// Reads the tuning values of scene.json into the managers and checks them. A bad file is
// refused with one message naming the file, the field and what is wrong.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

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

// A number the game can hold as a float and compute with: finite and well inside float's range
// (a float is 3.4e38 at most, and positions, times and angles of the scene are far smaller).
bool Ordinary(const json& v) {
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= 1e9;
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

    void Float(const json* sec, const std::string& section, const std::string& key, float& out) {
        const json* f = Field(sec, section, key);
        if (!f) return;
        if (!f->is_number()) return Fail(section + "." + key, "must be a number");
        if (!Ordinary(*f)) return Fail(section + "." + key, "must be a finite number of ordinary size");
        out = f->get<float>();
    }
    void Int(const json* sec, const std::string& section, const std::string& key, int& out) {
        const json* f = Field(sec, section, key);
        if (!f) return;
        if (!f->is_number_integer()) return Fail(section + "." + key, "must be a whole number");
        out = f->get<int>();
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
        if (!f->is_array() || f->size() != 3 || !(*f)[0].is_number() || !(*f)[1].is_number() || !(*f)[2].is_number())
            return Fail(section + "." + key, "must be an array of three numbers");
        if (!Ordinary((*f)[0]) || !Ordinary((*f)[1]) || !Ordinary((*f)[2]))
            return Fail(section + "." + key, "must hold finite numbers of ordinary size");
        out = {(*f)[0].get<float>(), (*f)[1].get<float>(), (*f)[2].get<float>()};
    }
    template <class T>
    void List(const json* sec, const std::string& section, const std::string& key, std::vector<T>& out) {
        const json* f = Field(sec, section, key);
        if (!f) return;
        if (!f->is_array()) return Fail(section + "." + key, "must be a list");
        std::vector<T> v;
        for (size_t i = 0; i < f->size(); ++i) {
            const json& x = (*f)[i];
            const std::string where = section + "." + key + "[" + std::to_string(i) + "]";
            if constexpr (std::is_same_v<T, std::string>) {
                if (!x.is_string()) return Fail(where, "must be a text");
                v.push_back(x.get<std::string>());
            } else if constexpr (std::is_same_v<T, int>) {
                if (!x.is_number_integer()) return Fail(where, "must be a whole number");
                v.push_back(x.get<int>());
            } else {
                if (!x.is_number()) return Fail(where, "must be a number");
                if (!Ordinary(x)) return Fail(where, "must be a finite number of ordinary size");
                v.push_back(x.get<T>());
            }
        }
        out = std::move(v);
    }

private:
    const json& root_;
    std::string file_;
    std::string error_;
};

// A whole decimal number of at least 1 that fits an int.
bool PositiveWhole(const std::string& s) {
    if (s.empty() || s.size() > 10) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    return v >= 1 && v <= INT_MAX;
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

}  // namespace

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
    // Angles beyond a few turns are typing errors, and the sine of a huge angle is undefined.
    for (const auto& [name, e] : {std::pair{"camPlayEuler", playEuler}, std::pair{"camFinishEuler", finishEuler}})
        if (rd.Ok() && (std::fabs(e.x) > 720 || std::fabs(e.y) > 720 || std::fabs(e.z) > 720))
            rd.Fail(cs + "." + name, "angles must lie within -720 to 720 degrees");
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
    if (rd.Ok() && widthPixel < 1) rd.Fail("cameraManager.widthPixel", "must be at least 1");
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
        if (lm->unitWidth <= 0 || lm->unitHeight <= 0) rd.Fail("levelManager.unitWidth", "cell size must be above 0");
        if (lm->goals.empty()) rd.Fail("levelManager.goals", "needs at least one goal");
        for (size_t i = 0; i < lm->goals.size() && rd.Ok(); ++i) {
            const auto f = Split(lm->goals[i], '_');
            const std::string where = "levelManager.goals[" + std::to_string(i) + "]";
            if (f.size() < 2)
                rd.Fail(where, "\"" + lm->goals[i] + "\" needs at least two fields joined by _ (count_difficulty)");
            else if (!PositiveWhole(f[0]))
                rd.Fail(where, "\"" + lm->goals[i] + "\": the goal count must be a whole number of at least 1");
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
            else if (i == 0 && t != 0)
                rd.Fail(where, "the first threshold must be 0");
            else if (i > 0 && t < lastT)
                rd.Fail(where, "thresholds must be in ascending order");
            lastT = t;
        }
        for (size_t i = 0; i < lm->maxColorCounts.size() && rd.Ok(); ++i)
            if (lm->maxColorCounts[i] < 3)
                rd.Fail("levelManager.maxColorCounts[" + std::to_string(i) + "]",
                        "must be at least 3 (two boxes need three colours)");
        if (rd.Ok() && lm->maxColorCountLimit < 3)
            rd.Fail("levelManager.maxColorCountLimit", "must be at least 3 (two boxes need three colours)");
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
        if (rd.Ok() && lm->coinHapticCount < 1) rd.Fail("levelManager.coinHapticCount", "must be at least 1");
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
        else if (sh->minLace < 1)
            rd.Fail("shoeManager.minLace", "must be at least 1");
        else if (sh->maxSameColorCount < 1)
            rd.Fail("shoeManager.maxSameColorCount", "must be at least 1");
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
    if (rd.Ok() && la->laceMovingSpeed <= 0) rd.Fail("laceManager.laceMovingSpeed", "must be above 0");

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
        if (!engine::backend::LoadPng(assetsDir + "/" + name, img, &why)) {
            if (error) *error = where + name + ": " + why;
            return false;
        }
        if (img.width < 1 || img.height < 1 || img.width > 64 || img.height > 64) {
            if (error) *error = where + name + ": a level image must be 1 to 64 pixels on each side";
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

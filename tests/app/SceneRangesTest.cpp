// The ranges of scene.json's numbers: at either end of its range every number still gives a game
// that the bot plays to its end (won or lost, never stuck) with the invariants holding; just
// beyond either end, or at the int limits, it is refused with a message naming the file and that
// very field.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/Game.h"
#include "engine/Json.h"
#include "tools/bot/Runs.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

Json Shipped() {
    Json j;
    EXPECT_TRUE(bot::ReadJsonFile(std::string(EYELET_ASSETS_DIR) + "/scene.json", j));
    return j;
}

Json& At(Json& data, const std::string& field) {
    const auto dot = field.find('.');
    return data[field.substr(0, dot)][field.substr(dot + 1)];
}

// Sets the field, every entry of it where it is a list or a vector.
void Set(Json& data, const std::string& field, const Json& value) {
    Json& v = At(data, field);
    if (v.IsArray())
        for (size_t i = 0; i < v.size(); ++i) v[i] = value;
    else
        v = value;
}

Json Value(const app::SceneRange& r, double v) {
    return r.whole ? Json(static_cast<int64_t>(v)) : Json(v);
}

// The fields checked against each other: a minimum is not above its maximum.
const std::pair<const char*, const char*> kPairs[] = {
    {"cameraManager.minShakeAmount", "cameraManager.maxShakeAmount"},
    {"cameraManager.minShakeDuration", "cameraManager.maxShakeDuration"},
    {"cameraManager.minShakeCount", "cameraManager.maxShakeCount"},
    {"levelManager.coinHapticIntervalMin", "levelManager.coinHapticIntervalMax"},
    {"laceManager.laceMovingHeight_Min", "laceManager.laceMovingHeight_Max"},
    {"shoeManager.minLace", "shoeManager.maxLace"},
};

class SceneRanges : public ::testing::TestWithParam<app::SceneRange> {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("eyelet-ranges-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::remove_all(dir);
        fs::copy(EYELET_ASSETS_DIR, dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const Json& data) const { std::ofstream(dir / "scene.json") << data.Dump(); }
    std::string Refusal(const Json& data) const {
        Write(data);
        engine::Engine e;
        app::GameOptions o;
        o.assetsDir = dir.string();
        std::string error;
        return app::BuildGame(e, o, &error) ? "" : error;
    }
};

TEST_P(SceneRanges, BothEndsPlayToTheEnd) {
    const app::SceneRange& r = GetParam();
    const Json shipped = Shipped();
    // The tutorial, a plain level and the first level with six-slot shoes.
    std::vector<int> levels = {1, 2};
    const Json& goals = shipped["levelManager"]["goals"];
    for (size_t i = 0; i < goals.size(); ++i) {
        const std::string goal = goals[i].AsString();
        if (std::count(goal.begin(), goal.end(), '_') >= 2) {
            levels.push_back(static_cast<int>(i) + 1);
            break;
        }
    }
    for (const double end : {r.lo, r.hi}) {
        Json data = shipped;
        Set(data, r.field, Value(r, end));
        for (const auto& [min, max] : kPairs) {
            if (r.field == min && At(data, max).AsDouble() < At(data, min).AsDouble()) At(data, max) = At(data, min);
            if (r.field == max && At(data, min).AsDouble() > At(data, max).AsDouble()) At(data, min) = At(data, max);
        }
        Write(data);
        const bot::SceneFacts facts = bot::ReadSceneFacts(dir.string());
        for (const int level : levels) {
            bot::RunPlan plan;
            plan.level = level;
            plan.seed = 3;
            plan.assetsDir = dir.string();
            const bot::RunResult run = bot::PlayRun(plan, facts, true);
            const std::string what = r.field + " = " + std::to_string(end) + ", level " + std::to_string(level);
            if (!run.error.empty()) {
                // Only the camera may turn away from the board at the ends of its ranges.
                EXPECT_NE(run.error.find("not all in view"), std::string::npos) << what << ": " << run.error;
                break;
            }
            EXPECT_NE(run.outcome.end, bot::LevelOutcome::End::Stuck) << what << ": " << run.outcome.stuck;
            EXPECT_TRUE(run.invariantFailures.empty()) << what << ": " << run.invariantFailures.front();
        }
    }
}

TEST_P(SceneRanges, BeyondEitherEndIsRefusedNamingTheField) {
    const app::SceneRange& r = GetParam();
    const double step = r.whole ? 1 : std::max(1e-3, (r.hi - r.lo) * 0.01);
    const Json beyond[] = {Value(r, r.lo - step), Value(r, r.hi + step),   Json(2147483648.0),
                           Json(-2147483649.0),   Json(uint64_t{1} << 63), Json(1e300)};
    // A list or a vector names its first entry.
    Json shipped = Shipped();
    const bool entries = At(shipped, r.field).IsArray();
    const std::string named = r.field + (entries ? "[0]" : "") + ":";
    for (const Json& v : beyond) {
        Json data = shipped;
        Set(data, r.field,
            r.whole && v.kind() == Json::Kind::Double && std::fabs(v.AsDouble()) < 1e18
                ? Json(static_cast<int64_t>(v.AsDouble()))
                : v);
        const std::string error = Refusal(data);
        EXPECT_NE(error.find("scene.json: " + named), std::string::npos)
            << r.field << " = " << v.Dump() << ": " << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, SceneRanges, ::testing::ValuesIn(app::SceneRanges()),
                         [](const ::testing::TestParamInfo<app::SceneRange>& p) {
                             std::string name = p.param.field;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace

// The tuning sweep: each variant is a copy of the assets folder whose scene.json differs in one
// field, played on the report's seeds so that every difference is the value's doing.
#include "tools/bot/Sweep.h"

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/Json.h"
#include "tools/bot/Runs.h"

namespace bot {

namespace {

using engine::Json;

struct Variant {
    const char* field;
    Json value;
};

// The values tried against the shipped ones: lace counts per dock shoe, the longest run of one
// colour, how fast colours widen, how often rainbow boxes come, how strongly new laces lean to
// the boxes' colours, the collector weights, and the prices of rescue.
const std::vector<Variant>& Variants() {
    static const std::vector<Variant> v = {
        {"/shoeManager/minLace", 1},
        {"/shoeManager/minLace", 3},
        {"/shoeManager/maxLace", 3},
        {"/shoeManager/maxSameColorCount", 2},
        {"/shoeManager/maxColorAtMilestone", 0.4},
        {"/shoeManager/maxColorAtMilestone", 0.8},
        {"/levelManager/rainbowEveryColors", Json::Array({3, 4, 6, 5})},
        {"/levelManager/rainbowEveryColors", Json::Array({6, 9, 12, 10})},
        {"/levelManager/priorities", Json::Array({"0_0.5", "0.5_0.35", "0.8_0.25", "1.01_0"})},
        {"/levelManager/priorities", Json::Array({"0_0.95", "0.5_0.8", "0.8_0.6", "1.01_0"})},
        {"/shoeManager/colorWeight", 0},
        {"/shoeManager/freeSlotWeight", 30},
        {"/levelManager/tileForSalePrice", 100},
        {"/levelManager/boosterPrices", Json::Array({60, 80, 50})},
    };
    return v;
}

SweepRow Play(const std::string& assets, const std::vector<int>& levels, int runs, uint64_t seed) {
    const SceneFacts facts = ReadSceneFacts(assets);
    SweepRow row;
    row.lowestWin = 2;
    double sum = 0;
    for (int level : levels) {
        int won = 0;
        for (int k = 0; k < runs; ++k) {
            RunPlan plan;
            plan.level = level;
            plan.seed = RunSeed(seed, level, k);
            plan.assetsDir = assets;
            won += PlayRun(plan, facts).outcome.end == LevelOutcome::End::Won;
        }
        const double w = static_cast<double>(won) / runs;
        sum += w;
        if (w < row.lowestWin) {
            row.lowestWin = w;
            row.lowestLevel = level;
        }
    }
    row.meanWin = levels.empty() ? 0 : sum / static_cast<double>(levels.size());
    return row;
}

}  // namespace

std::vector<SweepRow> SweepTuning(const std::string& assetsDir, const std::vector<int>& levels, int runs, uint64_t seed,
                                  std::string* error) {
    namespace fs = std::filesystem;
    std::vector<SweepRow> rows;
    Json shipped;
    if (!ReadJsonFile(assetsDir + "/scene.json", shipped)) {
        if (error) *error = assetsDir + "/scene.json: not readable";
        return rows;
    }
    const fs::path scratch = fs::temp_directory_path() / ("eyelet_sweep_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(scratch, ec);
    fs::copy(fs::path(assetsDir) / "levels", scratch / "levels",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        if (error) *error = "cannot copy the level images to " + scratch.string() + ": " + ec.message();
        return rows;
    }
    auto write = [&](const Json& j) {
        std::ofstream out(scratch / "scene.json");
        out << j.Dump(2);
    };

    write(shipped);
    const SweepRow base = Play(scratch.string(), levels, runs, seed);
    std::string last;
    for (const auto& v : Variants()) {
        const Json* at = shipped.At(v.field);
        if (!at) continue;
        if (last != v.field) {
            // Each field's shipped value first, then its alternatives.
            SweepRow row = base;
            row.field = v.field;
            row.value = at->Dump();
            row.shipped = true;
            rows.push_back(row);
            last = v.field;
        }
        Json changed = shipped;
        *changed.At(v.field) = v.value;
        write(changed);
        SweepRow row = Play(scratch.string(), levels, runs, seed);
        row.field = v.field;
        row.value = v.value.Dump();
        rows.push_back(row);
    }
    fs::remove_all(scratch, ec);
    return rows;
}

}  // namespace bot

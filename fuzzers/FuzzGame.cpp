// Shared helpers of the fuzz targets.
#include "fuzzers/FuzzGame.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/bot/Invariants.h"

namespace fuzz {

// Gives the fuzz targets one scratch folder per process, its name ending in the process id so that
// parallel fuzzers don't overwrite each other's files, and a step loop that turns a broken
// invariant into an abort.
const std::string& ScratchDir() {
    static const std::string dir = [] {
        const auto d = std::filesystem::temp_directory_path() / ("eyelet_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "levels");
        return d.string();
    }();
    return dir;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // The stream closes when f goes out of scope, so the bytes are flushed before the caller
    // builds a game.
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

void StepChecked(app::Driver& driver, int frames) {
    bot::InvariantChecker checker;
    for (int i = 0; i < frames; ++i) {
        driver.Step();
        const auto bad = checker.Check(driver.Engine().time);
        // Fail never returns, so the first broken frame ends the run.
        if (!bad.empty()) Fail("frame " + std::to_string(driver.Engine().frameCount) + ": " + bad.front());
    }
}

}  // namespace fuzz

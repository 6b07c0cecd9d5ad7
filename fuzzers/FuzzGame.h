// What the fuzz targets share: a scratch assets folder for files the game must read from disk,
// and playing a built game for a while with the soak's invariant check after every frame.
#pragma once

#include <cstdint>
#include <string>

#include "app/Driver.h"

namespace fuzz {

// A folder of this process for scratch assets (created once, emptied never).
const std::string& ScratchDir();
// Writes bytes to a file, replacing it.
void WriteFile(const std::string& path, const uint8_t* data, size_t size);
// Steps the game for `frames` frames, checking the invariants after each; a broken one is
// printed and aborts, so the fuzzer keeps the input.
void StepChecked(app::Driver& driver, int frames);
// Aborts with the message (the fuzzer records the input that led here).
[[noreturn]] void Fail(const std::string& what);

}  // namespace fuzz

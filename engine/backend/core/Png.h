// Reading PNG files as 8-bit RGBA (the game's images) and writing them (screenshots).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::backend {

struct ImageRGBA {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows from the top, 4 bytes per pixel
};

// What a reader accepts. The header's size is checked before anything is decoded, and the
// decoder may not take more memory than an image of the largest accepted size needs, so a small
// file that claims (or unpacks to) a huge picture is refused without the memory for it.
struct PngLimits {
    int maxSide = 4096;                      // pixels, on each side
    size_t maxFileBytes = size_t{64} << 20;  // bytes of the file
};

// False with a reason when the file is missing, unreadable, not a regular file, beyond the
// limits or not a PNG.
bool LoadPng(const std::string& path, ImageRGBA& out, std::string* error, const PngLimits& limits = {});
bool LoadPngFromMemory(const uint8_t* data, size_t size, ImageRGBA& out, std::string* error,
                       const PngLimits& limits = {});
bool WritePng(const std::string& path, const ImageRGBA& image);

}  // namespace engine::backend

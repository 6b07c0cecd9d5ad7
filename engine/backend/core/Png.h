// Reading PNG files as 8-bit RGBA (the game's images) and writing them (screenshots).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::backend {

struct ImageRGBA {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows from the top, 4 bytes per pixel
};

// False with a reason when the file is missing, unreadable or not a PNG.
bool LoadPng(const std::string& path, ImageRGBA& out, std::string* error);
bool LoadPngFromMemory(const uint8_t* data, size_t size, ImageRGBA& out, std::string* error);
bool WritePng(const std::string& path, const ImageRGBA& image);

}  // namespace engine::backend

// A level image: width x height pixels of 8-bit RGBA, row 0 at the top as stored in the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct LevelImage {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // 4 bytes per pixel, rows from the top
};

}  // namespace game

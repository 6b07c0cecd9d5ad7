// eyelet-font-bake: bakes the game's font at build time into the file the game loads (a distance-
// field atlas with its metrics), so that no start waits for the baking.
//   eyelet-font-bake FONT.ttf OUT
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "engine/backend/gl/Font.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: eyelet-font-bake FONT.ttf OUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> ttf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    engine::gl::Font font;
    std::string error;
    if (!in || !font.Bake(ttf, &error)) {
        std::cerr << "eyelet-font-bake: " << argv[1] << ": " << (in ? error : "missing or unreadable") << "\n";
        return 1;
    }
    const std::vector<uint8_t> baked = font.Save();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(baked.data()), static_cast<std::streamsize>(baked.size()));
    if (!out.flush()) {
        std::cerr << "eyelet-font-bake: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}

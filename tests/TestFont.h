// The game's font as the build bakes it, baked once per test program from the installed font
// (cmake/Font.cmake), for the tests that measure or draw text.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/backend/gl/Font.h"

namespace testfont {

inline const engine::gl::Font& GameFont() {
    static const engine::gl::Font font = [] {
        std::ifstream in(EYELET_TEST_FONT, std::ios::binary);
        const std::vector<uint8_t> ttf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        engine::gl::Font f;
        std::string error;
        EXPECT_TRUE(f.Bake(ttf, &error)) << EYELET_TEST_FONT << ": " << error;
        return f;
    }();
    return font;
}

}  // namespace testfont

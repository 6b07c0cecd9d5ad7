// A shader's source as the program keeps it: the GL reads none of its comments, indentation or
// blank lines, so they are left out when the game is compiled and the page downloads only what
// the GL reads. Every line the GL sees keeps its own line (preprocessor lines need theirs).
//
//   SHADER_TEXT(kCopyFragment, R"(#version 300 es ...)");
//
// declares `const char* const kCopyFragment` pointing at the squeezed text.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine::gl {

// Writes the squeezed text of `source` to `out` (when given) and returns its length: each line
// without its `//` comment, with its leading and trailing blanks cut and inner runs of blanks made
// one space, and ended by a newline; empty lines left out. (Shaders hold no string literals, so
// `//` always starts a comment.)
constexpr std::size_t SqueezeShader(std::string_view source, char* out) {
    std::size_t length = 0;
    std::size_t at = 0;
    while (at < source.size()) {
        std::size_t end = source.find('\n', at);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(at, end - at);
        at = end + 1;
        if (const std::size_t comment = line.find("//"); comment != std::string_view::npos)
            line = line.substr(0, comment);
        bool wrote = false, blank = false;
        for (const char c : line) {
            if (c == ' ' || c == '\t' || c == '\r') {
                blank = wrote;
                continue;
            }
            if (blank) {
                if (out) out[length] = ' ';
                ++length;
                blank = false;
            }
            if (out) out[length] = c;
            ++length;
            wrote = true;
        }
        if (wrote) {
            if (out) out[length] = '\n';
            ++length;
        }
    }
    return length;
}

template <std::size_t N>
struct ShaderText {
    char text[N]{};
};

template <std::size_t N>
constexpr ShaderText<N> SqueezedShader(std::string_view source) {
    ShaderText<N> t;
    SqueezeShader(source, t.text);
    return t;
}

}  // namespace engine::gl

// The source literal is only read while compiling; the program holds the squeezed copy alone.
#define SHADER_TEXT(name, source)                                                                             \
    constexpr std::string_view name##Source_ = source;                                                        \
    constexpr auto name##Text_ =                                                                              \
        ::engine::gl::SqueezedShader<::engine::gl::SqueezeShader(name##Source_, nullptr) + 1>(name##Source_); \
    const char* const name = name##Text_.text

// What the shader sources keep when they are squeezed for the program: the GL's own text, line by
// line, and nothing else. (The render tests compile and draw with every squeezed shader.)
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/gl/ShaderText.h"

namespace {

std::string Squeezed(std::string_view source) {
    std::string out(engine::gl::SqueezeShader(source, nullptr), '\0');
    engine::gl::SqueezeShader(source, out.data());
    return out;
}

SHADER_TEXT(kSample, R"(#version 300 es
// a note for the reader
precision mediump float;

#ifdef FLAT
    float  a =  1.0;   // trailing note
#endif
	uniform vec2 uSize;
)");

}  // namespace

TEST(ShaderText, KeepsEveryLineTheGlReadsAndDropsCommentsAndBlanks) {
    struct Case {
        const char* source;
        const char* squeezed;
    };
    const Case cases[] = {
        {"", ""},
        {"\n\n   \n", ""},
        {"// only a note", ""},
        {"#version 300 es\nvoid main() {}", "#version 300 es\nvoid main() {}\n"},
        {"  x  =  a\t*\tb;  // why\n", "x = a * b;\n"},
        {"a; // one // two\nb;", "a;\nb;\n"},
        {"float d = a / b;\n", "float d = a / b;\n"},  // a lone slash divides
        {"#define KINDS 3\r\n  y;\r\n", "#define KINDS 3\ny;\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Squeezed(c.source), c.squeezed) << c.source;
}

TEST(ShaderText, TheDeclaredTextIsTheSqueezedSource) {
    EXPECT_STREQ(
        kSample,
        "#version 300 es\nprecision mediump float;\n#ifdef FLAT\nfloat a = 1.0;\n#endif\nuniform vec2 uSize;\n");
}

// The floor the page's figures are measured beside: the least a WebGL2 page built with the game's
// flags can do. It opens a context like the game's, clears one frame, tells the page, and then
// keeps an animation-frame loop that draws nothing (what a still screen costs a page that never
// stops its loop).
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

bool gFirst = true;

void Frame() {
    if (!gFirst) return;
    gFirst = false;
    glClearColor(1.0f, 0.96f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // clang-format off
    EM_ASM({ if (typeof Module.onFirstFrame === "function") Module.onFirstFrame(); });
    // clang-format on
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.alpha = EM_FALSE;
    a.depth = EM_FALSE;
    a.stencil = EM_FALSE;
    a.antialias = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &a);
    if (ctx <= 0) return 1;
    emscripten_webgl_make_context_current(ctx);
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}

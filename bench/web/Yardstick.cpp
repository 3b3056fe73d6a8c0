// The yardstick of the web measurement: the smallest page that emscripten makes with the game's
// link flags, a WebGL2 canvas cleared once a frame. It reports its first frame as the game does.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

// clang-format off
EM_JS(void, tp_first_frame_shown, (), {
    window.twinpathFirstFrameMs = performance.now();
});
// clang-format on

namespace {

bool g_shown = false;

void Frame() {
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!g_shown) {
        g_shown = true;
        tp_first_frame_shown();
    }
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context("#canvas", &attrs);
    if (context <= 0) return 1;
    emscripten_webgl_make_context_current(context);
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

#include "platform/web/WebRenderer.h"

#include <emscripten/html5.h>

#include "platform/gl/GlRenderer.h"

namespace eng::web {

std::unique_ptr<WebRenderer> WebRenderer::Create(const char* canvas, const std::string& assetDir,
                                                 Log& log) {
    // The page made the canvas' context before the program came, with these same attributes
    // (web/index.html.in): the browser hands that one out here. Keep the two alike.
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;  // the page never shows through the game
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    // Edges need smoothing on coarse screens only; on dense ones (two or more device pixels a
    // CSS pixel) multisampling costs fill rate for no visible gain.
    attrs.antialias = emscripten_get_device_pixel_ratio() < 1.5 ? EM_TRUE : EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    // The canvas keeps its pixels from frame to frame, so a frame in which only a small part
    // changed (an ornament turning) draws that part alone.
    attrs.preserveDrawingBuffer = EM_TRUE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas, &attrs);
    if (context <= 0 ||
        emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        log.write("No WebGL2 context");
        return nullptr;
    }
    std::unique_ptr<WebRenderer> r(new WebRenderer());
    r->gl_ = std::make_unique<gl::GlRenderer>(assetDir,
                                              [&log](const std::string& line) { log.write(line); });
    return r;
}

WebRenderer::~WebRenderer() = default;

WebRenderer::Shown WebRenderer::draw(Engine& engine) {
    if (!gl_->draw(engine, engine.screen().width, engine.screen().height, true)) return {};
    const gl::DrawList::Seen& seen = gl_->lastSeen();
    return {true, seen.movesOnly, seen.largestMove};
}

void WebRenderer::prepare() {
    gl_->prepare();
}

void WebRenderer::prepareText() {
    gl_->textures().prepareText();
}

bool WebRenderer::drewEveryPicture() const {
    return gl_->list().picturesArriving() == 0 && !gl_->textures().fontArriving();
}

bool WebRenderer::failed() {
    return !gl_->ok();
}

}  // namespace eng::web

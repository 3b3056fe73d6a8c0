// The page's program: one game, started when the page has loaded the program, run by its loop
// (app/web/PageLoop.h), paused while the page is hidden and given its quit steps when the page
// goes.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "app/web/WebApp.h"

namespace app::web {
namespace {

std::unique_ptr<WebApp> g_app;  // the page's one game, alive until the page goes

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (g_app) g_app->setHidden(e->hidden);
    return EM_FALSE;
}

const char* OnBeforeUnload(int, const void*, void*) {
    if (g_app) g_app->pageUnloading();
    return nullptr;  // never ask the player to stay
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    if (g_app) g_app->resized();
    return EM_FALSE;
}

}  // namespace

WebApp* PageGame() {
    return g_app.get();
}

}  // namespace app::web

int main() {
    using namespace app::web;
    g_app = std::make_unique<WebApp>();
    if (!g_app->start()) return 0;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_beforeunload_callback(nullptr, OnBeforeUnload);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
    return 0;
}

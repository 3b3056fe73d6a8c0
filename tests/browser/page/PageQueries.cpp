// The test page's queries, called by page_queries.js: the running game's screen as JSON, in page
// CSS pixels (see TestQuery.h and BoardQuery.h). Each answer stays valid until the next query.
#include <emscripten.h>

#include <string>

#include "app/web/WebApp.h"
#include "tests/browser/page/BoardQuery.h"
#include "tests/browser/page/TestQuery.h"

namespace {

std::string g_reply;  // the last answer

// From the game's drawing-buffer pixels to the page's CSS pixels, the canvas' corner being at
// (canvasLeft, canvasTop) on the page.
testpage::PageTransform PageOf(const app::web::WebApp& game, float canvasLeft, float canvasTop) {
    const eng::web::CanvasFit& fit = game.canvasFit();
    return {canvasLeft, canvasTop, fit.width / static_cast<float>(fit.pixelWidth)};
}

// Answers with `ask(game)`, or with `none` before the game exists.
template <class Ask>
const char* Reply(const char* none, Ask ask) {
    app::web::WebApp* game = app::web::PageGame();
    g_reply = game ? ask(*game) : none;
    return g_reply.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tp_query_tiles(float canvasLeft, float canvasTop) {
    return Reply("[]", [&](app::web::WebApp& g) {
        return testpage::TilesJson(g.engine(), PageOf(g, canvasLeft, canvasTop));
    });
}

EMSCRIPTEN_KEEPALIVE const char* tp_query_buttons(float canvasLeft, float canvasTop) {
    return Reply("[]", [&](app::web::WebApp& g) {
        return testpage::ButtonsJson(g.engine(), PageOf(g, canvasLeft, canvasTop));
    });
}

EMSCRIPTEN_KEEPALIVE const char* tp_query_labels() {
    return Reply("{}", [](app::web::WebApp& g) { return testpage::LabelsJson(g.engine()); });
}

EMSCRIPTEN_KEEPALIVE const char* tp_query_state() {
    return Reply("{}", [](app::web::WebApp& g) { return testpage::StateJson(g.engine()); });
}

EMSCRIPTEN_KEEPALIVE const char* tp_query_layout(float canvasLeft, float canvasTop) {
    return Reply("{}", [&](app::web::WebApp& g) {
        return testpage::LayoutJson(g.engine(), PageOf(g, canvasLeft, canvasTop));
    });
}

EMSCRIPTEN_KEEPALIVE const char* tp_query_board(float canvasLeft, float canvasTop) {
    return Reply("{}", [&](app::web::WebApp& g) {
        return testpage::BoardJson(g.engine(), PageOf(g, canvasLeft, canvasTop));
    });
}

}  // extern "C"

// The test page's queries, called by page_queries.js: the running game's screen as JSON, in page
// CSS pixels (see TestQuery.h and BoardQuery.h). Each answer stays valid until the next query.
#include <emscripten.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "app/web/WebApp.h"
#include "autoplay/GameSeries.h"
#include "tests/browser/page/BoardQuery.h"
#include "tests/browser/page/TestQuery.h"

namespace {

std::string g_reply;  // the last answer
// The games the page plays by itself (tp_play_games), from the first call on.
std::unique_ptr<autoplay::GameSeries> g_series;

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

// Plays on by itself, faster than the clock: `frames` frames of the game, each `seconds` long,
// run at once (or fewer: half a second after the screen changed), with games of `mode` (0 easy, 1
// hard) played one after another through the menu (the same presses and taps as a player's). The
// page's own loop goes on between calls and draws what the game then shows. The answer:
// {"games":N,"scene":"Menu","heap":B,"memory":B}, the games finished so far, the scene, the bytes
// the heap has handed out and not taken back, and the size of the WebAssembly memory.
EMSCRIPTEN_KEEPALIVE const char* tp_play_games(int mode, int frames, float seconds) {
    return Reply("{}", [&](app::web::WebApp& g) {
        eng::Engine& engine = g.engine();
        if (!g_series) g_series = std::make_unique<autoplay::GameSeries>(engine, mode);
        // A new screen (a scene, the final panel) ends the call half a second on, so that the
        // page's next frame draws it.
        const std::string scene = engine.sceneName();
        const bool onFinal = autoplay::GameSeries::FinalPanelShown(engine);
        const int afterChange = static_cast<int>(0.5f / seconds);
        int end = frames;
        bool changed = false;
        for (int i = 0; i < end; ++i) {
            g_series->beforeFrame(seconds);
            engine.frame(seconds);
            if (!changed && (engine.sceneName() != scene ||
                             autoplay::GameSeries::FinalPanelShown(engine) != onFinal)) {
                changed = true;
                end = i + 1 + afterChange;
            }
        }
        const struct mallinfo heap = mallinfo();
        const size_t memory = __builtin_wasm_memory_size(0) * 65536;
        return "{\"games\":" + std::to_string(g_series->gamesFinished()) + ",\"scene\":\"" +
               engine.sceneName() + "\",\"heap\":" + std::to_string(heap.uordblks) +
               ",\"memory\":" + std::to_string(memory) + "}";
    });
}

}  // extern "C"

#include "app/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/ads/SimulatedAdClient.h"
#include "platform/web/StoragePrefs.h"
#include "platform/web/WebDevice.h"
#include "platform/web/WebLanguage.h"
#include "scenes/Boot.h"
#include "state/Settings.h"

// navigator.language, or "" when the browser gives none. Caller frees.
// clang-format off
EM_JS(char*, tp_browser_language, (), {
    var tag = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    var size = lengthBytesUTF8(tag) + 1;
    var out = _malloc(size);
    stringToUTF8(tag, out, size);
    return out;
});
// clang-format on

// A line of the log on the browser's console: a warning, or a plain line. (Written here rather
// than through emscripten_log, whose format reader and call-stack code the page would download.)
// clang-format off
EM_JS(void, tp_console, (int warning, const char* line), {
    var text = UTF8ToString(line);
    if (warning) console.warn(text); else console.log(text);
});
// clang-format on

// Whether the page's address asks for the diagnostic log ("?log").
// clang-format off
EM_JS(int, tp_page_asks_for_log, (), {
    return new URLSearchParams(location.search).has("log") ? 1 : 0;
});
// clang-format on

// The safe-area insets of the page in CSS pixels (top, right, bottom, left), as the page's
// probe element measures them from env(safe-area-inset-*).
// clang-format off
EM_JS(void, tp_safe_area_insets, (float* out), {
    var probe = document.getElementById("safe-area");
    var style = probe ? getComputedStyle(probe) : null;
    var sides = ["paddingTop", "paddingRight", "paddingBottom", "paddingLeft"];
    for (var i = 0; i < 4; ++i)
        HEAPF32[(out >> 2) + i] = style ? (parseFloat(style[sides[i]]) || 0) : 0;
});
// clang-format on

// The first frame is on screen: the loading indicator goes, the time is kept for tests, and the
// page fetches the rest of the game. (What the page's own script shares with the program is
// named in quotes here: the program's script is minified, which renames every name written
// plainly that the browser does not define.)
// clang-format off
EM_JS(void, tp_first_frame_shown, (), {
    window["twinpathFirstFrameMs"] = performance.now();
    var loading = document.getElementById("loading");
    if (loading) loading.remove();
    if (window["twinpathFirstFrame"]) window["twinpathFirstFrame"]();
});
// clang-format on

// The menu is on screen with every picture and letter: the time is kept for the measurement.
// clang-format off
EM_JS(void, tp_menu_shown, (), {
    window["twinpathMenuShownMs"] = performance.now();
});
// clang-format on

// The page says, in its player's language, that the game cannot go on and why: "webgl" (no WebGL
// 2 context for the canvas) or "draw" (the renderer failed).
// clang-format off
EM_JS(void, tp_show_failure, (const char* what), {
    if (window["twinpathCannotStart"]) window["twinpathCannotStart"](UTF8ToString(what));
});
// clang-format on

namespace app::web {

using namespace eng;
using namespace eng::web;

namespace {

constexpr const char* kAssetRoot = "/assets";
constexpr const char* kStage = "#stage";
constexpr const char* kCanvasId = "#canvas";

bool PageAsksForLog() {
    return tp_page_asks_for_log() != 0;
}

std::string BrowserLanguage() {
    std::unique_ptr<char, decltype(&std::free)> tag(tp_browser_language(), &std::free);
    return LanguageNameFromTag(tag ? tag.get() : "");
}

Screen::Insets SafeAreaInsets() {
    float css[4] = {0, 0, 0, 0};
    tp_safe_area_insets(css);
    return {css[0], css[1], css[2], css[3]};
}

double NowSeconds() {
    return emscripten_get_now() / 1000.0;
}

}  // namespace

WebApp::WebApp() : clock_(NowSeconds()) {}

bool WebApp::start() {
    // Warnings and errors go to the browser's console; diagnostic lines only with "?log".
    const bool diagnostics = PageAsksForLog();
    engine_.log().sink = [diagnostics](LogLevel level, const std::string& line) {
        if (level == LogLevel::Diagnostic && !diagnostics) return;
        tp_console(level == LogLevel::Diagnostic ? 0 : 1, line.c_str());
    };
    auto warn = [this](const std::string& line) { engine_.log().warn(line); };
    // The canvas has its size before its context is made (the page made it so, else this does):
    // the drawing buffer is then made once, at that size, rather than made and made again (a
    // good part of a slow phone's start).
    fitCanvas();
    renderer_ = WebRenderer::Create(kCanvasId, kAssetRoot, engine_.log());
    if (!renderer_) {
        tp_show_failure("webgl");
        return false;
    }
    engine_.random().reseed(static_cast<uint64_t>(emscripten_get_now() * 1000.0) ^
                            static_cast<uint64_t>(std::time(nullptr)));
    engine_.system().language = BrowserLanguage();
    engine_.system().date = app::Today();
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
        visibility.hidden)
        setHidden(true);  // opened in a background tab: wait until it is looked at
    input_.install();
    // Input runs the next frame at once, and readies the sound it may bring.
    input_.setWake([this] {
        lastInput_ = NowSeconds();
        pacer_.woken();
        loop_.wake();
        if (audio_) audio_->wake();
    });

    GameServices services;
    services.prefs = std::make_unique<StoragePrefs>("twinpath.prefs", engine_.log());
    // The sound device opens after the first frame (it costs the page a good part of its start,
    // and no sound plays before the player's first tap).
    auto audio = std::make_unique<WebAudio>(kAssetRoot, warn);
    audio_ = audio.get();
    services.audio = std::move(audio);
    services.ads = std::make_unique<SimulatedAdClient>(engine_);
    auto device = std::make_unique<WebDevice>();
    device_ = device.get();
    if (hidden_) device_->setHidden(true);
    services.device = std::move(device);
    engine_.system().reducedMotion = PageWantsReducedMotion();
    BootGame(engine_, std::move(services), "Start", Templates::Later);
    clock_.resume(NowSeconds());
    lastInput_ = NowSeconds();
    loop_.start();
    return true;
}

void WebApp::fitCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kStage, &cssW, &cssH);
    CanvasFit fit = FitCanvas(static_cast<float>(cssW), static_cast<float>(cssH),
                              emscripten_get_device_pixel_ratio());
    if (fit != fit_) {
        emscripten_set_element_css_size(kCanvasId, fit.width, fit.height);
        // A canvas whose drawing buffer has that size already keeps it (the page gave it its
        // size when it made the context): sizing it again would make the buffer afresh.
        int pixelWidth = 0, pixelHeight = 0;
        emscripten_get_canvas_element_size(kCanvasId, &pixelWidth, &pixelHeight);
        if (pixelWidth != fit.pixelWidth || pixelHeight != fit.pixelHeight)
            emscripten_set_canvas_element_size(kCanvasId, fit.pixelWidth, fit.pixelHeight);
        fit_ = fit;
    }
    engine_.screen() = ScreenOf(fit_, SafeAreaInsets());
    input_.setScale({fit_.width, fit_.height, fit_.pixelWidth, fit_.pixelHeight});
}

double WebApp::run(bool framesInARow) {
    const double now = NowSeconds();
    // After a wait the loop allows for it; a stall of the page beyond it is not play.
    // A run after a wait (ended by its timer or by input) runs the frames the wait stood for.
    const bool waited = waited_;
    waited_ = false;
    const double elapsed =
        clock_.advance(now, waited ? FramePacer::kStillWaitSeconds + FrameClock::kMaxFrameSeconds
                                   : FrameClock::kMaxFrameSeconds);
    if (hidden_) return -1;  // until the page is shown again
    // The display's rate, from two of its frames in a row.
    if (framesInARow && !waited) pacer_.displayFrame(elapsed);
    fitCanvas();
    engine_.system().reducedMotion = PageWantsReducedMotion();
    input_.watchPads(now - lastInput_ < kPadWatchSeconds);
    input_.pollPad();
    if (audio_) audio_->rest(now);
    const FramePacer::Steps steps = pacer_.steps(elapsed, waited);
    for (int i = 0; i < steps.count; ++i)
        engine_.frame(steps.seconds);
    if (engine_.quitRequested() && !quitLogged_) {
        // A page cannot close itself into anything useful: the game stays where it is.
        engine_.log("Quit ignored in the browser");
        quitLogged_ = true;
    }
    // A scene built at the end of this frame is drawn once its behaviours have set it up; the
    // page keeps showing the last picture meanwhile.
    if (!engine_.sceneStarted()) return 0;
    const WebRenderer::Shown shown = renderer_->draw(engine_);
    if (!shown_) {
        shown_ = true;
        tp_first_frame_shown();
    } else if (settleStep_ < kSettleSteps) {
        // What the start-up scene does not need waits for the frames after the first, a piece a
        // frame (none of them is long): the shaders set to compile and the texture store made;
        // the object templates of the scenes to come (while the GPU compiles); the font's
        // letters (when the font is there by then; in the browser it comes after the first
        // frame and is drawn onto its sheet as soon as it arrives) and the shaders' answer; the
        // sound device (no sound plays before the player's first tap). A frame that draws
        // something earlier makes the renderer's pieces itself, and a scene that uses the
        // templates registers them first.
        switch (settleStep_++) {
            case 0:
                renderer_->prepare();
                break;
            case 1:
                RegisterTemplates(engine_);
                break;
            case 2:
                renderer_->prepareText();
                if (renderer_->failed()) tp_show_failure("draw");
                break;
            default:
                if (audio_) audio_->openDevice();
                break;
        }
    } else if (!menuShown_ && engine_.sceneName() == "Menu" && renderer_->drewEveryPicture()) {
        menuShown_ = true;
        tp_menu_shown();
    }
    // Every frame runs until the menu is first shown whole, while pictures are still arriving,
    // while a finger rests on the screen and while a pad is there to read.
    const bool everyFrame =
        !menuShown_ || !renderer_->drewEveryPicture() || input_.holding() || input_.padConnected();
    const double wait = pacer_.next(now, {shown.drawn, shown.movesOnly, shown.largestMove},
                                    everyFrame, settings::ReducedMotion(engine_));
    waited_ = wait > 0;
    return wait;
}

void WebApp::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (audio_) audio_->setPaused(hidden);
    // A hidden page holds no wake lock; shown again, it asks for one if the game still wants it.
    if (device_) device_->setHidden(hidden);
    // The game pauses and shows its cover when the page is looked at again.
    if (hidden) input_.pageHidden();
    // Coming back: the time spent hidden is not play time.
    clock_.resume(NowSeconds());
    if (!hidden) {
        lastInput_ = NowSeconds();
        pacer_.woken();
        loop_.wake();
    }
}

}  // namespace app::web

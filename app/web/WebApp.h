// The game in a browser page: the engine's frame runs on the page's animation frames, drawn into
// a WebGL2 canvas that covers the whole page.
#pragma once

#include <memory>

#include "app/common/FramePacer.h"
#include "app/common/ProgramClock.h"
#include "app/web/PageLoop.h"
#include "platform/Engine.h"
#include "platform/audio/WebAudio.h"
#include "platform/web/CanvasLayout.h"
#include "platform/web/WebDevice.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebRenderer.h"

namespace app::web {

class WebApp {
  public:
    WebApp();
    // Sets the game up in the page and starts its loop; false (with the reason shown on the
    // page) when the browser cannot draw it.
    bool start();
    void setHidden(bool hidden);
    // The page's size may have changed: the loop runs on the display's next frame.
    void resized() { loop_.wake(); }
    void pageUnloading() { engine_.runQuitSteps(); }
    eng::Engine& engine() { return engine_; }
    // The canvas' size in CSS pixels and its drawing buffer's in pixels.
    const eng::web::CanvasFit& canvasFit() const { return fit_; }

    // How long the page looks for pads after the player last touched it, pressed a key or a
    // pad's button, or it was shown: a player who picks a pad up while the page is in use is
    // seen at the first press, and a still screen left alone costs no polling of pads. A pad
    // pressed after that is seen once the page is touched or a key is pressed.
    static constexpr double kPadWatchSeconds = 30;

  private:
    // Runs the frames due now (one, or those a wait stood for) and draws what they show; says
    // when to run next (see PageLoop).
    double run(bool framesInARow);
    void fitCanvas();

    eng::Engine engine_;
    eng::web::WebInput input_{engine_.input()};
    eng::WebAudio* audio_ = nullptr;         // owned by the engine
    eng::web::WebDevice* device_ = nullptr;  // owned by the engine
    std::unique_ptr<eng::web::WebRenderer> renderer_;
    eng::web::CanvasFit fit_;
    FrameClock clock_;
    FramePacer pacer_;
    PageLoop loop_{[this](bool framesInARow) { return run(framesInARow); }};
    bool waited_ = false;   // the last run asked for a wait
    double lastInput_ = 0;  // when input last came or the page was last shown (NowSeconds)
    bool hidden_ = false;
    bool shown_ = false;
    // The frames after the first each do a piece of what the first did not need (see run()).
    static constexpr int kSettleSteps = 4;
    int settleStep_ = 0;
    bool menuShown_ = false;
    bool quitLogged_ = false;
};

// The page's one game, from the start of main() until the page goes; null before.
WebApp* PageGame();

}  // namespace app::web

// The game in a browser page: the engine's frame runs on the page's animation frames, drawn into
// a WebGL2 canvas that covers the whole page.
#pragma once

#include <memory>

#include "app/common/ProgramClock.h"
#include "platform/Engine.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/web/CanvasLayout.h"
#include "platform/web/WebDevice.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebRenderer.h"

namespace app::web {

class WebApp {
  public:
    WebApp();
    // Sets the game up in the page; false (with the reason shown on the page) when the browser
    // cannot draw it.
    bool start();
    // One animation frame of the page.
    void frame();
    void setHidden(bool hidden);
    void pageUnloading() { engine_.runQuitSteps(); }
    eng::Engine& engine() { return engine_; }
    // The canvas' size in CSS pixels and its drawing buffer's in pixels.
    const eng::web::CanvasFit& canvasFit() const { return fit_; }

  private:
    void fitCanvas();

    eng::Engine engine_;
    eng::web::WebInput input_{engine_.input()};
    eng::OpenAlAudio* audio_ = nullptr;      // owned by the engine
    eng::web::WebDevice* device_ = nullptr;  // owned by the engine
    std::unique_ptr<eng::web::WebRenderer> renderer_;
    eng::web::CanvasFit fit_;
    FrameClock clock_;
    bool hidden_ = false;
    bool shown_ = false;
    bool settled_ = false;
    bool menuShown_ = false;
    bool quitLogged_ = false;
};

// The page's one game, from the start of main() until the page goes; null before.
WebApp* PageGame();

}  // namespace app::web

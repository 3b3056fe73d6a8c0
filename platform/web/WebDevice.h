// The browser as a device: vibration through navigator.vibrate (where the browser has it), the
// screen kept awake through a screen wake lock while the game asks for it and the page is shown
// (a browser lets go of the lock when the page is hidden and refuses it to a hidden page; it is
// asked for again when the page comes back), and the page's prefers-reduced-motion.
#pragma once

#include "platform/Engine.h"

namespace eng::web {

class WebDevice : public Device {
  public:
    WebDevice();
    bool canVibrate() const override { return vibration_; }
    void vibrate(int milliseconds) override;
    void keepScreenAwake(bool awake) override;
    // The page was hidden or shown again.
    void setHidden(bool hidden);

  private:
    void hold();
    bool vibration_ = false;
    bool wanted_ = false, hidden_ = false, held_ = false;
};

// Whether the browser asks pages for less motion now (it may change while the game runs).
bool PageWantsReducedMotion();

}  // namespace eng::web

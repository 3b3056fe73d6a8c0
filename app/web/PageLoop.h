// The page's loop: runs the game on the display's animation frames, or after a wait on a timer
// when the game asks for one, and never while the page is hidden. Anything from outside (input,
// the page shown again, a new size) wakes it for the display's next frame.
#pragma once

#include <functional>

namespace app::web {

class PageLoop {
  public:
    // `run` runs the game's frames due and says when it wants to run next: 0 on the display's
    // next frame, so many seconds later, or below 0 only when woken. It is told whether this run
    // and the one before it were both on the display's frames, one after the other.
    explicit PageLoop(std::function<double(bool framesInARow)> run) : run_(std::move(run)) {}
    PageLoop(const PageLoop&) = delete;
    PageLoop& operator=(const PageLoop&) = delete;

    void start() { schedule(0); }
    void wake();

  private:
    void runNow(bool onFrame);
    void schedule(double seconds);

    std::function<double(bool)> run_;
    long timer_ = 0;  // a pending wait, 0 for none
    bool frameAsked_ = false;
    bool lastOnFrame_ = false;
};

}  // namespace app::web

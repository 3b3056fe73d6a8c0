// The desktop program's main loop: events, one engine frame, drawing, the screenshots and
// measurements the command line asked for, and pacing to 60 frames per second.
#pragma once

#include <chrono>
#include <map>
#include <set>
#include <string>

#include "app/common/ProgramClock.h"
#include "app/desktop/GameDriver.h"
#include "app/desktop/LoopObserver.h"
#include "app/desktop/Measure.h"
#include "app/desktop/Options.h"
#include "platform/Engine.h"
#include "platform/desktop/GlfwWindow.h"
#include "platform/gl/GlRenderer.h"

namespace app {

class DesktopLoop {
  public:
    // `observer`, when given, hears of the loop's steps (see LoopObserver.h).
    DesktopLoop(eng::Engine& engine, desk::GlfwWindow& window, gl::GlRenderer& renderer,
                const Options& options, LoopObserver* observer = nullptr);
    // Runs until the window closes, the game quits or the command line's end is reached; the
    // exit status (1 when a screenshot failed or a moment asked for never came).
    int run();

  private:
    using Clock = std::chrono::steady_clock;
    // One pass of the loop; false when the loop ends.
    bool pass();
    bool wantsDrawing(double now, const std::set<std::string>& moments) const;
    void takeShots(const std::set<std::string>& moments, int w, int h);
    // Records the frame's times.
    void measureFrame(Clock::time_point start, Clock::time_point updated, Clock::time_point built,
                      Clock::time_point end);
    // Draws the yardstick frame that follows each measured one; false once the measurement is
    // complete (and printed).
    bool measureYardstick(int w, int h);
    void pace(double frameStart) const;

    eng::Engine& engine_;
    desk::GlfwWindow& window_;
    gl::GlRenderer& renderer_;
    const Options& opt_;
    LoopObserver* observer_;
    GameDriver driver_;
    FrameClock clock_;
    std::map<std::string, std::string> shotsLeft_;
    Measure measure_;
    bool measuring_ = false;
    double lastDrawn_;
    int frames_ = 0;
    int status_ = 0;
};

}  // namespace app

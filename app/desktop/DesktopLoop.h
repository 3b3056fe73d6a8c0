// The desktop program's main loop: events, one engine frame, drawing, the screenshots and
// measurements the command line asked for, and pacing to 60 frames per second. A steady frame
// allocates nothing: the moments a screenshot waits for are a set of bits and frame numbers.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/common/ProgramClock.h"
#include "app/desktop/GameDriver.h"
#include "app/desktop/LoopDevices.h"
#include "app/desktop/LoopObserver.h"
#include "app/desktop/Measure.h"
#include "app/desktop/Moments.h"
#include "app/desktop/Options.h"
#include "platform/Engine.h"

namespace app {

class DesktopLoop {
  public:
    // `observer`, when given, hears of the loop's steps (see LoopObserver.h).
    DesktopLoop(eng::Engine& engine, LoopWindow& window, LoopRenderer& renderer,
                const Options& options, LoopObserver* observer = nullptr);
    // Runs until the window closes, the game quits or the command line's end is reached; the
    // exit status (1 when a screenshot failed or a moment asked for never came).
    int run();
    // One pass of the loop; false when the loop ends.
    bool pass();

  private:
    using Clock = std::chrono::steady_clock;
    // A --shot still to take: at a moment of the game, or at a frame ("fN", N from 1).
    struct Shot {
        std::string moment, file;
        std::optional<Moment> named;
        int frame = 0;
    };
    static std::vector<Shot> ShotsOf(const Options& options);
    // Whether `shot` is due now: its moment came with the last frame, or this is its frame.
    bool due(const Shot& shot, Moments moments) const;
    // Whether the coming frame is the run's last (--frames, --games).
    bool isLastFrame() const;
    bool wantsDrawing(double now, Moments moments) const;
    void takeShots(Moments moments, int w, int h);
    // Records the frame's times.
    void measureFrame(Clock::time_point start, Clock::time_point updated, Clock::time_point built,
                      Clock::time_point end);
    // Draws the yardstick frame that follows each measured one; false once the measurement is
    // complete (and printed).
    // `frameCpuMs` is the process's CPU of the game frame before it (negative when unknown).
    bool measureYardstick(int w, int h, double frameCpuMs, bool drawn);
    void pace(double frameStart) const;

    eng::Engine& engine_;
    LoopWindow& window_;
    LoopRenderer& renderer_;
    const Options& opt_;
    LoopObserver* observer_;
    GameDriver driver_;
    FrameClock clock_;
    std::vector<Shot> shotsLeft_;  // in the order of their moments' names
    Measure measure_;
    bool measuring_ = false;
    double lastDrawn_;
    int frames_ = 0;
    int gamesFinished_ = 0;
    int status_ = 0;
};

}  // namespace app

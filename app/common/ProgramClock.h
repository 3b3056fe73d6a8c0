// Time as the programs' loops see it: the calendar date the game is told, and the play time
// between two frames.
#pragma once

#include "platform/Engine.h"

namespace app {

// Today on this machine's calendar.
eng::Date Today();

// Seconds of play between two frames: the wall-clock time between them, never more than
// kMaxFrameSeconds, so a program stalled by its system (or a debugger) does not count the stall
// as play; after a pause (a minimised window, a hidden page) the time away does not count at all.
class FrameClock {
  public:
    static constexpr double kMaxFrameSeconds = 0.25;
    explicit FrameClock(double nowSeconds) : last_(nowSeconds) {}
    // The seconds since the last call, at most `maxSeconds` (a loop that waited on purpose allows
    // for its wait).
    double advance(double nowSeconds, double maxSeconds = kMaxFrameSeconds);
    void resume(double nowSeconds) { last_ = nowSeconds; }

  private:
    double last_;
};

}  // namespace app

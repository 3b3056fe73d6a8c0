#include "app/common/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// The display rates the loop believes: 240 Hz to 30 Hz.
constexpr double kShortestFrame = 1.0 / 240, kLongestFrame = 1.0 / 30;

}  // namespace

FramePacer::Steps FramePacer::steps(double elapsed, bool afterWait) const {
    elapsed = std::max(elapsed, 0.0);
    if (!afterWait) return {1, static_cast<float>(elapsed)};
    const int count = std::max(1, static_cast<int>(std::lround(elapsed / frame_)));
    return {count, static_cast<float>(elapsed / count)};
}

void FramePacer::displayFrame(double seconds) {
    // A frame the display dropped, or a stall, says nothing of its rate.
    if (!(seconds >= kShortestFrame && seconds <= kLongestFrame)) return;
    frame_ += (seconds - frame_) * 0.1;
}

double FramePacer::next(double now, const Shown& shown, bool everyFrame, bool motionStilled) {
    const double wait = motionStilled ? kStillWaitSeconds : kWaitSeconds;
    // Calm: nothing drawn, or only moves so small and slow that a wait shows them as well as
    // every frame would (at most a pixel a wait since the last frame drawn).
    bool calm = true;
    if (shown.drawn) {
        calm = shown.movesOnly && shown.largestMove <= kSlowStepPixels &&
               shown.largestMove * wait <= now - lastDrawn_;
        lastDrawn_ = now;
    }
    if (!calm || everyFrame) {
        // A change that came by itself during a wait (the clock's next second) is looked at
        // again on the display's next frame: calm there, it was a change, not the start of a
        // movement, and the loop waits again at once.
        const bool cameDuringWait = waiting_ && !everyFrame;
        woken();
        if (cameDuringWait) calmFramesNeeded_ = 1;
        return 0;
    }
    if (waiting_) return wait;
    if (++calmFrames_ < calmFramesNeeded_) return 0;
    waiting_ = true;
    return wait;
}

void FramePacer::woken() {
    calmFrames_ = 0;
    calmFramesNeeded_ = kCalmFramesBeforeWaiting;
    waiting_ = false;
}

}  // namespace app

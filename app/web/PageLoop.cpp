/*
 * Runs one callback over and over, each answer choosing the next run: below 0 none, 0 the next
 * animation frame, above 0 a timer, which wake() cancels in favour of a frame.
 */
#include "app/web/PageLoop.h"

#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

namespace app::web {

void PageLoop::wake() {
    if (timer_ != 0) {
        emscripten_clear_timeout(timer_);
        timer_ = 0;
    }
    schedule(0);
}

void PageLoop::runNow(bool onFrame) {
    const bool inARow = onFrame && lastOnFrame_;
    lastOnFrame_ = onFrame;
    schedule(run_(inARow));
}

void PageLoop::schedule(double seconds) {
    if (seconds < 0 || timer_ != 0) return;
    if (seconds > 0) {
        timer_ = emscripten_set_timeout(
            [](void* self) {
                auto& loop = *static_cast<PageLoop*>(self);
                // Cleared before the run, because schedule() returns at once while a timer is set
                // and the run's answer would be lost.
                loop.timer_ = 0;
                loop.runNow(false);
            },
            seconds * 1000.0, this);
        return;
    }
    if (frameAsked_) return;
    frameAsked_ = true;
    emscripten_request_animation_frame(
        [](double, void* self) -> EM_BOOL {
            auto& loop = *static_cast<PageLoop*>(self);
            loop.frameAsked_ = false;
            loop.runNow(true);
            return EM_FALSE;
        },
        this);
}

}  // namespace app::web

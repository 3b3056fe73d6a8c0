/*
 * A state machine of two flags, paused and resting, that answers each call with the change the
 * output needs, or None when it already is as wanted.
 */
#include "platform/audio/OutputRest.h"

namespace eng {

OutputRest::Change OutputRest::setPaused(bool paused) {
    if (paused == paused_) return Change::None;
    paused_ = paused;
    const bool wasResting = resting_;
    // Pausing takes over from resting, so showing the page again starts the output whether or not
    // it rested before.
    resting_ = false;
    lastHeard_ = -1;
    if (paused && wasResting) return Change::None;  // already suspended
    return paused ? Change::Suspend : Change::Resume;
}

bool OutputRest::looksNow(double nowSeconds) const {
    return running() && (lastLooked_ < 0 || nowSeconds - lastLooked_ >= kLookEverySeconds);
}

OutputRest::Change OutputRest::rest(double nowSeconds, bool playing) {
    if (!looksNow(nowSeconds)) return Change::None;
    lastLooked_ = nowSeconds;
    // The first look after waking counts as hearing a sound, so the silence is timed from there:
    // with looks at 10.0 and 15.0 seconds and nothing playing, the rest comes at 15.0.
    if (playing || lastHeard_ < 0) {
        lastHeard_ = nowSeconds;
        return Change::None;
    }
    if (nowSeconds - lastHeard_ < kRestAfterSeconds) return Change::None;
    resting_ = true;
    return Change::Suspend;
}

OutputRest::Change OutputRest::wake() {
    lastHeard_ = -1;
    if (!resting_) return Change::None;
    resting_ = false;  // (never while paused: a hidden page does not rest)
    return Change::Resume;
}

}  // namespace eng

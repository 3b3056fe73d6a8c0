#include "platform/web/WebDevice.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, tp_can_vibrate, (), {
    return typeof navigator.vibrate === "function" ? 1 : 0;
});

EM_JS(void, tp_vibrate, (int milliseconds), {
    try {
        navigator.vibrate(milliseconds);
    } catch (e) {
        // A browser may refuse it (no user gesture yet); nothing is lost.
    }
});

// What the program keeps on Module is named in quotes, as everything there is: the page's script
// is minified, and a name written plainly would be renamed.
// Holds the screen wake lock (hold = 1) or lets it go (0). A request is answered later; a lock
// that arrives after it was let go is given back at once. A refusal (a hidden page, a browser
// that allows no lock) leaves the page without one until it is asked again.
EM_JS(void, tp_wake_lock, (int hold), {
    var w = Module["twinpathWakeLock"] || (Module["twinpathWakeLock"] = {lock: null, asking: false, want: false});
    w.want = hold !== 0;
    if (!w.want) {
        if (w.lock) {
            var lock = w.lock;
            w.lock = null;
            lock.release().catch(function () {});
        }
        return;
    }
    if (w.lock || w.asking || !navigator.wakeLock || !navigator.wakeLock.request) return;
    w.asking = true;
    navigator.wakeLock.request("screen").then(function (lock) {
        w.asking = false;
        if (!w.want) {
            lock.release().catch(function () {});
            return;
        }
        w.lock = lock;
        lock.addEventListener("release", function () {
            if (w.lock === lock) w.lock = null;
        });
    }, function () {
        w.asking = false;
    });
});

// The page's prefers-reduced-motion, followed as it changes.
EM_JS(int, tp_reduced_motion, (), {
    var q = Module["twinpathMotionQuery"];
    if (q === undefined) {
        q = Module["twinpathMotionQuery"] =
            window.matchMedia ? window.matchMedia("(prefers-reduced-motion: reduce)") : null;
    }
    return q && q.matches ? 1 : 0;
});
// clang-format on

namespace eng::web {

WebDevice::WebDevice() : vibration_(tp_can_vibrate() != 0) {}

void WebDevice::vibrate(int milliseconds) {
    if (vibration_ && milliseconds > 0) tp_vibrate(milliseconds);
}

void WebDevice::keepScreenAwake(bool awake) {
    wanted_ = awake;
    hold();
}

void WebDevice::setHidden(bool hidden) {
    hidden_ = hidden;
    hold();
}

void WebDevice::hold() {
    const bool hold = wanted_ && !hidden_;
    if (hold == held_) return;
    held_ = hold;
    tp_wake_lock(hold ? 1 : 0);
}

bool PageWantsReducedMotion() {
    return tp_reduced_motion() != 0;
}

}  // namespace eng::web

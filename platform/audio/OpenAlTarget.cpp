// The parts of the sound that differ between the desktop and the browser.
#include <AL/alc.h>

#include "platform/audio/OpenAlAudio.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

extern "C" {
// The pause extension of emscripten's OpenAL (ALC_SOFT_pause_device).
void emscripten_alcDevicePauseSOFT(ALCdevice* device);
void emscripten_alcDeviceResumeSOFT(ALCdevice* device);
}

// Resumes every OpenAL context the browser still holds suspended, unless sound is paused.
// clang-format off
EM_JS(void, tp_resume_audio_on_gesture, (), {
    var resume = function() {
        if (typeof AL == "undefined" || !AL.contexts) return;
        for (var id in AL.contexts) {
            var ctx = AL.contexts[id];
            if (ctx && ctx.audioCtx && ctx.audioCtx.state == "suspended" && !AL.paused)
                ctx.audioCtx.resume();
        }
    };
    ["touchend", "mouseup", "keydown", "pointerup"].forEach(function(type) {
        document.addEventListener(type, resume, {capture: true, passive: true});
    });
});
// clang-format on

namespace eng {

void PauseAudioDevice(ALCdevice* device, bool paused) {
    if (paused)
        emscripten_alcDevicePauseSOFT(device);
    else
        emscripten_alcDeviceResumeSOFT(device);
}

void ResumeAudioOnGesture() {
    tp_resume_audio_on_gesture();
}

}  // namespace eng

#else

namespace eng {

// The desktop window keeps its device running while it is minimised: game time stands still
// then, so nothing new is played.
void PauseAudioDevice(ALCdevice*, bool) {}

void ResumeAudioOnGesture() {}

}  // namespace eng

#endif

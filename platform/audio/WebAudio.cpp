#include "platform/audio/WebAudio.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/audio/WavFile.h"

// The page's side of the sound, kept on Module["twinpathSound"]: the AudioContext, the clips'
// buffers, the source node last started on each voice, and whether the program holds the output
// suspended (the page hidden, or resting).

// 1 when the context is made, 0 when the browser has no Web Audio, -1 when it refuses a context.
// clang-format off
EM_JS(int, tp_sound_open, (), {
    var Context = window["AudioContext"] || window["webkitAudioContext"];
    if (!Context) return 0;
    var context;
    try {
        context = new Context();
    } catch (e) {
        return -1;
    }
    Module["twinpathSound"] = {context: context, buffers: [], voices: [], held: false};
    return 1;
});
// clang-format on

// A browser starts a context suspended until the player touches the page or presses a key: each
// of those resumes it, unless the program holds it suspended.
// clang-format off
EM_JS(void, tp_sound_resume_on_gesture, (), {
    var resume = function() {
        var sound = Module["twinpathSound"];
        if (sound && !sound.held && sound.context.state == "suspended") sound.context.resume();
    };
    ["touchstart", "touchend", "mousedown", "mouseup", "pointerup", "keydown"].forEach(function(type) {
        document.addEventListener(type, resume, {"capture": true, "passive": true});
    });
});
// clang-format on

// clang-format off
EM_JS(void, tp_sound_suspend, (int suspended), {
    var sound = Module["twinpathSound"];
    sound.held = !!suspended;
    if (suspended) sound.context.suspend(); else sound.context.resume();
});
// clang-format on

// The output's clock in seconds.
// clang-format off
EM_JS(double, tp_sound_time, (), {
    return Module["twinpathSound"].context.currentTime;
});
// clang-format on

// A buffer of `frames` frames at `rate` from planar samples; its number, or -1 when the browser
// refuses it (a rate it does not take).
// clang-format off
EM_JS(int, tp_sound_buffer, (int channels, int frames, int rate, const float* samples), {
    var sound = Module["twinpathSound"];
    var buffer;
    try {
        buffer = sound.context.createBuffer(channels, frames, rate);
    } catch (e) {
        return -1;
    }
    for (var c = 0; c < channels; ++c) {
        var from = (samples >> 2) + c * frames;
        buffer.getChannelData(c).set(HEAPF32.subarray(from, from + frames));
    }
    return sound.buffers.push(buffer) - 1;
});
// clang-format on

// Plays a buffer at a gain on a voice, stopping what the voice played before.
// clang-format off
EM_JS(void, tp_sound_play, (int voice, int buffer, float gain), {
    var sound = Module["twinpathSound"];
    var context = sound.context;
    var before = sound.voices[voice];
    if (before) before.stop();
    var source = context.createBufferSource();
    var level = context.createGain();
    source.buffer = sound.buffers[buffer];
    level.gain.value = gain;
    source.connect(level);
    level.connect(context.destination);
    source.start();
    sound.voices[voice] = source;
});
// clang-format on

// clang-format off
EM_JS(void, tp_sound_close, (), {
    var sound = Module["twinpathSound"];
    if (!sound) return;
    sound.context.close();
    delete Module["twinpathSound"];
});
// clang-format on

namespace eng {
namespace {

// A mono clip is played at the level an equal-power pan to the middle gives it, -3 dB on each
// side: the level the web build's sounds have always had, a little under a stereo clip's.
constexpr float kMonoLevel = 0.70710678f;

}  // namespace

WebAudio::WebAudio(std::string assetDir, LogFn log)
    : assetDir_(std::move(assetDir)), log_(std::move(log)) {
    tp_sound_resume_on_gesture();
}

WebAudio::~WebAudio() {
    if (open_) tp_sound_close();
}

void WebAudio::openDevice() {
    if (opened_) return;
    opened_ = true;
    const int opened = tp_sound_open();
    if (opened <= 0) {
        if (log_)
            log_(opened == 0 ? "No audio device: sound is off" : "No audio context: sound is off");
        return;
    }
    open_ = true;
    if (rest_.paused()) tp_sound_suspend(1);
}

const WebAudio::Clip* WebAudio::clipFor(const AudioClip& clip) {
    for (const auto& [file, made] : clips_)
        if (file == clip.file) return &made;
    const std::string path = assetDir_ + "/" + clip.file;
    auto wav = LoadWav(path);
    if (!wav || wav->samples.empty()) {
        // Tried again on the next play: the browser may still be fetching the file.
        if (log_ && missingLogged_.insert(clip.file).second) log_("Missing sound " + path);
        return nullptr;
    }
    const std::vector<float> samples = PlanarSamples(*wav);
    const int frames = static_cast<int>(samples.size() / static_cast<size_t>(wav->channels));
    Clip made;
    made.buffer = tp_sound_buffer(wav->channels, frames, wav->sampleRate, samples.data());
    made.seconds = static_cast<double>(frames) / wav->sampleRate;
    made.level = wav->channels == 1 ? kMonoLevel : 1.0f;
    clips_.emplace_back(clip.file, made);
    return &clips_.back().second;
}

size_t WebAudio::freeVoice(double now) const {
    size_t oldest = 0;
    for (size_t v = 0; v < voices_.size(); ++v) {
        if (voices_[v].endsAt <= now) return v;
        if (voices_[v].startedAt < voices_[oldest].startedAt) oldest = v;
    }
    return oldest;  // the one playing longest
}

bool WebAudio::playing() const {
    const double now = tp_sound_time();
    return std::any_of(voices_.begin(), voices_.end(),
                       [now](const Voice& v) { return v.endsAt > now; });
}

void WebAudio::playOneShot(const AudioClip& clip, float volume) {
    if (!open_ || rest_.paused()) return;
    wake();
    const Clip* c = clipFor(clip);
    if (!c || c->buffer < 0) return;
    const double now = tp_sound_time();
    const size_t voice = freeVoice(now);
    tp_sound_play(static_cast<int>(voice), c->buffer, std::clamp(volume, 0.0f, 1.0f) * c->level);
    voices_[voice] = {now, now + c->seconds};
}

void WebAudio::apply(OutputRest::Change change) const {
    if (open_ && change != OutputRest::Change::None)
        tp_sound_suspend(change == OutputRest::Change::Suspend ? 1 : 0);
}

void WebAudio::rest(double nowSeconds) {
    if (open_ && rest_.looksNow(nowSeconds)) apply(rest_.rest(nowSeconds, playing()));
}

}  // namespace eng

/*
 * Plays short clips through a fixed pool of OpenAL sources. A play request finds or loads the
 * clip's buffer, picks a source, attaches the buffer and starts it; buffers are cached by file
 * name until destruction. A null context marks the absence of sound, and playing and teardown
 * check it first. Separately, page listeners resume a browser audio context that is suspended, but
 * not while the output is paused.
 */
#include "platform/web/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <fstream>
#include <iterator>

#include "platform/web/WavFile.h"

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
        // Captured at the document, so the resume runs even when an element's own handler stops
        // the event from bubbling. The listeners stay registered, so a context suspended again
        // later is resumed too.
        document.addEventListener(type, resume, {capture: true, passive: true});
    });
});
// clang-format on

namespace eng::web {
namespace {

// Voices that may sound at once; a one-shot takes an idle one, or the oldest.
constexpr size_t kVoices = 12;

ALenum FormatOf(const WavData& wav) {
    if (wav.channels == 2) return wav.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    return wav.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
}

}  // namespace

void ResumeAudioOnGesture() {
    tp_resume_audio_on_gesture();
}

OpenAlAudio::OpenAlAudio(std::string assetRoot, Log& log) : root_(std::move(assetRoot)), log_(log) {
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        log_.write("No audio device");
        return;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        log_.write("No audio device");
        // A failure here undoes what was opened and leaves both handles null, which turns playing,
        // pausing and the destructor into no-ops.
        if (context_) alcDestroyContext(context_);
        context_ = nullptr;
        alcCloseDevice(device_);
        device_ = nullptr;
        return;
    }
    sources_.resize(kVoices);
    alGenSources(static_cast<ALsizei>(kVoices), sources_.data());
}

OpenAlAudio::~OpenAlAudio() {
    if (!context_) return;
    // Sources go before buffers because OpenAL refuses to delete a buffer still attached to a
    // source.
    alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (auto& [name, buffer] : buffers_)
        if (buffer) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

unsigned OpenAlAudio::bufferFor(const AudioClip& clip) {
    auto it = buffers_.find(clip.file);
    if (it != buffers_.end()) return it->second;
    unsigned buffer = 0;
    std::ifstream in(root_ + "/" + clip.file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (auto wav = ParseWav(bytes); wav && !wav->samples.empty()) {
        alGenBuffers(1, &buffer);
        alBufferData(buffer, FormatOf(*wav), wav->samples.data(),
                     static_cast<ALsizei>(wav->samples.size()), wav->sampleRate);
    } else {
        log_.write("Sound not loaded: " + clip.file);
    }
    // A failed load is stored as 0 too, so the file is read and the failure logged only once per
    // clip file.
    buffers_[clip.file] = buffer;
    return buffer;
}

unsigned OpenAlAudio::freeSource() {
    for (unsigned s : sources_) {
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        // A source that has never played is in its initial state, so it counts as idle as well.
        if (state != AL_PLAYING) return s;
    }
    // Every voice is busy: take the one that has played longest.
    unsigned oldest = sources_.front();
    float longest = -1;
    for (unsigned s : sources_) {
        ALfloat offset = 0;
        alGetSourcef(s, AL_SEC_OFFSET, &offset);
        if (offset > longest) longest = offset, oldest = s;
    }
    // OpenAL rejects a new buffer on a playing source, so this one has to be stopped before the
    // caller attaches its own.
    alSourceStop(oldest);
    return oldest;
}

void OpenAlAudio::playOneShot(const AudioClip& clip, float volume) {
    // A one-shot asked for while paused is dropped, not queued for the resume.
    if (!context_ || paused_) return;
    const unsigned buffer = bufferFor(clip);
    if (!buffer) return;
    const unsigned source = freeSource();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, volume < 0 ? 0 : volume);
    alSourcePlay(source);
}

void OpenAlAudio::setPaused(bool paused) {
    if (!device_ || paused == paused_) return;
    paused_ = paused;
    if (paused)
        emscripten_alcDevicePauseSOFT(device_);
    else
        emscripten_alcDeviceResumeSOFT(device_);
}

}  // namespace eng::web

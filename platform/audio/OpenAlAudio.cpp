/*
 * Plays sounds through an OpenAL device and context that the constructor opens and the destructor
 * closes. A null context_ is the mark of silence: when opening fails partway, the constructor
 * undoes what it opened, and playOneShot() and the destructor then return at once. A play goes
 * through bufferFor(), which turns the clip's file into an OpenAL buffer and keeps it by file
 * name, then freeVoice(), which picks the source it sounds on.
 */
#include "platform/audio/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "platform/audio/WavFile.h"

namespace eng {
namespace {

// Voices that may sound at once; a one-shot takes an idle one, or the one playing longest.
constexpr size_t kVoices = 16;

ALenum FormatOf(const WavData& wav) {
    if (wav.channels == 2) return wav.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    return wav.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
}

}  // namespace

OpenAlAudio::OpenAlAudio(std::string assetDir, LogFn log)
    : assetDir_(std::move(assetDir)), log_(std::move(log)) {
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        if (log_) log_("No audio device: sound is off");
        return;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        if (log_) log_("No audio context: sound is off");
        if (context_) alcDestroyContext(context_);
        context_ = nullptr;
        alcCloseDevice(device_);
        device_ = nullptr;
        return;
    }
    // Sources belong to the current context, so they are made only once the context is current.
    voices_.resize(kVoices);
    alGenSources(static_cast<ALsizei>(voices_.size()), voices_.data());
}

OpenAlAudio::~OpenAlAudio() {
    if (!context_) return;
    // Sources go before buffers: OpenAL refuses to delete a buffer that is still attached to a
    // source.
    alDeleteSources(static_cast<ALsizei>(voices_.size()), voices_.data());
    for (auto& [file, buffer] : buffers_)
        if (buffer) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

unsigned OpenAlAudio::bufferFor(const AudioClip& clip) {
    auto it = buffers_.find(clip.file);
    if (it != buffers_.end()) return it->second;
    unsigned buffer = 0;
    const std::string path = assetDir_ + "/" + clip.file;
    auto wav = LoadWav(path);
    if (!wav || wav->samples.empty()) {
        // Tried again on the next play: the browser may still be fetching the file.
        if (log_ && missingLogged_.insert(clip.file).second) log_("Missing sound " + path);
        return 0;
    }
    alGenBuffers(1, &buffer);
    alBufferData(buffer, FormatOf(*wav), wav->samples.data(),
                 static_cast<ALsizei>(wav->samples.size()), wav->sampleRate);
    // Only a filled buffer is stored, so a name found in buffers_ needs no further check.
    buffers_[clip.file] = buffer;
    return buffer;
}

unsigned OpenAlAudio::freeVoice() {
    for (unsigned v : voices_) {
        ALint state = AL_STOPPED;
        alGetSourcei(v, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) return v;
    }
    // No voice is idle, so the one furthest into its clip gives way: with offsets of 0.4, 2.1 and
    // 1.3 seconds the second is taken.
    unsigned oldest = voices_.front();
    float longest = -1;
    for (unsigned v : voices_) {
        ALfloat offset = 0;
        alGetSourcef(v, AL_SEC_OFFSET, &offset);
        if (offset > longest) longest = offset, oldest = v;
    }
    // Stopped first, because OpenAL does not let a playing source take another buffer.
    alSourceStop(oldest);
    return oldest;
}

void OpenAlAudio::playOneShot(const AudioClip& clip, float volume) {
    if (!context_) return;
    const unsigned buffer = bufferFor(clip);
    if (!buffer) return;
    const unsigned voice = freeVoice();
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(voice, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcePlay(voice);
}

}  // namespace eng

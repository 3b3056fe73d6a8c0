/*
 * Plays clips by name through a fixed pool of OpenAL sources. The constructor either ends with a
 * current context and its sources or leaves context_ null, and playOneShot() and the destructor
 * test that one pointer. playOneShot() gets the clip's buffer from the cache, which buffer() fills
 * on first use, then picks a source from the ring that next_ walks round.
 */
#include "platform/desktop/OpenAlAudio.h"

#include <algorithm>

#include "platform/desktop/WavFile.h"

namespace desk {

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
    sources_.resize(16);
    alGenSources(static_cast<ALsizei>(sources_.size()), sources_.data());
}

OpenAlAudio::~OpenAlAudio() {
    // OpenAL will not delete a buffer that a source still holds, so the sources go first; the
    // context must likewise be released before it is destroyed.
    if (!context_) return;
    alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (auto& [name, buf] : buffers_)
        if (buf) alDeleteBuffers(1, &buf);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

ALuint OpenAlAudio::buffer(const eng::AudioClip& clip) {
    auto it = buffers_.find(clip.name);
    if (it != buffers_.end()) return it->second;
    ALuint buf = 0;
    std::string path = assetDir_ + "/" + clip.file;
    if (auto wav = LoadWav(path); wav && !wav->samples.empty()) {
        ALenum format = wav->channels == 2
                            ? (wav->bitsPerSample == 16 ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8)
                            : (wav->bitsPerSample == 16 ? AL_FORMAT_MONO16 : AL_FORMAT_MONO8);
        alGenBuffers(1, &buf);
        alBufferData(buf, format, wav->samples.data(), static_cast<ALsizei>(wav->samples.size()),
                     wav->sampleRate);
    } else if (log_) {
        log_("Missing sound " + path);
    }
    // A failure is stored as 0 too, so a missing file is read and logged once. The key is the
    // name: clips sharing one share the first one's sound.
    buffers_[clip.name] = buf;
    return buf;
}

void OpenAlAudio::playOneShot(const eng::AudioClip& clip, float volume) {
    if (!context_) return;
    ALuint buf = buffer(clip);
    if (!buf) return;
    // A free source if there is one, else the oldest started.
    ALuint src = 0;
    for (size_t k = 0; k < sources_.size() && !src; ++k) {
        ALint state = 0;
        alGetSourcei(sources_[(next_ + k) % sources_.size()], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            src = sources_[(next_ + k) % sources_.size()];
            // With next_ at 14 and k at 3, source 17 % 16 = 1 is taken and next_ becomes 2.
            // Setting src ends the loop, so the moved next_ is not used with the old k.
            next_ = (next_ + k + 1) % sources_.size();
        }
    }
    if (!src) {
        src = sources_[next_];
        next_ = (next_ + 1) % sources_.size();
        // A source must not be playing when its buffer is changed.
        alSourceStop(src);
    }
    alSourcei(src, AL_BUFFER, static_cast<ALint>(buf));
    alSourcef(src, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcePlay(src);
}

}  // namespace desk

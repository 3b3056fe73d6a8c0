// Sound through OpenAL: clips load from the asset folder on first use and play one-shot on a
// small pool of sources, so a new sound never cuts one still playing unless all are busy. With
// no audio device the game runs silent: that is not an error.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace desk {

class OpenAlAudio : public eng::AudioDevice {
  public:
    using LogFn = std::function<void(const std::string&)>;
    OpenAlAudio(std::string assetDir, LogFn log);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void playOneShot(const eng::AudioClip& clip, float volume) override;
    bool hasDevice() const { return context_ != nullptr; }

  private:
    ALuint buffer(const eng::AudioClip& clip);

    std::string assetDir_;
    LogFn log_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::map<std::string, ALuint> buffers_;  // 0: the clip could not be loaded
    std::vector<ALuint> sources_;
    size_t next_ = 0;
};

}  // namespace desk

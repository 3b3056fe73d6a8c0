// Sound on the desktop through OpenAL Soft: clips load from the asset folder on first use (a clip
// whose file is not there yet is looked for again on its next play) and play one-shot on a small
// pool of voices, so a new sound never cuts one still playing unless all are busy. With no audio
// device the game runs silent: that is not an error. The device keeps running while the window is
// minimised: game time stands still then, so nothing new is played.
#pragma once

#include <AL/alc.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace eng {

class OpenAlAudio : public AudioDevice {
  public:
    using LogFn = std::function<void(const std::string&)>;
    OpenAlAudio(std::string assetDir, LogFn log);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void playOneShot(const AudioClip& clip, float volume) override;

  private:
    unsigned bufferFor(const AudioClip& clip);
    unsigned freeVoice();

    std::string assetDir_;
    LogFn log_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::map<std::string, unsigned> buffers_;  // by file
    std::set<std::string> missingLogged_;      // files that could not be read, told once
    std::vector<unsigned> voices_;
};

}  // namespace eng

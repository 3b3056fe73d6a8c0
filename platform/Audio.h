// Sound output. A backend plays clips; no device at all is not an error.
#pragma once

#include <string>
#include <vector>

#include "platform/Resources.h"

namespace eng {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void playOneShot(const AudioClip& clip, float volume) = 0;
};

// Plays nothing and remembers what it was asked to play: the headless backend's device.
class RecordingAudio : public AudioDevice {
  public:
    struct Played {
        std::string clip;
        float volume;
        int frame;
    };
    void playOneShot(const AudioClip& clip, float volume) override {
        played.push_back({clip.name, volume, frame});
    }
    std::vector<Played> played;
    int frame = 0;  // set by the owner so records carry the frame they happened in
};

}  // namespace eng

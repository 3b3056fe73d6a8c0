// The headless backend's sound device: plays nothing and remembers what it was asked to play, with
// the frame it happened in, so tests can hold sound cues against the frames of a game.
#pragma once

#include <string>
#include <vector>

#include "platform/Engine.h"

namespace eng {

class RecordingAudio : public AudioDevice {
  public:
    struct Played {
        std::string clip;
        float volume;
        int frame;
    };
    explicit RecordingAudio(const Engine& engine) : engine_(engine) {}
    void playOneShot(const AudioClip& clip, float volume) override {
        played.push_back({clip.name, volume, engine_.frameCount()});
    }
    std::vector<Played> played;

  private:
    const Engine& engine_;
};

}  // namespace eng

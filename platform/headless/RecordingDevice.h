// The headless backend's device: it remembers every vibration (with its frame) and whether the
// screen is asked to stay awake, so tests can hold them against the frames of a game. Whether it
// can vibrate at all is set by the test, like a browser that has vibration or not.
#pragma once

#include <vector>

#include "platform/Engine.h"

namespace eng {

class RecordingDevice : public Device {
  public:
    struct Vibration {
        int milliseconds;
        int frame;
    };
    RecordingDevice(const Engine& engine, bool vibration)
        : engine_(engine), vibration_(vibration) {}
    bool canVibrate() const override { return vibration_; }
    void vibrate(int milliseconds) override {
        if (vibration_) vibrations.push_back({milliseconds, engine_.frameCount()});
    }
    void keepScreenAwake(bool on) override {
        if (on != awake) ++awakeChanges;
        awake = on;
    }

    std::vector<Vibration> vibrations;
    bool awake = false;
    int awakeChanges = 0;  // how often the wish changed

  private:
    const Engine& engine_;
    bool vibration_;
};

}  // namespace eng

// The headless backend: no window, no drawing, no sound device. Fixed frame time, scripted taps
// and keys, in-memory preferences, a recording audio device and a captured log. Every test and
// tool drives the engine through it, frame by frame, on the same paths a player's input takes.
#pragma once

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/headless/RecordingDevice.h"

namespace eng {

struct HeadlessConfig {
    uint64_t seed = 1;               // the engine's random generator
    float frameTime = 1.0f / 60.0f;  // seconds per frame
    int width = 1080, height = 1920;
    std::string language = "English";
    Date date{2026, 12, 23};
    uint64_t shuffleSeed = 0;  // nonzero: shuffle the order of the behaviours' frame steps
    bool captureLog = true;
    double startTime = 0;        // game time before the first frame: a device up this long
    bool vibration = false;      // the device can vibrate
    bool reducedMotion = false;  // the system asks for less motion
};

class HeadlessApp {
  public:
    explicit HeadlessApp(const HeadlessConfig& config = {});

    Engine& engine() { return engine_; }
    RecordingAudio& audio() { return *audio_; }
    RecordingDevice& device() { return *device_; }
    PrefsStore& prefs() { return engine_.prefs(); }
    const std::vector<std::string>& logLines() const { return log_.lines; }
    bool logged(const std::string& line) const { return log_.contains(line); }

    void setFrameTime(float dt) { frameTime_ = dt; }
    float frameTime() const { return frameTime_; }
    // Runs frames at the fixed frame time (or `dt` for this call). After a frame that asked to
    // quit, the quit steps run and no further frame does.
    void step(int frames = 1);
    void stepWith(float dt);
    void stepSeconds(float seconds);
    // Runs frames until `done` holds (checked after each frame); false when maxFrames ran out.
    bool runUntil(const std::function<bool()>& done, int maxFrames);
    bool quit() const { return quit_; }

    // Input for the next frame: a tap is a press and its release, a pad button is pressed and
    // let go, the stick is left where it is put.
    void tap(Vec2 screenPos);
    void key(Key k);
    void pad(PadButton b);
    void stick(Vec2 axes);

  private:
    Engine engine_;
    Log& log_;
    RecordingAudio* audio_;
    RecordingDevice* device_;
    float frameTime_;
    bool quit_ = false;
};

}  // namespace eng

// Sound through OpenAL, which emscripten maps onto the browser's Web Audio. Browsers keep the
// audio context suspended until the player first touches the page; the page resumes it on the
// first tap or key (see ResumeAudioOnGesture). No device is not an error: nothing sounds.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <AL/alc.h>

#include "platform/Audio.h"
#include "platform/Log.h"

namespace eng::web {

class OpenAlAudio : public AudioDevice {
  public:
    OpenAlAudio(std::string assetRoot, Log& log);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void playOneShot(const AudioClip& clip, float volume) override;
    // The page is hidden: stop the output (and its timers) until it is shown again.
    void setPaused(bool paused);
    bool available() const { return context_ != nullptr; }

  private:
    unsigned bufferFor(const AudioClip& clip);
    unsigned freeSource();

    std::string root_;
    Log& log_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool paused_ = false;
    std::map<std::string, unsigned> buffers_;  // 0: the clip could not be read
    std::vector<unsigned> sources_;
};

// Resumes the audio context on the first touch end, mouse release or key press: the gestures
// browsers accept for starting sound (a touch start alone is not one of them).
void ResumeAudioOnGesture();

}  // namespace eng::web

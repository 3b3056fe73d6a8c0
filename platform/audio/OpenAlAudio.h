// Sound through OpenAL, for the desktop (OpenAL Soft) and the browser (emscripten's OpenAL over
// Web Audio): clips load from the asset folder on first use (a clip whose file is not there yet is
// looked for again on its next play) and play one-shot on a small pool of
// voices, so a new sound never cuts one still playing unless all are busy. With no audio device
// the game runs silent: that is not an error.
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
    // `openNow` false leaves the device closed until openDevice(): opening one can take a
    // browser tens of milliseconds that the first frame need not wait for.
    OpenAlAudio(std::string assetDir, LogFn log, bool openNow = true);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void openDevice();
    void playOneShot(const AudioClip& clip, float volume) override;
    bool hasDevice() const { return context_ != nullptr; }
    // The app is hidden: stop the output (and its timers) until it is shown again.
    void setPaused(bool paused);
    // Called by the program now and then with a steady clock's seconds: once no sound has
    // played for kRestAfterSeconds the output rests (a browser's audio stream and its timers
    // stop, which a phone pays for even in silence) until the next sound, or a wake().
    void rest(double nowSeconds);
    static constexpr double kRestAfterSeconds = 5;
    // A sound may come soon (the player touched the screen): a resting output starts now, so
    // that it is running when the sound comes.
    void wake();

  private:
    unsigned bufferFor(const AudioClip& clip);
    unsigned freeVoice();

    std::string assetDir_;
    LogFn log_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool paused_ = false;
    bool opened_ = false;
    bool resting_ = false;
    double lastHeard_ = -1;   // when a voice was last seen playing; below 0: not since waking
    double lastLooked_ = -1;  // when rest() last looked at the voices
    std::map<std::string, unsigned> buffers_;  // by file
    std::set<std::string> missingLogged_;      // files that could not be read, told once
    std::vector<unsigned> voices_;
};

// What differs between the targets (OpenAlTarget.cpp).
// Pauses or resumes the output device, where the target can.
void PauseAudioDevice(ALCdevice* device, bool paused);
// Browsers keep sound suspended until the player first touches the page: resume it on the
// first touch end, mouse release or key press. Nothing to do on the desktop.
void ResumeAudioOnGesture();

}  // namespace eng

// Sound in the browser through Web Audio, in one AudioContext opened when the program asks (its
// start costs a page time the first frame need not wait for). A clip is read from the asset
// folder at its first play into an AudioBuffer (a clip whose file is not there yet is looked for
// again at its next play) and plays one-shot on a small pool of voices, so that a new sound never
// cuts one still playing unless all are busy. The output stops while the page is hidden and rests
// in silence (OutputRest); a browser holds it suspended until the player first touches the page
// or presses a key, which resumes it. A browser without Web Audio runs the game silent.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Audio.h"
#include "platform/audio/OutputRest.h"

namespace eng {

class WebAudio : public AudioDevice {
  public:
    using LogFn = std::function<void(const std::string&)>;
    // Listens for the player's first touch or key at once; the output opens at openDevice().
    WebAudio(std::string assetDir, LogFn log);
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void openDevice();
    void playOneShot(const AudioClip& clip, float volume) override;
    // The page is hidden: stop the output until it is shown again.
    void setPaused(bool paused) { apply(rest_.setPaused(paused)); }
    // Called by the program now and then with a steady clock's seconds (see OutputRest).
    void rest(double nowSeconds);
    // A sound may come soon (the player touched the screen): a resting output starts now.
    void wake() { apply(rest_.wake()); }

  private:
    struct Clip {
        int buffer = -1;  // the page's AudioBuffer; below 0: the browser refused the clip
        double seconds = 0;
        float level = 1;
    };
    // A voice sounds from when it started until it ends, in the output's own seconds (which stand
    // still while it is suspended).
    struct Voice {
        double startedAt = 0;
        double endsAt = 0;
    };
    static constexpr size_t kVoices = 16;

    const Clip* clipFor(const AudioClip& clip);
    size_t freeVoice(double now) const;
    bool playing() const;
    void apply(OutputRest::Change change) const;

    std::string assetDir_;
    LogFn log_;
    bool opened_ = false;
    bool open_ = false;  // the page has its AudioContext
    OutputRest rest_;
    std::vector<std::pair<std::string, Clip>> clips_;  // by file (a few)
    std::set<std::string> missingLogged_;              // files that could not be read, told once
    std::array<Voice, kVoices> voices_{};
};

}  // namespace eng

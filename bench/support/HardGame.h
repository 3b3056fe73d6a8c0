// A hard game on the headless engine for the benchmarks: the autoplayer presses Hard in the menu
// as a player would (once the menu takes presses), closes the interstitial and plays the boards.
#pragma once

#include "autoplay/AutoPlayer.h"
#include "platform/headless/Headless.h"

namespace bench {

// CPU seconds this thread has used.
double ThreadSeconds();

class HardGame {
  public:
    // The game's log is not kept.
    explicit HardGame(eng::HeadlessConfig cfg);
    // One frame: the autoplayer looks and taps, then the engine runs its frame. Returns the CPU
    // seconds of the engine's frame alone (the autoplayer's looking is not counted).
    double step();
    // The final panel's steps have begun.
    bool over() const;

    eng::HeadlessApp app;
    eng::Engine& e;
    autoplay::AutoPlayer player;

  private:
    bool pressed_ = false;
};

}  // namespace bench

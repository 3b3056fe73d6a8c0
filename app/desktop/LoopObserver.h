// Something outside the game that follows the desktop loop: it hears of the window once it is
// open, of each frame before the game's driver looks at it, of each screenshot written at a
// named moment and of each game the driver has played to its end. The program a player runs has
// none; a test program passes one to print what it needs to see.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Engine.h"

namespace app {

class LoopObserver {
  public:
    virtual ~LoopObserver() = default;
    // The window is open; `windowId` is its X11 id (0 where unknown).
    virtual void windowOpened(unsigned long windowId) = 0;
    // Before the driver's look at the game and the engine's frame.
    virtual void beforeFrame() = 0;
    // The screenshot of `moment` is written, just before the loop says so on standard output.
    virtual void shotWritten(const std::string& moment) = 0;
    // The driver of --games has seen the final panel of its `games`-th game.
    virtual void gameFinished(int games) { (void)games; }
};

// Makes the observer of a program's engine, once the engine exists.
using ObserverFactory = std::function<std::unique_ptr<LoopObserver>(eng::Engine&)>;

}  // namespace app

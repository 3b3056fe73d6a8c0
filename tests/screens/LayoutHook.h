// The screen tests' view into the desktop program: on standard output, the window's id, each
// scene as it starts, the tiles left and where the tiles of a removable pair are (so xdotool can
// click them), and at each screenshot what is where on the screen (screens.py reads it all).
#pragma once

#include <string>

#include "app/desktop/LoopObserver.h"
#include "autoplay/AutoPlayer.h"

namespace screens {

class LayoutHook : public app::LoopObserver {
  public:
    explicit LayoutHook(eng::Engine& engine) : engine_(engine), player_(engine) {}

    void windowOpened(unsigned long windowId) override;
    void beforeFrame() override;
    // The safe area and the banner's strip, text labels (with their font size in pixels),
    // buttons and images, tile faces, the tiles' tap targets and the margin ring (board in play),
    // the hint markers and the decorations, at `moment`.
    void shotWritten(const std::string& moment) override;

  private:
    int tilesLeft() const;
    void printTiles();

    eng::Engine& engine_;
    autoplay::AutoPlayer player_;  // only its looks: it taps nothing
    std::string scene_;
    int lastTiles_ = -1;
    int pairTiles_ = -1;
    int sincePairs_ = 0;
    std::string lastPairLine_;
};

}  // namespace screens

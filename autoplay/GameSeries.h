// Games one after another through the menu, as someone showing the game plays them: on the menu
// the mode's button, on the board every pair (the autoplayer's taps), and on the final panel,
// once the result has been seen for a moment, its Home button, which leads back to the menu and
// to the next game. Every press goes through the engine's input at the point a player touches.
#pragma once

#include <string>

#include "autoplay/AutoPlayer.h"

namespace autoplay {

class GameSeries {
  public:
    // Seconds on the menu before its mode button is pressed, and on the final panel before its
    // Home button is (the record banner comes 1.5 s after the panel).
    static constexpr float kMenuSeconds = 2.0f;
    static constexpr float kFinalSeconds = 1.5f;
    // A press the game did not take (a lock, an ad over the screen) is made again this late.
    static constexpr float kRetrySeconds = 0.5f;

    // `mode`: 0 easy, 1 hard.
    GameSeries(eng::Engine& engine, int mode);

    // Looks at the game and queues at most one press for the next frame. It may take over
    // anywhere: in the menu, during a game or on its final panel.
    void beforeFrame(float dt);
    // Whether the play screen shows its final panel.
    static bool FinalPanelShown(const eng::Engine& engine);
    // Games whose final panel has been seen for kFinalSeconds.
    int gamesFinished() const { return finished_; }
    const AutoPlayer& player() const { return player_; }

  private:
    eng::Engine& engine_;
    int mode_;
    AutoPlayer player_;
    std::string scene_;
    float inScene_ = 0;
    float onFinal_ = -1;  // seconds the final panel has shown, -1 before it shows
    float retry_ = 0;     // seconds until a press may be made again
    bool counted_ = false;
    int finished_ = 0;
};

}  // namespace autoplay

// PlayDeviceCues: what the play screen asks of the device. A short vibration when a pair is
// removed and a longer one when the final panel opens (with vibration on in the settings), and
// the screen kept awake while a board is in play: from the play screen's start until the final
// panel opens, not while the game is paused. The menu lets the screen sleep again.
#pragma once

#include "platform/Engine.h"
#include "state/GameState.h"

class PlayScript;

class PlayDeviceCues : public GameScript<PlayDeviceCues> {
  public:
    static constexpr int PairVibration = 20;   // milliseconds
    static constexpr int FinalVibration = 80;  // milliseconds

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnApplicationQuit() override;

  private:
    const PlayScript* Play = nullptr;  // on the same object
    int PairsSeen = 0;
    bool FinalSeen = false;
    bool FinalShown = false;
};

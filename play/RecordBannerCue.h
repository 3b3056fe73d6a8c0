// RecordBannerCue: when a finished game has set a new best time, shows the new-record banner of
// the TextProc on its object as the final panel opens. The banner rests just below the panel's
// frame (above it, or right of it, where the screen has more room there), facing the camera, and
// slides in from above and back out, as TextProc moves it.
#pragma once

#include "platform/Engine.h"
#include "play/PlayScreenRef.h"
#include "state/GameState.h"

class RecordBannerCue : public GameScript<RecordBannerCue> {
  public:
    // The frame the banner keeps clear of, and how far in front of the camera the banner floats.
    eng::ObjRef frame;
    float distance = 2;

    // The play screen, whose records it waits for, is looked up once, when the cue starts.
    void Start() override;
    void Update() override;
    bool shown() const { return shown_; }

  private:
    void Show();
    bool shown_ = false;
    PlayScreenRef play_;
};

// StyleAnimation: shows the picture of the current tile style; after a start delay, and whenever
// the shared style changes, flips the picture edge-on, swaps the sprites and tips it back to 20.
#pragma once

#include "platform/Engine.h"
#include "state/GameState.h"

class StyleAnimation : public GameScript<StyleAnimation> {
  public:
    void Start() override;
    void Update() override;

    void ChangeSprite();
    void CheckStyle(float dt);

    int stepCount() const { return StepCount; }
    float delayTime() const { return DelayTime; }

  private:
    int SelStyleo = -1;
    float DelayTime = 0;
    int StepCount = 0;
    float StepTime = 0;
};

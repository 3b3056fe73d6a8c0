// TitleAnimation: sets the title logo for the device's language and, after a short random
// delay, tips the logo forward to its resting tilt.
#pragma once

#include "platform/Engine.h"
#include "state/GameState.h"

class TitleAnimation : public GameScript<TitleAnimation> {
  public:
    float RotEndX = 20;

    void Start() override;
    void Update() override;
    void ChangeSprite();

    float delayTime() const { return DelayTime; }
    float rotTime() const { return RotTime; }

  private:
    float DelayTime = 0;
    float RotTime = 0;
};

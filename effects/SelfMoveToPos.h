// SelfMoveToPos: a timed move of its object to a target, driven by the step shared by every
// timed move (`Shared().SelfMoveToPos`).
#pragma once

#include "platform/Engine.h"
#include "state/GameState.h"

class SelfMoveToPos : public GameScript<SelfMoveToPos> {
  public:
    eng::Vec3 NewPosition{0, 0, 0};

    void Start() override { Shared().SelfMoveToPos.ObjectStatus = 0; }
    void Update() override;
    float runTime() const { return RunTime; }

  private:
    float RunTime = 0;
};

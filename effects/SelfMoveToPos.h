// SelfMoveToPos: a timed move of its object to a target, driven by a class-wide step.
#pragma once

#include "platform/Engine.h"

class SelfMoveToPos : public eng::Script<SelfMoveToPos> {
  public:
    // One step and one status for every instance: each instance's frame advances the same step.
    static inline thread_local int ObjectStep = 0;
    static inline thread_local int ObjectStatus = 0;

    static void ResetStatics() {
        ObjectStep = 0;
        ObjectStatus = 0;
    }

    eng::Vec3 NewPosition{0, 0, 0};

    void Start() override { ObjectStatus = 0; }
    void Update() override;
    float runTime() const { return RunTime; }

  private:
    float RunTime = 0;
};

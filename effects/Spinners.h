// UifRotate, CS_Rotator: constant spins about the object's own z axis; still with reduced motion.
#pragma once

#include "platform/Engine.h"
#include "state/Settings.h"

// Turns backwards about its own z axis at 10 degrees per second.
class UifRotate : public eng::Script<UifRotate> {
  public:
    void Update() override {
        if (!settings::ReducedMotion(engine()))
            gameObject().rotateSelfAxis({0, 0, -1}, 10 * engine().deltaTime());
    }
};

// Turns about its own z axis at 5 degrees per second.
class CS_Rotator : public eng::Script<CS_Rotator> {
  public:
    void Update() override {
        if (!settings::ReducedMotion(engine()))
            gameObject().rotateSelfAxis({0, 0, 1}, 5 * engine().deltaTime());
    }
};

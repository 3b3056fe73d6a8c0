// SelfMoveToPos: a timed move of its object to a target, driven by a class-wide step.
#pragma once

#include "platform/Engine.h"

class SelfMoveToPos : public eng::Script<SelfMoveToPos> {
public:
    static inline thread_local int ObjectStep = 0;
    static inline thread_local int ObjectStatus = 0;

    static void ResetStatics() {
        ObjectStep = 0;
        ObjectStatus = 0;
    }
};

// MakeCube: the board controller of the play scene.
#pragma once

#include "platform/Engine.h"

class MakeCube : public eng::Script<MakeCube> {
public:
    static inline thread_local float ShowHintTime = 0;

    static void ResetStatics() { ShowHintTime = 0; }
};

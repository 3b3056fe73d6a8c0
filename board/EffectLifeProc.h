// EffectLifeProc: ends its object once the object's particle burst has run its lifetime.
#pragma once

#include "platform/Engine.h"

class EffectLifeProc : public eng::Script<EffectLifeProc> {
  public:
    void Start() override;
};

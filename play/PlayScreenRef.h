// A behaviour's link to the scene's play screen: looked up once (a look-up by type walks every
// behaviour), and empty once the play screen's object is gone.
#pragma once

#include "platform/Engine.h"

class PlayScript;

class PlayScreenRef {
  public:
    void find(const eng::Engine& engine);
    const PlayScript* get() const { return object_ ? play_ : nullptr; }

  private:
    eng::ObjRef object_;
    const PlayScript* play_ = nullptr;  // a component of object_, alive while it is
};

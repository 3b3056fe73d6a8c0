// CameraProc: follow settings of a camera. The play screen places its camera itself, so no frame
// step uses them.
#pragma once

#include "platform/Engine.h"

class CameraProc : public eng::Script<CameraProc> {
  public:
    eng::ObjRef Target;
    float distanceAway = 0;
    float distanceUp = 0;
    float smooth = 0;
};

// AttachToMainCamera: on its first frame puts its object under the scene's main camera at a fixed
// offset, so decorations stay in view wherever the camera is placed or flies.
#pragma once

#include "platform/Engine.h"

class AttachToMainCamera : public eng::Script<AttachToMainCamera> {
  public:
    eng::Vec3 localOffset{0, 0, 5};

    void Start() override {
        eng::Camera* cam = engine().mainCamera();
        if (!cam) return;
        gameObject().setParent(&cam->gameObject(), false);
        gameObject().setLocalPosition(localOffset);
        gameObject().setLocalRotation(eng::Quat::Identity());
    }
};

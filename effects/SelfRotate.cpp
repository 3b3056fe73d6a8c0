/*
 * Tilts an object to a resting x angle after a random wait. Both scripts draw a time of 2 to 3
 * seconds, and the tilt starts once 1 is left, so the wait is 1 to 2 seconds.
 */
#include "effects/SelfRotate.h"

#include "state/Settings.h"

void StepDelayedTilt(eng::GameObject& obj, float& rotTime, float rotEndX, float dt) {
    if (rotTime <= 0) return;
    if (settings::ReducedMotion(obj.engine())) {
        // Still: at rest from the first frame on.
        eng::Vec3 e = obj.localEulerAngles();
        obj.setLocalEulerAngles({rotEndX, e.y, e.z});
        rotTime = -1;
        return;
    }
    rotTime -= dt;
    if (rotTime > 1) return;
    eng::Vec3 e = obj.localEulerAngles();
    // Turning below 0 reads back near 360, so -2 appears as 358 and counts as arrived.
    if (e.x <= rotEndX || e.x > 350) {
        obj.setLocalEulerAngles({rotEndX, e.y, e.z});
        rotTime = -1;
        return;
    }
    obj.rotateSelfAxis({-1, 0, 0}, 150 * dt);
}

void SelfRotate::Start() {
    RotTime = engine().random().range(1.0f, 2.0f) + 1;
}

void SelfRotate::Update() {
    StepDelayedTilt(gameObject(), RotTime, RotEndX, engine().deltaTime());
}

void SelfRotateY::Start() {
    RotTime = engine().random().range(1.0f, 2.0f) + 1;
}

void SelfRotateY::Update() {
    StepDelayedTilt(gameObject(), RotTime, RotEndX, engine().deltaTime());
}

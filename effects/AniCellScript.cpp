/*
 * Plays a tile's animations as numbered steps, one step method call per frame. Within a block the
 * number counts up from preparing, through waiting for StartDelayTime, to moving, and a number
 * with no case means rest. The blocks share RunTime, which Update lowers before the step runs, so
 * a step sets it on leaving and the next one tests it. Parameters must be in place before
 * ObjectStep is written, as the first step may read them on the next frame.
 */
#include "effects/AniCellScript.h"

using eng::Vec3;

// Home and full size must be read before the scale is zeroed, since later steps restore OrgScale.
void AniCellScript::Start() {
    auto& obj = gameObject();
    OrgPosition = obj.position();
    OrgScale = obj.localScale();
    // Invisible until a step brings the scale back.
    obj.setLocalScale({0, 0, 0});
}

void AniCellScript::RemoveShadow(eng::GameObject& node) {
    // Destruction happens at the end of the frame, so the index loop sees every child.
    for (size_t i = 0; i < node.childCount(); ++i)
        if (node.child(i)->name() == "Cardd") node.engine().destroy(node.child(i));
}

void AniCellScript::MoveToward(Vec3 target, float dt) {
    auto& obj = gameObject();
    obj.setPosition(eng::MoveTowards(obj.position(), target, Speed * dt));
}

void AniCellScript::Update() {
    float dt = engine().deltaTime();
    if (RunTime > 0) RunTime -= dt;
    // Each animation is a block of steps: 2000 snap, 3000 grow in, 4000 fly away, 8000 bob.
    switch (ObjectStep / 1000) {
        // Integer division drops the position within the block: 8003 / 1000 is 8.
        case 2:
            StepSnap();
            break;
        case 3:
            StepGrowIn(dt);
            break;
        case 4:
            StepFlyAway(dt);
            break;
        case 8:
            StepBob(dt);
            break;
        default:  // rest
            break;
    }
}

// Snap to the target and rest.
void AniCellScript::StepSnap() {
    switch (ObjectStep) {
        case 2000:
            ObjectStep = 2001;
            RunTime = -1;
            break;
        case 2001:
            // Only the position is set, so a tile still at zero scale from Start stays invisible.
            gameObject().setPosition(NewPosition);
            ObjectStep = 2002;
            RunTime = 2;
            break;
        default:
            break;
    }
}

// Grow in after a delay.
void AniCellScript::StepGrowIn(float dt) {
    auto& obj = gameObject();
    switch (ObjectStep) {
        case 3000:
            obj.setLocalScale({0, 0, 0});
            ObjectStep = 3001;
            RunTime = StartDelayTime;
            break;
        case 3001:
            if (RunTime > 0) break;
            ObjectStep = 3002;
            RunTime = 1;
            break;
        case 3002: {
            Vec3 s = obj.localScale();
            // Growth is the same on each axis and only x is compared, then the whole scale is set
            // at once. With Speed 2 and dt 0.02 the scale gains 0.04 a frame and reaches 1 in 25
            // frames.
            float g = Speed * dt;
            s = {s.x + g, s.y + g, s.z + g};
            if (s.x >= OrgScale.x) s = OrgScale;
            obj.setLocalScale(s);
            // After one second the tile takes its full size however slow Speed was.
            if (RunTime <= 0) {
                obj.setLocalScale(OrgScale);
                ObjectStep = 3003;
            }
            break;
        }
        default:
            break;
    }
}

// Fly away and destroy the tile.
void AniCellScript::StepFlyAway(float dt) {
    auto& obj = gameObject();
    switch (ObjectStep) {
        case 4000:
            // The tile may be off its place or not fully grown, so the flight starts from home at
            // full size.
            obj.setPosition(OrgPosition);
            obj.setLocalScale(OrgScale);
            ObjectStep = 4001;
            RunTime = StartDelayTime;
            break;
        case 4001:
            if (RunTime > 0) break;
            // Done as the flight begins, so the shadow stays during the delay but does not travel
            // with the tile.
            RemoveShadow(obj);
            ObjectStep = 4002;
            RunTime = ObjecRunStepTime;
            break;
        case 4002:
            MoveToward(NewPosition, dt);
            if (RunTime <= 0) {
                obj.setPosition(NewPosition);
                engine().destroy(&obj);
                // The object lives until the end of the frame, so this write is still valid. Step
                // 4003 has no case, which prevents a second destroy.
                ObjectStep = 4003;
            }
            break;
        default:
            break;
    }
}

// Bob between home and a point above it while selected.
void AniCellScript::StepBob(float dt) {
    auto& obj = gameObject();
    switch (ObjectStep) {
        case 8000:
            obj.setLocalScale(OrgScale);
            ObjectStep = 8001;
            RunTime = StartDelayTime;
            break;
        case 8001:
            if (RunTime > 0) break;
            obj.setLocalScale(OrgScale);
            ObjectStep = 8002;
            RunTime = ObjecOneStepTime;
            break;
        // Steps 8002 and 8003 hand over to each other until ObjectStep is changed from outside.
        // Each leg lasts ObjecOneStepTime and ends exactly on its point, with a jump if Speed *
        // time is shorter than the way. Leaving midway keeps the current position; blocks 2000 and
        // 4000 set a new one, 3000 does not.
        case 8002:
            MoveToward(NewPosition, dt);
            if (RunTime <= 0) {
                obj.setPosition(NewPosition);
                ObjectStep = 8003;
                RunTime = ObjecOneStepTime;
            }
            break;
        case 8003:
            MoveToward(OrgPosition, dt);
            if (RunTime <= 0) {
                obj.setPosition(OrgPosition);
                ObjectStep = 8002;
                RunTime = ObjecOneStepTime;
            }
            break;
        default:
            break;
    }
}

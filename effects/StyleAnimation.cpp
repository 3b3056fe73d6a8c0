#include "effects/StyleAnimation.h"

#include "effects/SpriteTarget.h"
#include "state/Settings.h"

void StyleAnimation::ChangeSprite() {
    const eng::Sprite* sprite = engine().resources().sprite("General/MyStyle0");
    eng::GameObject& obj = gameObject();
    for (eng::GameObject* child : obj.children())
        if (NameStartsWith(*child, "B")) GiveSprite(*child, sprite);
    // The cards hang in sibling groups, so the search goes up to the parent and down again;
    // without a parent only the object's own children change.
    eng::GameObject* parent = obj.parent();
    if (!parent) return;
    for (eng::GameObject* group : parent->children()) {
        if (group->name() != "Cardd") continue;
        for (eng::GameObject* card : group->children()) {
            if (card->name() != "Card") continue;
            engine().log("   ..... " + card->name());
            GiveSprite(*card, sprite);
        }
    }
}

void StyleAnimation::CheckStyle(float) {
    if (SelStyleo != Shared().MenuScript.SelStyle) {
        StepCount = 200;
        SelStyleo = Shared().MenuScript.SelStyle;
    }
}

void StyleAnimation::Start() {
    engine().log("...StyleAnimation ...");
    ChangeSprite();
    CheckStyle(0);
    StepCount = 200;
    // The random 1 to 2 plus 1 gives a wait of 2 to 3 s.
    DelayTime = engine().random().range(1.0f, 2.0f) + 1;
}

void StyleAnimation::Update() {
    float dt = engine().deltaTime();
    if (DelayTime > 0) {
        DelayTime -= dt;
        return;
    }
    if (settings::ReducedMotion(engine())) {
        // Still: a flip that is due only swaps the pictures, and the picture rests at its tilt.
        CheckStyle(dt);
        if (StepCount >= 200 && StepCount < 205) {
            // At 203 or 204 the sprites are already swapped, so a flip caught there only needs its
            // tilt set.
            if (StepCount <= 202) ChangeSprite();
            eng::Vec3 e = gameObject().localEulerAngles();
            gameObject().setLocalEulerAngles({20, e.y, e.z});
            StepCount = 205;
            StepTime = -1;
        }
        return;
    }
    CheckStyle(dt);
    if (StepTime > 0) StepTime -= dt;
    eng::GameObject& obj = gameObject();
    eng::Vec3 e = obj.localEulerAngles();
    switch (StepCount) {
        case 200:
            StepCount = 201;
            StepTime = 2.75f;
            break;
        case 201:  // edge-on
            obj.rotateSelfAxis({1, 0, 0}, 200 * dt);
            // The angles were read before this frame's turn, so the end is noticed a frame late
            // and the snap to 90 removes the overshoot. From 20 the turn needs 70 / 200 = 0.35 s;
            // the 2.75 s limit ends it if the angles never read as expected.
            if (e.x >= 90 || e.y >= 170 || StepTime <= 0) {
                obj.setLocalEulerAngles({90, e.y, e.z});
                StepCount = 202;
                StepTime = -1;
            }
            break;
        case 202:
            ChangeSprite();
            StepCount = 203;
            break;
        case 203:
            StepCount = 204;
            StepTime = 0.75f;
            break;
        case 204:  // back to the resting tilt
            obj.rotateSelfAxis({-1, 0, 0}, 100 * dt);
            // From 90 to 20 at 100 degrees per second takes 0.7 s, just inside the 0.75 s limit.
            if (e.x <= 20 || StepTime <= 0) {
                obj.setLocalEulerAngles({20, e.y, e.z});
                StepCount = 205;
                StepTime = -1;
            }
            break;
        default:
            break;
    }
}

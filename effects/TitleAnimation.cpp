#include "effects/TitleAnimation.h"

#include "effects/SpriteTarget.h"
#include "state/Settings.h"

void TitleAnimation::ChangeSprite() {
    // The language start-up detected picks the logo; it is read, never written, here.
    const char* path =
        Shared().StartScript.Langauge == "Chinese" ? "General/logo_zh" : "General/logo_en";
    const eng::Sprite* sprite = engine().resources().sprite(path);
    for (eng::GameObject* child : gameObject().children())
        if (child->name() == "Card") GiveSprite(*child, sprite);
}

void TitleAnimation::Start() {
    engine().log("...StyleAnimation ...");
    ChangeSprite();
    RotTime = 1;
    DelayTime = engine().random().range(1.0f, 2.0f) + 1;
}

void TitleAnimation::Update() {
    float dt = engine().deltaTime();
    if (settings::ReducedMotion(engine())) {
        // Still: the logo rests at its tilt from the first frame on.
        if (RotTime >= 0) {
            eng::Vec3 e = gameObject().localEulerAngles();
            gameObject().setLocalEulerAngles({RotEndX, e.y, e.z});
            RotTime = -1;
        }
        return;
    }
    if (DelayTime > 0) {
        DelayTime -= dt;
        return;
    }
    RotTime -= dt;
    if (RotTime < 0) return;
    eng::GameObject& obj = gameObject();
    eng::Vec3 e = obj.localEulerAngles();
    // A frame long enough to turn it past its rest (a slow device's first seconds give frames of
    // a quarter second, 37.5 degrees) ends the tilt at the rest too, rather than turning it on
    // until its second is up, flat and face down.
    const float turn = 150 * dt;
    if (e.x <= RotEndX || e.x > 350 || (e.x <= 180 && e.x - turn <= RotEndX)) {
        obj.setLocalEulerAngles({RotEndX, e.y, e.z});
        RotTime = -1;
        return;
    }
    obj.rotateSelfAxis({-1, 0, 0}, turn);
}

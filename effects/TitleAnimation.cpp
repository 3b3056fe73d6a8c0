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
    if (e.x <= RotEndX || e.x > 350) {
        obj.setLocalEulerAngles({RotEndX, e.y, e.z});
        RotTime = -1;
        return;
    }
    obj.rotateSelfAxis({-1, 0, 0}, 150 * dt);
}

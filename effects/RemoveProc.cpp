#include "effects/RemoveProc.h"

#include "state/Settings.h"

void RemoveProc::Update() {
    if (RotTime <= 0) return;
    eng::GameObject& obj = gameObject();
    eng::Vec3 e = obj.localEulerAngles();
    if (settings::ReducedMotion(engine())) {
        // Still: turned to rest from the first frame on.
        obj.setLocalEulerAngles({e.x, 0, e.z});
        RotTime = -1;
        return;
    }
    RotTime -= engine().deltaTime();
    if (RotTime > 2) return;
    obj.rotateSelfAxis({0, 1, 0}, 50 * engine().deltaTime());
    // Angles read back in [0, 360), so the turn ends in its first frame.
    if (e.y >= 0) {
        obj.setLocalEulerAngles({e.x, 0, e.z});
        RotTime = -1;
    }
}

void RemoveProc::RemoveObject(eng::GameObject* obj) {
    if (!obj) return;
    engine().log("... " + obj->name());
    engine().destroy(obj);
}

bool RemoveProc::OnMessage(std::string_view name, const eng::MsgArg& arg) {
    if (name != "RemoveObject") return false;
    if (auto* ref = std::get_if<eng::ObjRef>(&arg)) RemoveObject(ref->get());
    return true;
}

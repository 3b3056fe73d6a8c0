#include "effects/SelfMoveToPos.h"

void SelfMoveToPos::Update() {
    float dt = engine().deltaTime();
    if (RunTime > 0) RunTime -= dt;
    eng::GameObject& obj = gameObject();
    switch (ObjectStep) {
        case 1000:
            RunTime = 1;
            ObjectStep = 1001;
            break;
        case 1001:
            if (RunTime > 0) break;
            RunTime = 1;
            ObjectStep = 1002;
            break;
        case 1002:
            obj.setPosition(eng::MoveTowards(obj.position(), NewPosition, 5 * dt));
            if (RunTime <= 0) {
                obj.setPosition(NewPosition);
                ObjectStatus = 1000;
                ObjectStep = 1003;
            }
            break;
        default:
            break;
    }
}

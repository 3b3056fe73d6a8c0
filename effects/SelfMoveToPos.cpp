/*
 * Setting the shared step to 1000 starts a one-second wait and then a one-second move to
 * NewPosition, after which ObjectStatus becomes 1000 to report the end.
 */
#include "effects/SelfMoveToPos.h"

void SelfMoveToPos::Update() {
    float dt = engine().deltaTime();
    if (RunTime > 0) RunTime -= dt;
    eng::GameObject& obj = gameObject();
    switch (Shared().SelfMoveToPos.ObjectStep) {
        case 1000:
            RunTime = 1;
            Shared().SelfMoveToPos.ObjectStep = 1001;
            break;
        case 1001:
            if (RunTime > 0) break;
            RunTime = 1;
            Shared().SelfMoveToPos.ObjectStep = 1002;
            break;
        case 1002:
            // Covers about 5 units in its second; a longer way ends with a jump.
            obj.setPosition(eng::MoveTowards(obj.position(), NewPosition, 5 * dt));
            if (RunTime <= 0) {
                obj.setPosition(NewPosition);
                Shared().SelfMoveToPos.ObjectStatus = 1000;
                Shared().SelfMoveToPos.ObjectStep = 1003;
            }
            break;
        default:
            break;
    }
}

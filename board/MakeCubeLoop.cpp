// The board's per-frame timers: first lay-out, pair count, automatic reshuffle, input lock.
#include "board/MakeCube.h"

void MakeCube::Update() {
    const float dt = engine().deltaTime();

    // 1. Automatic reshuffle after the board ran out of pairs.
    if (RepTime > 0) {
        RepTime -= dt;
        if (RepTime <= 0) Shared().PlayScript.enPairAmounmt = ReshuffleProc();
    }

    // 2-3. Stage start: one second after the deal the tiles are laid out.
    if (StepTime >= 0) StepTime -= dt;
    switch (RunStep) {
        case 1000:
            StepTime = 1.0f;
            RunStep = 1001;
            break;
        case 1001:
            if (StepTime <= 0) {
                RunStep = 1002;
                Shared().PlayScript.enPairAmounmt = ReshuffleProc();
                StepTime = 1.0f;
            }
            break;
        default:
            break;
    }

    // 4. Mound group: nothing raises the timer, so its children go as soon as they appear.
    MoundAllTime -= dt;
    if (MoundAllTime < 0)
        if (eng::GameObject* mound = MoundGroup.get())
            for (size_t i = 0; i < mound->childCount(); ++i)
                engine().destroy(mound->child(i));

    // 5. Hint arrows.
    UpdateShowHint(dt);

    // 6. Pair count after a removal.
    if (StartCheckEnPairAmountTime > 0) {
        StartCheckEnPairAmountTime -= dt;
        if (StartCheckEnPairAmountTime <= 0) {
            int a = CheckEnPairAmount();
            Shared().PlayScript.enPairAmounmt = a;
            if (a == 0) {
                HideMaskCube0();
                SeledCount = 0;
                RepTime = 1.0f;
                BusyTime = 1.5f;
                return;  // the lock starts counting on the next frame
            }
        }
    }

    // 7. Input lock.
    if (BusyTime > 0) BusyTime -= dt;
}

// Hint and reshuffle buttons: when a press is passed on to the board, and the counts they show.
#include "play/PlayScript.h"

void PlayScript::OnHint() {
    if (Shared().PlayScript.FinalFlag != 0 || KeyBusyTime > 0 ||
        Shared().PlayScript.enPairAmounmt == 0 || !StartRunFlag)
        return;
    if (Shared().MakeCube.ShowHintTime > 0 || Shared().MenuScript.HintCount < 1) return;
    engine().log("OnHint");
    KeyBusyTime = 0.5f;
    engine().sendMessage(CubeManager.get(), "SetHint", 0);
    // The board lowers the count only when it really shows a hint.
    SetHintValue();
}

void PlayScript::OnReshuffle() {
    if (Shared().PlayScript.FinalFlag != 0 || !StartRunFlag || KeyBusyTime > 0 ||
        ReshuffleBusyTime > 0)
        return;
    if (Shared().PlayScript.enPairAmounmt == 0) return;  // the board is re-dealing by itself
    ReshuffleBusyTime = 3;
    engine().log("OnReshuffle");
    KeyBusyTime = 0.5f;
    engine().sendMessage(CubeManager.get(), "SetReshuffle", 0);
    Shared().MenuScript.ReshuffleCount -= 1;  // counts requests, whether the board acted or not
    SetReshuffleValue();
}

void PlayScript::SetHintValue() {
    SetLabel(TextHint, std::to_string(Shared().MenuScript.HintCount));
}

void PlayScript::SetReshuffleValue() {
    SetLabel(TextReshuffle, std::to_string(Shared().MenuScript.ReshuffleCount));
}

// Pause: the engine stops the game's time (no frame step runs, the frame time is 0, the game
// time stands), so every count-down of the play screen, the board, the tiles, the camera and the
// effects waits where it is without any of them knowing, and the clock, which reads the game
// time, stops with them. The cover over the whole screen keeps working: its button, its keys
// and this controller's GUI pass.
#include "play/PlayScript.h"

void PlayScript::InitPauseCover() {
    PauseCover = engine().find("PauseCover");
    PausedTimeText = engine().find("PauseCover/Canvas/PausedTime");
    if (PauseCover) PauseCover->setActive(false);
}

void PlayScript::OnButtonPause() {
    // Once the final panel is due there is no game left to pause.
    if (Paused || GameOverType >= 2000) return;
    Paused = true;
    engine().log("Pause");
    engine().setPaused(true);
    SetLabel(PausedTimeText, FinalTimeFormatted);
    if (PauseCover) PauseCover->setActive(true);
}

void PlayScript::OnButtonResume() {
    if (!Paused) return;
    Paused = false;
    engine().log("Resume");
    engine().setPaused(false);
    if (PauseCover) PauseCover->setActive(false);
}

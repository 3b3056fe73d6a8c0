#include "play/PlayDeviceCues.h"

#include "play/PlayScript.h"

namespace {

constexpr int kFinalPanelShown = 2000;  // the flow's GameOverType once the final panel is open

}  // namespace

void PlayDeviceCues::Start() {
    Play = gameObject().getComponent<PlayScript>();
    PairsSeen = Shared().PlayScript.PairsRemoved;
    FinalSeen = false;
}

void PlayDeviceCues::Update() {
    eng::Device& device = engine().device();
    const bool vibrate = Shared().Settings.VibrationOn;
    const int pairs = Shared().PlayScript.PairsRemoved;
    if (pairs != PairsSeen) {
        PairsSeen = pairs;
        if (vibrate) device.vibrate(PairVibration);
    }
    const bool final = Play && Play->gameOverType() >= kFinalPanelShown;
    if (final && !FinalSeen) {
        FinalSeen = true;
        if (vibrate) device.vibrate(FinalVibration);
    }
    FinalShown = final;
}

void PlayDeviceCues::OnGUI() {
    // In the GUI pass, which a pause does not stop: a paused game lets the screen sleep.
    engine().device().keepScreenAwake(Play && !FinalShown && !engine().paused());
}

void PlayDeviceCues::OnApplicationQuit() {
    engine().device().keepScreenAwake(false);
}

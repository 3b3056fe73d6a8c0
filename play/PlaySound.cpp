// Sound cues: one shared slot that any part of the game writes a cue number into; the controller
// plays the matching clip at the start of its next frame update and clears the slot.
#include "play/PlayScript.h"

const eng::AudioClip* PlayScript::ClipOfCue(int cue, float& volume) const {
    volume = 0.5f;
    switch (cue) {
        case AIDX_Paired:
            return AudioPaired;
        case AIDX_Dick:
            return AudioDick;
        case AIDX_Reshuffle:
            return AudioNext;  // the requested reshuffle has no clip of its own
        case AIDX_Final:
            volume = 0.3f;
            return AudioFinal;
        case AIDX_GameOver:
            return AudioGameOver;
        case AIDX_Good:
            return AudioGood;
        case AIDX_Start:
            return AudioStart;
        case AIDX_Shift:
            volume = 0.2f;
            return AudioShift;
        case AIDX_Next:
            return AudioNext;
        case AIDX_Hint:
            return AudioNext;  // nor has the hint
        default:
            return nullptr;  // 0, -1, the two shake cues and unknown values
    }
}

void PlayScript::CheckPlaySound() {
    // With sound off the cue stays pending: switching sound on plays it.
    if (!Shared().MenuScript.SelSoundFlag) return;
    float volume = 0;
    if (const eng::AudioClip* clip = ClipOfCue(Shared().PlayScript.PlayAudioIndex, volume))
        if (auto* source = gameObject().getComponent<eng::AudioSource>())
            source->PlayOneShot(clip, volume);
    Shared().PlayScript.PlayAudioIndex = 0;
}

void PlayScript::OnButtonSound(bool flag) {
    ChangeSettingFlag = true;
    Shared().MenuScript.SelSoundFlag = flag;
    ChangeSoundStatus();
}

void PlayScript::ChangeSoundStatus() {
    bool on = Shared().MenuScript.SelSoundFlag;
    if (ObjectSoundOn) ObjectSoundOn->setActive(on);
    if (ObjectSoundOff) ObjectSoundOff->setActive(!on);
}

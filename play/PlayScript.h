// PlayScript: the play scene's controller. The class-wide state below is shared with the board.
#pragma once

#include "platform/Engine.h"

class PlayScript : public eng::Script<PlayScript> {
public:
    // Sound cue numbers.
    static constexpr int AIDX_Paired = 1;
    static constexpr int AIDX_Dick = 2;
    static constexpr int AIDX_Reshuffle = 3;
    static constexpr int AIDX_Final = 4;
    static constexpr int AIDX_GameOver = 5;
    static constexpr int AIDX_Good = 6;
    static constexpr int AIDX_Start = 7;
    static constexpr int AIDX_Shake = 8;
    static constexpr int AIDX_ShakeDown = 9;
    static constexpr int AIDX_Shift = 10;
    static constexpr int AIDX_Next = 11;
    static constexpr int AIDX_Hint = 12;
    static constexpr int GameType = 0;

    // Class-wide state, one copy per engine thread, surviving scene switches.
    static inline thread_local int PlayAudioIndex = -1;
    static inline thread_local int FinalFlag = 0;
    static inline thread_local int enPairAmounmt = 0;
    static inline thread_local int CardAmount = 0;

    // Back to the values at class initialisation (a new app, or a test).
    static void ResetStatics() {
        PlayAudioIndex = -1;
        FinalFlag = 0;
        enPairAmounmt = 0;
        CardAmount = 0;
    }
};

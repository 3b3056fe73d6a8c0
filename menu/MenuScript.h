// MenuScript: the menu scene's controller. Owns the selection state shared by the whole game.
#pragma once

#include <array>

#include "platform/Engine.h"

class MenuScript : public eng::Script<MenuScript> {
public:
    static inline thread_local int SelLevel = 0;
    static inline thread_local int SelStyle = 0;
    static inline thread_local bool SelSoundFlag = true;
    static inline thread_local int HintCount = 0;
    static inline thread_local int ReshuffleCount = 0;
    static inline thread_local std::array<int, 310> TabDefBuf{};

    static void ResetStatics() {
        SelLevel = 0;
        SelStyle = 0;
        SelSoundFlag = true;
        HintCount = 0;
        ReshuffleCount = 0;
        TabDefBuf.fill(0);
    }
};

// A finished game as the records keep it: one value, handed to the preferences store as one
// change. The store may apply it later than the end of the game and to records that another
// copy of the game changed meanwhile, so everything the change needs is in here.
#pragma once

#include "platform/Prefs.h"

struct FinishedGame {
    int mode = 0;    // SelLevel: 0 easy, 1 hard
    float time = 0;  // the game clock at the end, seconds
    int date = 0;    // the day it ended, YYYYMMDD (its statistics list it), 0 when unknown
};

// What the game makes of the records `stored`: the counts it stores and whether its time is
// the mode's new best.
struct RecordsAfterGame {
    int allCount = 0;   // "RecordAllCount"
    int modeCount = 0;  // "RecordCount0_" + mode
    bool newBest = false;
};
RecordsAfterGame RecordsAfter(const FinishedGame& game, const eng::PrefsValues& stored);

// The change that stores the game: counted on the device and in its mode, its time kept when
// it is the better one, and added to the mode's statistics.
eng::PrefsChange StoreFinishedGame(const FinishedGame& game);

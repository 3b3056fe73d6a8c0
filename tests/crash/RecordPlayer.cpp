// One copy of the game among others on one preferences file: opens the store named on the
// command line, reports "ready", waits for a line on standard input, then plays GAMES whole easy
// games (Again after each, Home after the last) and prints "time T" for each. With
// "toggle-sound" it also switches the sound at the start of every game, so that every game ends
// with a changed setting to store as well.
//   record_player STORE GAMES SEED [toggle-sound]
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/support/GameFixture.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s STORE GAMES SEED [toggle-sound]\n", argv[0]);
        return 2;
    }
    const int games = std::atoi(argv[2]);
    const bool toggleSound = argc > 4 && std::string(argv[4]) == "toggle-sound";
    gametest::GameOptions o;
    o.prefsFile = argv[1];
    o.seed = std::strtoull(argv[3], nullptr, 10);
    gametest::Game g(o);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    if (!std::getline(std::cin, go)) return 3;
    if (!g.startGame(0)) return 4;
    for (int n = 0; n < games; ++n) {
        if (n > 0) {
            if (!g.pressUi("FinalPanel/FinalPass/Canvas/PbAgain")) return 5;
            if (!g.runUntilScene("MainGame", 2)) return 6;
        }
        if (toggleSound) {
            g.app().step(2);
            eng::GameObject* on = g.engine().find("MenuPanel/Canvas/PbSoundOn");
            const bool soundOn = on && on->activeInHierarchy();
            if (!g.pressUi(soundOn ? "MenuPanel/Canvas/PbSoundOn" : "MenuPanel/Canvas/PbSoundOff"))
                return 7;
        }
        if (!g.playToFinalPanel()) return 8;
        std::printf("time %.9g\n", static_cast<double>(g.play()->currentRunTime()));
        std::fflush(stdout);
    }
    if (!g.pressUi("FinalPanel/FinalPass/Canvas/PbHome")) return 9;
    return g.prefs().getInt("RecordAllCount") > 0 ? 0 : 10;
}

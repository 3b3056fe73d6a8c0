#include "bench/support/SteadyBoard.h"

namespace bench {
namespace {

eng::HeadlessConfig PhoneSized() {
    eng::HeadlessConfig cfg;
    cfg.seed = 3;
    cfg.width = 1080;
    cfg.height = 2340;
    return cfg;
}

}  // namespace

HardBoardInPlay::HardBoardInPlay() : HardGame(PhoneSized()) {
    // The autoplayer closes the interstitial; it taps no tile before the board is ready.
    for (int i = 0; i < 60 * 60 && !player.boardReady(); ++i)
        step();
    app.stepSeconds(1.0f);  // the tiles settle in their cells
}

}  // namespace bench

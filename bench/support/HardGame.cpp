/*
 * Plays one hard game frame by frame: construction boots it with simulated ads, then each step
 * lets the autoplayer act before the engine's frame is timed.
 */
#include "bench/support/HardGame.h"

#include <ctime>
#include <memory>
#include <utility>

#include "menu/MenuScript.h"
#include "platform/ads/SimulatedAdClient.h"
#include "play/PlayScript.h"
#include "scenes/Boot.h"

namespace bench {
namespace {

eng::HeadlessConfig Quiet(eng::HeadlessConfig cfg) {
    cfg.captureLog = false;
    return cfg;
}

}  // namespace

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// app must stay declared before e and player, which are built from it in that order.
HardGame::HardGame(eng::HeadlessConfig cfg)
    : app(Quiet(std::move(cfg))), e(app.engine()), player(e) {
    GameServices services;
    services.ads = std::make_unique<eng::SimulatedAdClient>(e);
    BootGame(e, std::move(services));
}

double HardGame::step() {
    if (!pressed_ && e.sceneName() == "Menu") {
        MenuScript* m = e.findBehaviour<MenuScript>();
        // A tap that returns false leaves pressed_ unset, so the next step tries again.
        if (m && m->keyBusyTime() <= 0 && e.frameCount() > 50)
            pressed_ = player.tapUi("MenuGroup/Canvas/PbHard");
    }
    player.beforeFrame(app.frameTime());
    const double t0 = ThreadSeconds();
    app.step();
    return ThreadSeconds() - t0;
}

bool HardGame::over() const {
    // Finding no PlayScript counts as not over, so a caller's loop needs its own frame limit.
    const PlayScript* p = e.findBehaviour<PlayScript>();
    return p && p->gameOverType() == 2900;
}

}  // namespace bench

#include "autoplay/GameSeries.h"

#include "play/PlayScript.h"

namespace autoplay {

namespace {

// The play screen's step once the final panel is shown.
constexpr int kFinalPanelShown = 12002;

}  // namespace

bool GameSeries::FinalPanelShown(const eng::Engine& engine) {
    const PlayScript* play = engine.findBehaviour<PlayScript>();
    return play && play->runStep() >= kFinalPanelShown;
}

GameSeries::GameSeries(eng::Engine& engine, int mode)
    : engine_(engine), mode_(mode), player_(engine) {}

void GameSeries::beforeFrame(float dt) {
    if (engine_.sceneName() != scene_) {
        scene_ = engine_.sceneName();
        inScene_ = 0;
        onFinal_ = -1;
        retry_ = 0;
        counted_ = false;
    }
    inScene_ += dt;
    retry_ -= dt;
    if (scene_ == "Menu") {
        if (inScene_ > kMenuSeconds && retry_ <= 0 && player_.pressButton("OnButtonPlay", mode_))
            retry_ = kRetrySeconds;
        return;
    }
    if (!player_.play()) return;
    if (!FinalPanelShown(engine_)) {
        player_.beforeFrame(dt);
        return;
    }
    onFinal_ = onFinal_ < 0 ? 0 : onFinal_ + dt;
    if (onFinal_ < kFinalSeconds) return;
    if (!counted_) {
        // Counted a frame before Home is pressed: a run that ends with this game ends on its
        // final panel.
        counted_ = true;
        ++finished_;
        return;
    }
    if (retry_ <= 0 && player_.tapUi("FinalPanel/FinalPass/Canvas/PbHome")) retry_ = kRetrySeconds;
}

}  // namespace autoplay

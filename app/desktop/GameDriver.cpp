#include "app/desktop/GameDriver.h"

#include <utility>

#include "board/MakeCube.h"
#include "play/PlayScript.h"

namespace app {

void GameDriver::reach(Moment moment) {
    if (reached_.has(moment)) return;
    reached_.add(moment);
    pending_.add(moment);
}

Moments GameDriver::takeMoments() {
    return std::exchange(pending_, Moments{});
}

void GameDriver::tapFirstOfPair(float wait) {
    if (!player_.boardReady()) return;
    auto found = player_.removablePairs();
    if (found.empty()) return;
    pair_ = found[0];
    if (player_.tapTile(pair_.a)) {
        step_ = Step::First;
        wait_ = wait;
    }
}

GameDriver::Step GameDriver::searchStep() const {
    if (!hintDone_) return Step::WaitBoard;
    return opt_.playToEnd ? Step::Playing : Step::Done;
}

void GameDriver::beforeFrame(float dt) {
    noteScene(dt);
    wait_ -= dt;
    noteMoments(dt);
    if (inSeries_) {
        series_.beforeFrame(dt);
        return;
    }
    if (wait_ > 0) return;
    switch (step_) {
        case Step::Menu:
            stepMenu();
            return;
        case Step::Cursor:
            stepCursor();
            return;
        case Step::WaitBoard:
            if (opt_.tapPair || opt_.playToEnd) tapFirstOfPair(0.4f);
            return;
        case Step::First:
            stepFirstTapped();
            return;
        case Step::Second:
            stepSecondTapped();
            return;
        case Step::AfterPair:
            if (player_.boardReady() && player_.pressButton("OnHint")) {
                step_ = Step::Hint;
                wait_ = 0.4f;
            }
            return;
        case Step::Hint:
            if (SharedState(engine_).MakeCube.ShowHintTime > 0) reach(Moment::Hint);
            hintDone_ = true;
            step_ = opt_.pause ? Step::Pause : opt_.playToEnd ? Step::Playing : Step::Done;
            wait_ = 0.5f;
            return;
        case Step::Pause:
            stepPause();
            return;
        case Step::Playing:
            if (PlayScript* p = player_.play(); p && p->runStep() >= 12000) {
                step_ = Step::Done;
                return;
            }
            tapFirstOfPair(0.15f);  // taps closer than the pick lock (0.1 s) would be ignored
            return;
        case Step::Done:
            // The first game is at its end (its final panel on its way): with games to count,
            // the series takes it from here, counts it and goes on to the next.
            inSeries_ = opt_.games > 0 && opt_.playToEnd;
            return;
    }
}

void GameDriver::noteScene(float dt) {
    if (engine_.sceneName() != scene_) {
        scene_ = engine_.sceneName();
        inScene_ = 0;
    }
    inScene_ += dt;
}

void GameDriver::noteMoments(float dt) {
    if (scene_ == "Menu" && inScene_ > 1.5f) reach(Moment::Menu);
    if (scene_ == "Menu" && inScene_ > 4.6f) reach(Moment::MenuLater);
    if (scene_ == "Menu" && helpOpened_ >= 0 && inScene_ > helpOpened_ + 0.4f) reach(Moment::Help);
    if (scene_ == "MainGame" && player_.board() && player_.boardReady()) reach(Moment::Play);
    if (PlayScript* p = player_.play(); p && p->runStep() >= 12002) {
        reach(Moment::Final);
        sinceFinal_ = sinceFinal_ < 0 ? 0 : sinceFinal_ + dt;
        if (sinceFinal_ >= 1.5f) reach(Moment::Record);
    }
}

void GameDriver::stepMenu() {
    if (scene_ != "Menu" || inScene_ <= opt_.menuSeconds) return;
    if (opt_.showHelp && helpOpened_ < 0) {
        if (player_.pressButton("OnButtonHelp")) helpOpened_ = inScene_;
        return;
    }
    // The menu takes no press for a moment after the help picture opens; the press that closes
    // it reaches the mode button beneath.
    if (helpOpened_ >= 0 && inScene_ < helpOpened_ + 1.0f) return;
    if (opt_.mode >= 0 && player_.pressButton("OnButtonPlay", opt_.mode)) {
        step_ = opt_.cursor ? Step::Cursor : Step::WaitBoard;
        wait_ = 0.5f;
    }
}

void GameDriver::stepFirstTapped() {
    // A tap the game did not take (the pick lock, a camera still on its way) leaves no
    // selection, and a partner gone meanwhile cannot be tapped: look for a pair again.
    MakeCube* b = player_.board();
    if (!b || b->SeledCount != 1 || !player_.holdsTile(pair_.b)) {
        step_ = searchStep();
        return;
    }
    // The selection is shown for one frame before the partner is tapped.
    if (!reached_.has(Moment::Selected)) {
        reach(Moment::Selected);
        wait_ = 0.05f;
        return;
    }
    if (player_.boardReady() && player_.tapTile(pair_.b)) {
        step_ = Step::Second;
        wait_ = 0.25f;
    }
}

void GameDriver::stepSecondTapped() {
    // The pair still there: the second tap was not taken.
    if (player_.holdsTile(pair_.a)) {
        step_ = searchStep();
        return;
    }
    reach(Moment::Line);
    step_ = hintDone_ ? searchStep() : Step::AfterPair;
    wait_ = hintDone_ ? 0.15f : 1.2f;  // taps closer than the pick lock would be lost
}

void GameDriver::stepCursor() {
    // Right shows the cursor, Enter selects the tile under it, Right moves it on.
    // The board is seen as it is ("play") for a moment first.
    if (!player_.boardReady() || !reached_.has(Moment::Play)) return;
    if (!cursorWaited_) {
        cursorWaited_ = true;
        wait_ = 0.2f;
        return;
    }
    static constexpr eng::Key kKeys[] = {eng::Key::Right, eng::Key::Enter, eng::Key::Right};
    if (keysPressed_ < 3) {
        engine_.input().queueKeyDown(kKeys[keysPressed_++]);
        wait_ = 0.3f;
        return;
    }
    reach(Moment::Cursor);
    step_ = Step::WaitBoard;
    wait_ = 0.1f;
}

void GameDriver::stepPause() {
    PlayScript* p = player_.play();
    if (!p) return;
    if (!paused_) {
        if (player_.tapUi("MenuPanel/Canvas/PbPause")) paused_ = true;
        wait_ = 0.3f;
        return;
    }
    if (!p->paused()) return;
    // The cover is seen for a frame before it is tapped away.
    if (!reached_.has(Moment::Paused)) {
        reach(Moment::Paused);
        return;
    }
    if (player_.tapUi("PauseCover/Canvas/PbResume")) {
        step_ = opt_.playToEnd ? Step::Playing : Step::Done;
        wait_ = 0.3f;
    }
}

}  // namespace app

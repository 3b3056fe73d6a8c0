#include "app/desktop/GameDriver.h"

#include "autoplay/Framing.h"
#include "board/MakeCube.h"
#include "play/PlayScript.h"

namespace app {

int GameDriver::tilesLeft() const {
    return player_.board() ? SharedState(engine_).PlayScript.CardAmount : -1;
}

void GameDriver::reach(const std::string& moment) {
    if (reached_.insert(moment).second) pending_.insert(moment);
}

std::set<std::string> GameDriver::takeMoments() {
    std::set<std::string> out;
    out.swap(pending_);
    return out;
}

void GameDriver::printLayout(const std::string& moment) const {
    const eng::Camera* cam = engine_.mainCamera();
    engine_.forEachObject([&](eng::GameObject& o) {
        if (o.markedForDestroy() || !o.activeInHierarchy()) return;
        if (auto* t = o.getComponent<eng::UiText>(); t && !t->text.empty()) {
            eng::Rect r = eng::ResolveUiRect(o, engine_.screen());
            std::printf("text %s %.0f %.0f %.0f %.0f %s|%s\n", moment.c_str(), r.x, r.y, r.w, r.h,
                        o.parent() ? o.parent()->name().c_str() : "", t->text.c_str());
        }
        if (auto* img = o.getComponent<eng::UiImage>(); img && img->color.a > 0) {
            eng::Rect r = eng::ResolveUiRect(o, engine_.screen());
            std::printf("image %s %.0f %.0f %.0f %.0f %s\n", moment.c_str(), r.x, r.y, r.w, r.h,
                        o.name().c_str());
        }
        auto* sr = o.getComponent<eng::SpriteRenderer>();
        if (!cam || !sr || !sr->sprite || o.name() != "Card" || !o.parent() ||
            o.parent()->name() != "Cards")
            return;
        eng::Vec3 s = engine_.worldToScreenPoint(*cam, o.position());
        if (s.z > 0)
            std::printf("face %s %.1f %.1f %s\n", moment.c_str(), s.x, s.y,
                        sr->sprite->file.c_str());
    });
    for (const autoplay::PictureOnScreen& p : autoplay::LookAtPictures(engine_)) {
        const bool marker = p.name == "HintArrow";
        std::printf("%s %s%s%s %.1f %.1f %.1f %.1f\n", marker ? "marker" : "decor", moment.c_str(),
                    marker ? "" : " ", marker ? "" : p.name.c_str(), p.left, p.top, p.right,
                    p.bottom);
    }
    if (PlayScript* play = player_.play(); play && engine_.sceneName() == "MainGame") {
        const autoplay::BoardOnScreen board = autoplay::LookAtBoard(engine_);
        for (const auto& t : board.tiles) {
            std::printf("tile %s %s %.1f %.1f", moment.c_str(), t.name.c_str(), t.tapWidth,
                        t.tapHeight);
            for (eng::Vec2 c : t.corners)
                std::printf(" %.1f %.1f", c.x, c.y);
            std::printf("\n");
        }
        for (eng::Vec2 m : board.margin)
            std::printf("margin %s %.1f %.1f\n", moment.c_str(), m.x, m.y);
        const viewfit::Area a = play->BoardArea();
        std::printf("area %s %.1f %.1f %.1f %.1f\n", moment.c_str(), a.left, a.top, a.right,
                    a.bottom);
    }
    std::fflush(stdout);
}

void GameDriver::printHook() {
    int tiles = tilesLeft();
    if (tiles != lastTiles_ && player_.boardReady()) {
        std::printf("tiles %d\n", tiles);
        lastTiles_ = tiles;
    }
    // Finding the removable pairs walks the whole board: do it when the board changed, and now
    // and then in case the camera moved.
    if (!player_.boardReady() || (tiles == pairTiles_ && ++sincePairs_ < 30)) return;
    pairTiles_ = tiles;
    sincePairs_ = 0;
    auto found = player_.removablePairs();
    if (found.empty()) return;
    auto a = player_.screenPointOfTile(found[0].a), b = player_.screenPointOfTile(found[0].b);
    if (!a || !b) return;
    char line[160];
    std::snprintf(line, sizeof line, "pair %d %d %d %d", static_cast<int>(a->x),
                  static_cast<int>(a->y), static_cast<int>(b->x), static_cast<int>(b->y));
    if (line != lastPairLine_) {
        std::printf("%s\n", line);
        lastPairLine_ = line;
    }
    std::fflush(stdout);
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
    if (opt_.testHook) printHook();
    noteMoments(dt);
    if (wait_ > 0) return;
    switch (step_) {
        case Step::Menu:
            stepMenu();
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
            if (SharedState(engine_).MakeCube.ShowHintTime > 0) reach("hint");
            hintDone_ = true;
            step_ = opt_.playToEnd ? Step::Playing : Step::Done;
            wait_ = 0.5f;
            return;
        case Step::Playing:
            if (PlayScript* p = player_.play(); p && p->runStep() >= 12000) {
                step_ = Step::Done;
                return;
            }
            tapFirstOfPair(0.15f);  // taps closer than the pick lock (0.1 s) would be ignored
            return;
        case Step::Done:
            return;
    }
}

void GameDriver::noteScene(float dt) {
    if (engine_.sceneName() != scene_) {
        scene_ = engine_.sceneName();
        inScene_ = 0;
        if (opt_.testHook) {
            std::printf("scene %s\n", scene_.c_str());
            std::fflush(stdout);
        }
    }
    inScene_ += dt;
}

void GameDriver::noteMoments(float dt) {
    if (scene_ == "Menu" && inScene_ > 1.5f) reach("menu");
    if (scene_ == "Menu" && inScene_ > 4.6f) reach("menu_later");
    if (scene_ == "MainGame" && player_.board() && player_.boardReady()) reach("play");
    if (PlayScript* p = player_.play(); p && p->runStep() >= 12002) {
        reach("final");
        sinceFinal_ = sinceFinal_ < 0 ? 0 : sinceFinal_ + dt;
        if (sinceFinal_ >= 1.5f) reach("record");
    }
}

void GameDriver::stepMenu() {
    if (scene_ == "Menu" && inScene_ > opt_.menuSeconds && opt_.mode >= 0 &&
        player_.pressButton("OnButtonPlay", opt_.mode)) {
        step_ = Step::WaitBoard;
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
    if (!reached_.count("selected")) {
        reach("selected");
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
    reach("line");
    step_ = hintDone_ ? searchStep() : Step::AfterPair;
    wait_ = hintDone_ ? 0.15f : 1.2f;  // taps closer than the pick lock would be lost
}

}  // namespace app

/*
 * Plays the running game by itself and reports what it sees. Once a frame, beforeFrame advances
 * two timers, notes the moments reached and runs at most one case of a step machine: press play,
 * tap one tile of a pair, tap its partner, ask for a hint, then stop or go on pairing. Taps are
 * queued as pointer input at screen points worked out from the live scene, so a queued tap may
 * still be refused by the game. The steps therefore look at the board again afterwards and search
 * anew if nothing came of it.
 */
#include "app/GameDriver.h"

#include "board/MakeCube.h"
#include "play/PlayScript.h"
#include "tools/autoplay/AutoPlayer.h"

namespace app {
namespace {

// A cell holds a tile when its index is 1 to 1000, so 0 and 1001 both read as no tile. The table
// is static and indexed by x, then y.
bool HoldsTile(int x, int y) {
    if (x < 0 || y < 0 || x >= static_cast<int>(MakeCube::childCubeObjIdx.size())) return false;
    int v = MakeCube::childCubeObjIdx[x][y];
    return v >= 1 && v <= 1000;
}

}  // namespace

MakeCube* GameDriver::board() const {
    return engine_.findBehaviour<MakeCube>();
}
PlayScript* GameDriver::play() const {
    return engine_.findBehaviour<PlayScript>();
}

// True only when a tap has a chance of being taken: both behaviours exist, the run has started and
// not ended, the board is not busy and at least one pair is left. Steps that find it false simply
// try again on a later frame.
bool GameDriver::boardReady() const {
    PlayScript* p = play();
    MakeCube* b = board();
    if (!p || !b || !p->startRunFlag() || PlayScript::FinalFlag != 0) return false;
    return b->BusyTime <= 0 && PlayScript::enPairAmounmt > 0 && p->runStep() != 10000;
}

// -1 means there is no board, which keeps it apart from a cleared board's 0.
int GameDriver::tilesLeft() const {
    return board() ? PlayScript::CardAmount : -1;
}

// A moment counts once in the driver's life: reached_ keeps the name after pending_ has been
// handed out, so calling this every frame reports it a single time.
void GameDriver::reach(const std::string& moment) {
    if (reached_.insert(moment).second) pending_.insert(moment);
}

// The swap empties pending_, so a second call before anything new is reached returns an empty set.
std::set<std::string> GameDriver::takeMoments() {
    std::set<std::string> out;
    out.swap(pending_);
    return out;
}

// Taps the middle of the first active, interactable button with this operation; without an
// argument any button of that operation matches. True means that the tap was queued, not that the
// game acted on it.
bool GameDriver::pressButton(const std::string& operation, std::optional<int> argument) {
    float w = static_cast<float>(engine_.screen().width),
          h = static_cast<float>(engine_.screen().height);
    std::optional<eng::Vec2> at;
    engine_.forEachObject([&](eng::GameObject& o) {
        // The walk cannot be stopped early, so once a point is found the remaining objects are
        // passed over here.
        if (at || o.markedForDestroy() || !o.activeInHierarchy()) return;
        auto* b = o.getComponent<eng::UiButton>();
        if (!b || !b->interactable || b->operation != operation) return;
        if (argument) {
            // An argument of another type than int gives null and never matches.
            const int* arg = std::get_if<int>(&b->argument);
            if (!arg || *arg != *argument) return;
        }
        eng::Rect r = eng::ResolveUiRect(o, w, h);
        // The rectangle's centre: x 100 and width 50 give 125.
        at = eng::Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    });
    if (!at) return false;
    engine_.input().queuePointerDown(*at);
    engine_.input().queuePointerUp(*at);
    return true;
}

// The screen point of the tile's card, or nothing when the cell is empty, a needed object is
// missing or the point cannot be tapped.
std::optional<eng::Vec2> GameDriver::cellPoint(int x, int y) const {
    MakeCube* b = board();
    PlayScript* p = play();
    if (!b || !p || !HoldsTile(x, y)) return std::nullopt;
    eng::GameObject* tile =
        b->childCubeObj[static_cast<size_t>(MakeCube::childCubeObjIdx[x][y])].get();
    eng::GameObject* card = tile ? tile->find("Cards/Card") : nullptr;
    auto* collider = card ? card->getComponent<eng::BoxCollider>() : nullptr;
    // When _camPlayer is set, only its own Camera will do; the main camera stands in only when
    // _camPlayer is not set.
    eng::Camera* cam =
        p->_camPlayer ? p->_camPlayer->getComponent<eng::Camera>() : engine_.mainCamera();
    if (!collider || !cam) return std::nullopt;
    // The collider's centre is in the card's own space, so it goes through the card's transform
    // before the camera's.
    eng::Vec3 s =
        engine_.worldToScreenPoint(*cam, card->localToWorld().transformPoint(collider->center));
    // Points behind the camera or off the screen are refused. The far edges are exclusive: on a
    // screen 720 wide, 719.5 passes and 720 does not.
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= engine_.screen().width ||
        s.y >= engine_.screen().height)
        return std::nullopt;
    return eng::Vec2{s.x, s.y};
}

bool GameDriver::tapCell(int x, int y) {
    auto p = cellPoint(x, y);
    if (!p) return false;
    engine_.input().queuePointerDown(*p);
    engine_.input().queuePointerUp(*p);
    return true;
}

// Prints one line for each thing shown, tagged with the moment; one object can give several.
// Without a main camera only texts and images are printed.
void GameDriver::printLayout(const std::string& moment) const {
    const eng::Camera* cam = engine_.mainCamera();
    float w = static_cast<float>(engine_.screen().width),
          h = static_cast<float>(engine_.screen().height);
    engine_.forEachObject([&](eng::GameObject& o) {
        if (o.markedForDestroy() || !o.activeInHierarchy()) return;
        if (auto* t = o.getComponent<eng::UiText>(); t && !t->text.empty()) {
            eng::Rect r = eng::ResolveUiRect(o, w, h);
            std::printf("text %s %.0f %.0f %.0f %.0f %s|%s\n", moment.c_str(), r.x, r.y, r.w, r.h,
                        o.parent() ? o.parent()->name().c_str() : "", t->text.c_str());
        }
        if (auto* img = o.getComponent<eng::UiImage>(); img && img->color.a > 0) {
            eng::Rect r = eng::ResolveUiRect(o, w, h);
            std::printf("image %s %.0f %.0f %.0f %.0f %s\n", moment.c_str(), r.x, r.y, r.w, r.h,
                        o.name().c_str());
        }
        auto* sr = o.getComponent<eng::SpriteRenderer>();
        if (cam && sr && sr->sprite && sr->sprite->path == "General/hint_arrow") {
            eng::Vec3 s = engine_.worldToScreenPoint(*cam, o.position());
            std::printf("arrow %s %.1f %.1f\n", moment.c_str(), s.x, s.y);
        }
        // This return ends the visit to one object, so the card test has to stay last, after the
        // lines that other objects may print.
        if (!cam || !sr || !sr->sprite || o.name() != "Card" || !o.parent() ||
            o.parent()->name() != "Cards")
            return;
        eng::Vec3 s = engine_.worldToScreenPoint(*cam, o.position());
        if (s.z > 0)
            std::printf("face %s %.1f %.1f %s\n", moment.c_str(), s.x, s.y,
                        sr->sprite->file.c_str());
    });
    std::fflush(stdout);
}

void GameDriver::printHook() {
    int tiles = tilesLeft();
    // lastTiles_ changes only when a line is printed, so a count that changed while the board was
    // busy is still reported once it is ready.
    if (tiles != lastTiles_ && boardReady()) {
        std::printf("tiles %d\n", tiles);
        lastTiles_ = tiles;
    }
    // Finding the removable pairs walks the whole board: do it when the board changed, and now
    // and then in case the camera moved.
    if (!boardReady() || (tiles == pairTiles_ && ++sincePairs_ < 30)) return;
    pairTiles_ = tiles;
    // With an unchanged tile count, the next 29 ready calls stop above and the 30th searches
    // again.
    sincePairs_ = 0;
    auto pairs = autoplay::RemovablePairs();
    if (pairs.empty()) return;
    auto a = cellPoint(pairs[0].a.x, pairs[0].a.y), b = cellPoint(pairs[0].b.x, pairs[0].b.y);
    if (!a || !b) return;
    char line[160];
    std::snprintf(line, sizeof line, "pair %d %d %d %d", static_cast<int>(a->x),
                  static_cast<int>(a->y), static_cast<int>(b->x), static_cast<int>(b->y));
    // Coordinates are cut to whole pixels before comparing, so a drift from 359.2 to 359.8 prints
    // nothing new.
    if (line != lastPairLine_) {
        std::printf("%s\n", line);
        lastPairLine_ = line;
    }
    std::fflush(stdout);
}

// Keeps both cells, because First needs the partner and Second looks at the first cell again. If
// no tap is queued the step stays as it is, and the caller comes back on its next turn.
void GameDriver::tapFirstOfPair(float wait) {
    if (!boardReady()) return;
    auto pairs = autoplay::RemovablePairs();
    if (pairs.empty()) return;
    ax_ = pairs[0].a.x;
    ay_ = pairs[0].a.y;
    bx_ = pairs[0].b.x;
    by_ = pairs[0].b.y;
    if (tapCell(ax_, ay_)) {
        step_ = Step::First;
        wait_ = wait;
    }
}

// Where to go after a failed or finished pair: until the hint has been tried back to WaitBoard,
// afterwards on to Playing or to the end.
GameDriver::Step GameDriver::searchStep() const {
    if (!hintDone_) return Step::WaitBoard;
    return opt_.playToEnd ? Step::Playing : Step::Done;
}

// Call once before each engine frame with that frame's seconds. Scene changes and moments are
// handled ahead of the wait check, so they are noticed even while the steps are pausing.
void GameDriver::beforeFrame(float dt) {
    if (engine_.sceneName() != scene_) {
        scene_ = engine_.sceneName();
        inScene_ = 0;
        if (opt_.testHook) {
            std::printf("scene %s\n", scene_.c_str());
            std::fflush(stdout);
        }
    }
    inScene_ += dt;
    wait_ -= dt;
    if (opt_.testHook) printHook();

    if (scene_ == "Menu" && inScene_ > 1.5f) reach("menu");
    MakeCube* b = board();
    if (scene_ == "MainGame" && b && boardReady()) reach("play");
    PlayScript* p = play();
    if (p && p->runStep() >= 12002) reach("final");
    if (wait_ > 0) return;

    switch (step_) {
        case Step::Menu:
            // The menu moment is noted at 1.5 s, ahead of this press at 2 s. A negative mode never
            // presses, which leaves the driver on the menu.
            if (scene_ == "Menu" && inScene_ > 2.0f && opt_.mode >= 0 &&
                pressButton("OnButtonPlay", opt_.mode)) {
                step_ = Step::WaitBoard;
                wait_ = 0.5f;
            }
            return;
        case Step::WaitBoard: {
            if (!opt_.tapPair && !opt_.playToEnd) return;
            tapFirstOfPair(0.4f);
            return;
        }
        case Step::First:
            // A tap the game did not take (the pick lock, a camera still on its way) leaves no
            // selection, and a partner gone meanwhile cannot be tapped: look for a pair again.
            if (!b || b->SeledCount != 1 || !HoldsTile(bx_, by_)) {
                step_ = searchStep();
                return;
            }
            // The selection is shown for one frame before the partner is tapped.
            if (!reached_.count("selected")) {
                // Only the first pair stops here; for later pairs the moment is already in
                // reached_, so the partner is tapped straight away.
                reach("selected");
                wait_ = 0.05f;
                return;
            }
            // If the board is busy or the partner is out of view the step stays First, and the
            // checks above run again next frame.
            if (boardReady() && tapCell(bx_, by_)) {
                step_ = Step::Second;
                wait_ = 0.25f;
            }
            return;
        case Step::Second:
            if (HoldsTile(ax_, ay_)) {  // the pair is still there: the second tap was not taken
                step_ = searchStep();
                return;
            }
            reach("line");
            // The first pair removed leads to the hint; once that is done, pairs follow one
            // another through searchStep.
            step_ = hintDone_ ? searchStep() : Step::AfterPair;
            wait_ = hintDone_ ? 0.15f : 1.2f;  // taps closer than the pick lock would be lost
            return;
        case Step::AfterPair:
            if (boardReady() && pressButton("OnHint", std::nullopt)) {
                step_ = Step::Hint;
                wait_ = 0.4f;
            }
            return;
        case Step::Hint:
            if (MakeCube::ShowHintTime > 0) reach("hint");
            // Set even when no hint showed, so the hint is tried once and cannot hold up the run.
            hintDone_ = true;
            step_ = opt_.playToEnd ? Step::Playing : Step::Done;
            wait_ = 0.5f;
            return;
        case Step::Playing: {
            // Playing stops at 12000, yet "final" is still noted at 12002, since that test runs
            // before the steps.
            if (p && p->runStep() >= 12000) {
                step_ = Step::Done;
                return;
            }
            tapFirstOfPair(0.15f);  // taps closer than the pick lock (0.1 s) would be ignored
            return;
        }
        case Step::Done:
            return;
    }
}

}  // namespace app

/*
 * Removes tiles pair by pair through a three-state machine that beforeFrame advances. From Idle it
 * picks a removable pair and taps its first tile, taps the second once the board reports the first
 * as selected, then waits for either cell to empty. A cell, scene path or button is first turned
 * into a screen point, where pointer down and up are queued together. Success is read back from
 * the shared grid, and a tap without effect leads back to Idle, where a pair is chosen afresh.
 * Both timers run on the dt passed in, so beforeFrame needs the seconds of every frame.
 */
#include "autoplay/AutoPlayer.h"

#include "board/MakeCube.h"
#include "play/PlayScript.h"

namespace autoplay {

AutoPlayer::AutoPlayer(eng::Engine& engine) : AutoPlayer(engine, Options{}) {}
AutoPlayer::AutoPlayer(eng::Engine& engine, Options options) : engine_(engine), opt_(options) {}

// Looked up on each call and not stored, so the player holds no pointer that a scene change could
// leave dangling.
MakeCube* AutoPlayer::board() const {
    return engine_.findBehaviour<MakeCube>();
}

PlayScript* AutoPlayer::play() const {
    return engine_.findBehaviour<PlayScript>();
}

bool AutoPlayer::boardReady() const {
    PlayScript* p = play();
    MakeCube* b = board();
    const GameState& shared = SharedState(engine_);
    if (!p || !b || !p->startRunFlag() || shared.PlayScript.FinalFlag != 0) return false;
    // The board takes no taps while it lays out, re-deals or has just removed a pair.
    return b->BusyTime <= 0 && shared.PlayScript.enPairAmounmt > 0 && p->runStep() != 10000;
}

bool AutoPlayer::holdsTile(Cell c) const {
    const int side = MakeCubeShared::GridSide;
    // The bounds come first, so IsTileCell is asked only about cells inside the GridSide square.
    return c.x >= 0 && c.y >= 0 && c.x < side && c.y < side &&
           SharedState(engine_).MakeCube.IsTileCell(c.x, c.y);
}

std::vector<Pair> AutoPlayer::removablePairs() const {
    return pairs::RemovablePairs(SharedState(engine_).MakeCube);
}

std::optional<eng::Vec2> AutoPlayer::screenPointOfTile(Cell c) const {
    MakeCube* b = board();
    PlayScript* p = play();
    if (!b || !p || !holdsTile(c)) return std::nullopt;
    // holdsTile has passed by now, so c lies inside the array and the index belongs to a tile, not
    // to an empty cell or an obstacle.
    int idx = SharedState(engine_).MakeCube.childCubeObjIdx[c.x][c.y];
    eng::GameObject* tile = b->childCubeObj[static_cast<size_t>(idx)].get();
    eng::GameObject* card = tile ? tile->find("Cards/Card") : nullptr;
    auto* collider = card ? card->getComponent<eng::BoxCollider>() : nullptr;
    eng::Camera* cam =
        p->_camPlayer ? p->_camPlayer->getComponent<eng::Camera>() : engine_.mainCamera();
    if (!collider || !cam) return std::nullopt;
    eng::Vec3 world = card->localToWorld().transformPoint(collider->center);
    eng::Vec3 screen = engine_.worldToScreenPoint(*cam, world);
    const eng::Screen& s = engine_.screen();
    // A z of 0 or less is not in front of the camera. Width and height are exclusive: at width
    // 800, x = 799.5 passes and 800 does not.
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x >= s.width ||
        screen.y >= s.height)
        return std::nullopt;
    return eng::Vec2{screen.x, screen.y};
}

std::optional<eng::Vec2> AutoPlayer::screenPointOfUi(const std::string& path) const {
    eng::GameObject* o = engine_.find(path);
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    eng::Rect r = eng::ResolveUiRect(*o, engine_.screen());
    return eng::Vec2{r.x + r.w / 2, r.y + r.h / 2};
}

void AutoPlayer::tap(eng::Vec2 p) {
    engine_.input().queuePointerDown(p);
    engine_.input().queuePointerUp(p);
    ++tapsSent_;
}

bool AutoPlayer::tapTile(Cell c) {
    auto p = screenPointOfTile(c);
    if (!p) return false;
    tap(*p);
    // Only tile taps restart this clock; tapUi and pressButton leave it running.
    sinceTap_ = 0;
    return true;
}

bool AutoPlayer::tapUi(const std::string& path) {
    auto p = screenPointOfUi(path);
    if (!p) return false;
    tap(*p);
    return true;
}

bool AutoPlayer::pressButton(const std::string& operation, std::optional<int> argument) {
    std::optional<eng::Vec2> at;
    engine_.forEachObject([&](eng::GameObject& o) {
        // The walk goes on after a match, so testing `at` here is what makes the first match win.
        if (at || o.markedForDestroy() || !o.activeInHierarchy()) return;
        auto* b = o.getComponent<eng::UiButton>();
        if (!b || !b->interactable || b->operation != operation) return;
        if (argument) {
            // get_if gives null when the button holds something other than an int, so such a
            // button cannot match a requested number.
            const int* arg = std::get_if<int>(&b->argument);
            if (!arg || *arg != *argument) return;
        }
        eng::Rect r = eng::ResolveUiRect(o, engine_.screen());
        at = eng::Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    });
    if (!at) return false;
    tap(*at);
    return true;
}

void AutoPlayer::beforeFrame(float dt) {
    wait_ -= dt;
    sinceTap_ += dt;
    MakeCube* b = board();
    switch (state_) {
        case State::Idle: {
            if (wait_ > 0 || !boardReady()) return;
            std::vector<Pair> found = removablePairs();
            // This return also keeps the modulus below from dividing by zero. The total tap count
            // picks the index: after 7 taps with 3 pairs on offer, 7 % 3 = 1 takes the second.
            if (found.empty()) return;
            // Like a person, not always the first pair in sight.
            pair_ = found[static_cast<size_t>(tapsSent_) % found.size()];
            if (tapTile(pair_.a)) state_ = State::FirstTapped;
            wait_ = opt_.thinkTime;
            return;
        }
        case State::FirstTapped: {
            if (wait_ > 0) return;
            if (!holdsTile(pair_.a)) {  // it matched an earlier selection
                ++pairsRemoved_;
                state_ = State::Idle;
                return;
            }
            int idx = SharedState(engine_).MakeCube.childCubeObjIdx[pair_.a.x][pair_.a.y];
            // Waits until this very tile is the board's single selection; otherwise the second tap
            // might be taken as a first one.
            bool selected = b && b->SeledCount == 1 && b->SeledIndex0 == idx;
            if (selected && boardReady()) {
                if (tapTile(pair_.b)) state_ = State::SecondTapped;
                wait_ = opt_.thinkTime;
            } else if (sinceTap_ > opt_.giveUpTime || !boardReady()) {
                state_ = State::Idle;
            }
            return;
        }
        case State::SecondTapped: {
            // Checked every frame without regard to wait_; one emptied cell is enough to count the
            // pair.
            if (!holdsTile(pair_.b) || !holdsTile(pair_.a)) {
                ++pairsRemoved_;
                state_ = State::Idle;
                wait_ = opt_.thinkTime;
            } else if (sinceTap_ > opt_.giveUpTime) {
                state_ = State::Idle;
            }
            return;
        }
    }
}

}  // namespace autoplay

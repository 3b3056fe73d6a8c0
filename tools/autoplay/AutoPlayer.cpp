/*
 * Finds matching tiles in the board's grids and plays them by tapping the screen. Once per frame
 * beforeFrame moves a small state machine: it picks a pair, taps the first tile, waits until the
 * board has it selected, taps the second and waits for a cell to empty. Nothing here writes to the
 * board, so success is read back from the grids. beforeFrame has to run ahead of the app's step,
 * as playUntil does.
 */
#include "tools/autoplay/AutoPlayer.h"

#include <array>
#include <deque>

#include "board/MakeCube.h"
#include "play/PlayScript.h"

namespace autoplay {

namespace {

// Connects blocks on any positive value, so an index of 1001 would stop a path though it is no
// tile to tap.
bool HoldsTile(int x, int y) {
    int v = MakeCube::childCubeObjIdx[x][y];
    return v >= 1 && v <= 1000;
}

}  // namespace

bool Connects(Cell a, Cell b) {
    const int maxX = MakeCube::DefMaxX, maxY = MakeCube::DefMaxY;
    if (maxX <= 0 || maxY <= 0) return false;
    const auto& grid = MakeCube::childCubeObjIdx;
    constexpr int dx[4] = {1, -1, 0, 0};
    constexpr int dy[4] = {0, 0, 1, -1};
    // Fewest segments to reach (x, y) heading d; breadth first over segment counts.
    std::vector<int> best(static_cast<size_t>((maxX + 1) * (maxY + 1) * 4), 99);
    // The four headings of a cell lie side by side: with maxY 8, cell (2, 3) heading 1 is at (2 *
    // 9 + 3) * 4 + 1 = 85.
    auto at = [&](int x, int y, int d) -> int& {
        return best[static_cast<size_t>((x * (maxY + 1) + y) * 4 + d)];
    };
    struct Step {
        int x, y, d, segs;
    };
    std::deque<Step> queue;
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x <= maxX && y <= maxY; };
    // Heading -1 equals no direction, so the first step out of a already counts as segment one.
    queue.push_back({a.x, a.y, -1, 0});
    while (!queue.empty()) {
        Step s = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d) {
            int segs = s.segs + (d == s.d ? 0 : 1);
            if (segs > 3) continue;
            int nx = s.x + dx[d], ny = s.y + dy[d];
            // Tested before the occupancy check, because b holds a tile itself and would block its
            // own path.
            if (nx == b.x && ny == b.y) return true;
            // The bounds test must come first, as it guards both array reads. A cell already
            // reached on this heading with as few segments is dropped, which also ends loops.
            if (!inside(nx, ny) || grid[nx][ny] > 0 || at(nx, ny, d) <= segs) continue;
            at(nx, ny, d) = segs;
            // Going straight adds no segment, so it joins the front and the queue stays ordered by
            // segment count; a turn costs one more and waits at the back.
            if (d == s.d)
                queue.push_front({nx, ny, d, segs});
            else
                queue.push_back({nx, ny, d, segs});
        }
    }
    return false;
}

std::vector<Pair> RemovablePairs() {
    std::vector<Pair> out;
    const int maxX = MakeCube::DefMaxX, maxY = MakeCube::DefMaxY;
    for (int y1 = 0; y1 < maxY; ++y1)
        for (int x1 = 0; x1 < maxX; ++x1) {
            if (!HoldsTile(x1, y1)) continue;
            int face = MakeCube::childCubeObjType[x1][y1];
            // The second cell starts just after the first in scan order, so a pair is listed once
            // and a tile is never paired with itself.
            for (int y2 = y1; y2 < maxY; ++y2)
                for (int x2 = (y2 == y1 ? x1 + 1 : 0); x2 < maxX; ++x2)
                    if (HoldsTile(x2, y2) && MakeCube::childCubeObjType[x2][y2] == face &&
                        Connects({x1, y1}, {x2, y2}))
                        out.push_back({{x1, y1}, {x2, y2}});
        }
    return out;
}

AutoPlayer::AutoPlayer(eng::HeadlessApp& app) : AutoPlayer(app, Options{}) {}
AutoPlayer::AutoPlayer(eng::HeadlessApp& app, Options options) : app_(app), opt_(options) {}

MakeCube* AutoPlayer::board() const {
    return app_.engine().findBehaviour<MakeCube>();
}
PlayScript* AutoPlayer::play() const {
    return app_.engine().findBehaviour<PlayScript>();
}

bool AutoPlayer::boardReady() const {
    PlayScript* p = play();
    MakeCube* b = board();
    if (!p || !b || !p->startRunFlag() || PlayScript::FinalFlag != 0) return false;
    // The board takes no taps while it lays out, re-deals or has just removed a pair.
    return b->BusyTime <= 0 && PlayScript::enPairAmounmt > 0 && p->runStep() != 10000;
}

std::optional<eng::Vec2> AutoPlayer::screenPointOfTile(Cell c) const {
    MakeCube* b = board();
    PlayScript* p = play();
    if (!b || !p || !HoldsTile(c.x, c.y)) return std::nullopt;
    int idx = MakeCube::childCubeObjIdx[c.x][c.y];
    eng::GameObject* tile = b->childCubeObj[static_cast<size_t>(idx)].get();
    if (!tile) return std::nullopt;
    eng::GameObject* card = tile->find("Cards/Card");
    if (!card) return std::nullopt;
    auto* collider = card->getComponent<eng::BoxCollider>();
    eng::Camera* cam =
        p->_camPlayer ? p->_camPlayer->getComponent<eng::Camera>() : app_.engine().mainCamera();
    if (!collider || !cam) return std::nullopt;
    eng::Vec3 world = card->localToWorld().transformPoint(collider->center);
    eng::Vec3 screen = app_.engine().worldToScreenPoint(*cam, world);
    const eng::Screen& s = app_.engine().screen();
    // A point that is not in front of the camera or falls outside the window cannot be tapped;
    // width and height themselves are already outside.
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x >= s.width ||
        screen.y >= s.height)
        return std::nullopt;
    return eng::Vec2{screen.x, screen.y};
}

std::optional<eng::Vec2> AutoPlayer::screenPointOfUi(const std::string& path) const {
    eng::GameObject* o = app_.engine().find(path);
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    const eng::Screen& s = app_.engine().screen();
    eng::Rect r = eng::ResolveUiRect(*o, static_cast<float>(s.width), static_cast<float>(s.height));
    return eng::Vec2{r.x + r.w / 2, r.y + r.h / 2};
}

bool AutoPlayer::tapUi(const std::string& path) {
    auto p = screenPointOfUi(path);
    if (!p) return false;
    app_.tap(*p);
    // The count also steers which pair beforeFrame picks, so a button tap shifts the next choice.
    ++tapsSent_;
    return true;
}

bool AutoPlayer::tapTile(Cell c) {
    auto p = screenPointOfTile(c);
    if (!p) return false;
    app_.tap(*p);
    ++tapsSent_;
    sinceTap_ = 0;
    return true;
}

void AutoPlayer::beforeFrame() {
    float dt = app_.frameTime();
    wait_ -= dt;
    sinceTap_ += dt;
    MakeCube* b = board();
    switch (state_) {
        case State::Idle: {
            if (wait_ > 0 || !boardReady()) return;
            std::vector<Pair> pairs = RemovablePairs();
            // Leaving here keeps the remainder below from dividing by zero. With 7 taps sent and 3
            // pairs, 7 % 3 = 1 picks the second pair.
            if (pairs.empty()) return;
            // Like a person, not always the first pair in sight.
            pair_ = pairs[static_cast<size_t>(tapsSent_) % pairs.size()];
            if (tapTile(pair_.a)) state_ = State::FirstTapped;
            wait_ = opt_.thinkTime;
            return;
        }
        case State::FirstTapped: {
            if (wait_ > 0) return;
            if (!HoldsTile(pair_.a.x, pair_.a.y)) {  // it matched an earlier selection
                ++pairsRemoved_;
                state_ = State::Idle;
                return;
            }
            int idx = MakeCube::childCubeObjIdx[pair_.a.x][pair_.a.y];
            // The second tap is sent only when the first tile is the board's sole selection;
            // otherwise it could be matched against some other tile.
            bool selected =
                b && b->SeledCount == 1 && b->SeledIndex0 == idx && HoldsTile(pair_.a.x, pair_.a.y);
            if (selected && boardReady()) {
                // If the second tile has no tappable point, the state stays and the tap is tried
                // again after thinkTime.
                if (tapTile(pair_.b)) state_ = State::SecondTapped;
                wait_ = opt_.thinkTime;
            } else if (sinceTap_ > opt_.giveUpTime || !boardReady()) {
                state_ = State::Idle;
            }
            return;
        }
        case State::SecondTapped: {
            // One emptied cell is enough to count the pair as removed. No thinkTime is waited for
            // here, so the removal is noticed on the first frame that shows it.
            if (!HoldsTile(pair_.b.x, pair_.b.y) || !HoldsTile(pair_.a.x, pair_.a.y)) {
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

bool AutoPlayer::playUntil(const std::function<bool()>& done, int maxFrames) {
    // Also ends with false when the app quits. The condition is asked after a frame has run, so
    // one that holds beforehand still costs a frame.
    for (int i = 0; i < maxFrames && !app_.quit(); ++i) {
        beforeFrame();
        app_.step();
        if (done()) return true;
    }
    return false;
}

}  // namespace autoplay

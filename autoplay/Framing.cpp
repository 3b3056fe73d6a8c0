#include "autoplay/Framing.h"

#include <algorithm>

#include "board/MakeCube.h"
#include "play/PlayScript.h"

namespace autoplay {
namespace {

// How far from `from` along `dir` the picking ray still hits `target` (pixels, to within
// `step`). The target's hits around its middle are taken to be one piece.
float Reach(const eng::Engine& e, const eng::Camera& cam, const eng::GameObject& target,
            eng::Vec2 from, eng::Vec2 dir, float step, float pickDistance) {
    const eng::Screen& s = e.screen();
    auto hits = [&](float d) {
        const eng::Vec2 p{from.x + dir.x * d, from.y + dir.y * d};
        if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(s.width) ||
            p.y >= static_cast<float>(s.height))
            return false;
        auto hit = e.raycast(e.screenPointToRay(cam, p), pickDistance);
        return hit && hit->object == &target;
    };
    float in = 0, out = static_cast<float>(std::max(s.width, s.height));
    while (out - in > step) {
        const float mid = 0.5f * (in + out);
        (hits(mid) ? in : out) = mid;
    }
    return in;
}

eng::Vec2 Flat(eng::Vec3 v) {
    return {v.x, v.y};
}

}  // namespace

BoardOnScreen LookAtBoard(eng::Engine& e, float step) {
    BoardOnScreen out;
    const MakeCube* board = e.findBehaviour<MakeCube>();
    const PlayScript* play = e.findBehaviour<PlayScript>();
    const eng::Camera* cam = play && play->_camPlayer
                                 ? play->_camPlayer->getComponent<eng::Camera>()
                                 : e.mainCamera();
    if (!board || !play || !cam) return out;
    const MakeCubeShared& grid = SharedState(e).MakeCube;
    for (const eng::ObjRef& ref : board->childCubeObj) {
        const eng::GameObject* tile = ref.get();
        if (!tile || tile->markedForDestroy() || !tile->activeInHierarchy()) continue;
        const eng::GameObject* card = tile->find("Cards/Card");
        const auto* box = card ? card->getComponent<eng::BoxCollider>() : nullptr;
        if (!box) continue;
        const eng::Mat4 m = card->localToWorld();
        const eng::Vec3 c = e.worldToScreenPoint(*cam, m.transformPoint(box->center));
        if (c.z <= 0) continue;
        TileOnScreen t;
        t.name = tile->name();
        t.centre = Flat(c);
        // The collider's face toward the top of the tile (its local -z side).
        const eng::Vec3 h = box->size * 0.5f;
        const eng::Vec3 sx{h.x, 0, 0}, sy{0, h.y, 0}, top = box->center - eng::Vec3{0, 0, h.z};
        const eng::Vec3 local[4] = {top - sx - sy, top + sx - sy, top + sx + sy, top - sx + sy};
        for (int i = 0; i < 4; ++i)
            t.corners[static_cast<size_t>(i)] =
                Flat(e.worldToScreenPoint(*cam, m.transformPoint(local[i])));
        // As far as the play screen's pick ray reaches, as a tap does.
        const float pick = play->_fDistance;
        t.tapWidth = Reach(e, *cam, *card, t.centre, {-1, 0}, step, pick) +
                     Reach(e, *cam, *card, t.centre, {1, 0}, step, pick);
        t.tapHeight = Reach(e, *cam, *card, t.centre, {0, -1}, step, pick) +
                      Reach(e, *cam, *card, t.centre, {0, 1}, step, pick);
        out.tiles.push_back(t);
    }
    const int maxX = grid.DefMaxX, maxY = grid.DefMaxY;
    const eng::Vec3 slot = grid.FrameDefPos[static_cast<size_t>(
        std::clamp(play->runSelStage(), 0, static_cast<int>(grid.FrameDefPos.size()) - 1))];
    for (int x = 0; x <= maxX; ++x)
        for (int y = 0; y <= maxY; ++y) {
            if (x != 0 && x != maxX && y != 0 && y != maxY) continue;
            // Where a connection line through this cell is drawn (the board's own offsets).
            const eng::Vec3 w = slot + eng::Vec3{board->CaleLocPointX(x), 0.03f,
                                                 board->CaleLocPointY(y) - 0.1f};
            out.margin.push_back(Flat(e.worldToScreenPoint(*cam, w)));
        }
    return out;
}

}  // namespace autoplay

/*
 * Measures tiles, margin cells and pictures by projecting their world points through a camera into
 * screen pixels. LookAtBoard projects the centre and top face of each live tile's card collider,
 * then has Reach probe from that centre in four directions with the picking ray, so tap sizes
 * follow what a tap would hit and not the projected outline. LookAtPictures casts no rays and only
 * bounds the corners of the sprites it knows. Nothing is kept between calls, so a result describes
 * the moment it was taken.
 */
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
        // A point off the screen is a miss, so a tile cut by the screen edge is measured only up
        // to that edge.
        if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(s.width) ||
            p.y >= static_cast<float>(s.height))
            return false;
        auto hit = e.raycast(e.screenPointToRay(cam, p), pickDistance);
        return hit && hit->object == &target;
    };
    // Bisection: `in` is the farthest known hit and `out` the nearest known miss. From 1280 with a
    // step of 0.25, 13 halvings leave a gap of about 0.16, and the result falls short of the edge
    // by no more than that. It stays 0 when no probe hits. The step must be above 0 for the loop
    // to be sure of ending.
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

// The name a picture is known by, or "" for pictures that are none of those looked for.
std::string PictureName(const eng::GameObject& o, const eng::SpriteRenderer& r) {
    if (r.sprite && r.sprite->path == "General/hint_arrow") return "HintArrow";
    for (const char* n : {"DecorRing", "DecorStar", "DecorLeafL", "DecorLeafR"})
        if (o.name() == n) return n;
    // These two are known by their parent's name, so several sprites under one parent give several
    // entries with the same name.
    const eng::GameObject* p = o.parent();
    if (p && (p->name() == "TitleLogo" || p->name() == "StylePicture")) return p->name();
    return "";
}

}  // namespace

BoardOnScreen LookAtBoard(eng::Engine& e, float step) {
    BoardOnScreen out;
    const MakeCube* board = e.findBehaviour<MakeCube>();
    const PlayScript* play = e.findBehaviour<PlayScript>();
    const eng::Camera* cam =
        play && play->_camPlayer ? play->_camPlayer->getComponent<eng::Camera>() : e.mainCamera();
    if (!board || !play || !cam) return out;
    const MakeCubeShared& grid = SharedState(e).MakeCube;
    for (const eng::ObjRef& ref : board->childCubeObj) {
        const eng::GameObject* tile = ref.get();
        // Tiles already marked for destruction are left out, though their objects may still be in
        // the list.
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
        // The corners run around the face, so neighbours in the array share an edge. For a box of
        // size (2, 3, 1) centred on 0 they start at (-1, -1.5, -0.5), then (1, -1.5, -0.5).
        const eng::Vec3 sx{h.x, 0, 0}, sy{0, h.y, 0}, top = box->center - eng::Vec3{0, 0, h.z};
        const eng::Vec3 local[4] = {top - sx - sy, top + sx - sy, top + sx + sy, top - sx + sy};
        for (int i = 0; i < 4; ++i)
            t.corners[static_cast<size_t>(i)] =
                Flat(e.worldToScreenPoint(*cam, m.transformPoint(local[i])));
        // As far as the play screen's pick ray reaches, as a tap does.
        const float pick = play->_fDistance;
        // Left and right reaches are added because the centre need not lie midway between the
        // edges on screen. Each may fall short by up to `step`, so the sum may by twice that.
        t.tapWidth = Reach(e, *cam, *card, t.centre, {-1, 0}, step, pick) +
                     Reach(e, *cam, *card, t.centre, {1, 0}, step, pick);
        t.tapHeight = Reach(e, *cam, *card, t.centre, {0, -1}, step, pick) +
                      Reach(e, *cam, *card, t.centre, {0, 1}, step, pick);
        out.tiles.push_back(t);
    }
    const int maxX = grid.DefMaxX, maxY = grid.DefMaxY;
    // The stage is clamped to the table: with 3 entries, stage 5 reads entry 2 and stage -1 reads
    // entry 0.
    const eng::Vec3 slot = grid.FrameDefPos[static_cast<size_t>(
        std::clamp(play->runSelStage(), 0, static_cast<int>(grid.FrameDefPos.size()) - 1))];
    for (int x = 0; x <= maxX; ++x)
        for (int y = 0; y <= maxY; ++y) {
            // Keeps only the outer ring: with maxX 8 and maxY 9, 34 of the 90 cells. They come
            // column by column, not in order around the ring.
            if (x != 0 && x != maxX && y != 0 && y != maxY) continue;
            // Where a connection line through this cell is drawn (the board's own offsets).
            const eng::Vec3 w =
                slot + eng::Vec3{board->CaleLocPointX(x), 0.03f, board->CaleLocPointY(y) - 0.1f};
            // Margin points are not checked against the screen, so one may lie outside it.
            out.margin.push_back(Flat(e.worldToScreenPoint(*cam, w)));
        }
    return out;
}

std::vector<PictureOnScreen> LookAtPictures(const eng::Engine& e) {
    std::vector<PictureOnScreen> out;
    const eng::Camera* cam = e.mainCamera();
    if (!cam) return out;
    e.forEachObject([&](eng::GameObject& o) {
        if (o.markedForDestroy() || !o.activeInHierarchy()) return;
        const auto* r = o.getComponent<eng::SpriteRenderer>();
        if (!r) return;
        std::string name = PictureName(o, *r);
        if (name.empty()) return;
        // The bounds start inside out, so the first corner replaces all four. The turn is relative
        // to the parent and leaves out the parent's own rotation.
        PictureOnScreen p{name, 1e9f, 1e9f, -1e9f, -1e9f, o.localEulerAngles().z};
        const eng::Mat4 m = o.localToWorld();
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f}) {
                // Taking all four corners keeps the rectangle around a turned picture: a 100 pixel
                // square turned by 45 degrees spans about 141.
                const eng::Vec3 s =
                    e.worldToScreenPoint(*cam, m.transformPoint({x * r->size.x, y * r->size.y, 0}));
                p.left = std::min(p.left, s.x);
                p.top = std::min(p.top, s.y);
                p.right = std::max(p.right, s.x);
                p.bottom = std::max(p.bottom, s.y);
            }
        out.push_back(p);
    });
    return out;
}

}  // namespace autoplay

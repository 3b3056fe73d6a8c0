// The play camera frames the board in play below the top panel on every screen shape and in both
// modes: every tile can be seen and tapped, and the margin rows above and below the tiles, where
// connection lines may run, are on screen too.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/MakeCube.h"
#include "scenes/Boot.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/GameFixture.h"

namespace {

struct Extent {
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;  // screen pixels
    void add(eng::Vec3 s) {
        left = std::min(left, s.x);
        right = std::max(right, s.x);
        top = std::min(top, s.y);
        bottom = std::max(bottom, s.y);
    }
};

// Extents, seen from the view of board `stage`, of its tile cells' centres (columns 1 to
// DefMaxX - 1) and of its margin rows' centres (rows 0 and DefMaxY).
void Project(eng::Engine& e, PlayScript& play, MakeCube& board, int stage, Extent& tiles,
             Extent& margins) {
    eng::GameObject* camObj = play._camPlayer.get();
    camObj->setPosition(play.camDefPos(stage + 1));
    eng::Camera& cam = *camObj->getComponent<eng::Camera>();
    eng::Vec3 f = SharedState(e).MakeCube.FrameDefPos[static_cast<size_t>(stage)];
    auto at = [&](int x, int y) {
        eng::Vec3 w = f + eng::Vec3{board.CaleLocPointX(x), 0, board.CaleLocPointY(y)};
        return e.worldToScreenPoint(cam, w);
    };
    for (int x = 1; x < SharedState(e).MakeCube.DefMaxX; ++x)
        for (int y = 1; y < SharedState(e).MakeCube.DefMaxY; ++y)
            tiles.add(at(x, y));
    for (int x = 1; x < SharedState(e).MakeCube.DefMaxX; ++x)
        for (int y : {0, SharedState(e).MakeCube.DefMaxY})
            margins.add(at(x, y));
}

}  // namespace

TEST(Framing, BoardFitsBelowTheTopPanel) {
    struct Size {
        int w, h;
    } sizes[] = {{540, 960}, {1080, 2340}, {1080, 1920}, {720, 1560}, {1440, 1920}, {1000, 2000}};
    for (auto& sz : sizes)
        for (int mode : {0, 1}) {
            eng::HeadlessConfig cfg;
            cfg.width = sz.w;
            cfg.height = sz.h;
            eng::HeadlessApp app(cfg);
            BootGame(app.engine(), {}, "");
            SharedState(app.engine()).MenuScript.SelLevel = mode;
            app.engine().loadSceneNow("MainGame");
            app.step();
            PlayScript* play = app.engine().findBehaviour<PlayScript>();
            MakeCube* board = app.engine().findBehaviour<MakeCube>();
            ASSERT_TRUE(play && board);
            eng::Rect panel =
                eng::ResolveUiRect(*app.engine().find("MenuPanel/Canvas/TopImage"),
                                   static_cast<float>(sz.w), static_cast<float>(sz.h));
            for (int stage = 0; stage < play->targetMax(); ++stage) {
                Extent tiles, margins;
                Project(app.engine(), *play, *board, stage, tiles, margins);
                std::string where = std::to_string(sz.w) + "x" + std::to_string(sz.h) + " mode " +
                                    std::to_string(mode) + " board " + std::to_string(stage);
                EXPECT_GE(tiles.left, 0) << where;
                EXPECT_LE(tiles.right, sz.w) << where;
                EXPECT_GE(margins.top, panel.y + panel.h) << where;
                EXPECT_LE(margins.bottom, sz.h) << where;
            }
        }
}

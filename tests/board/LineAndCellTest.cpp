// The connection line's phases and the tile cell animation's steps.
#include <gtest/gtest.h>

#include "board/DrawLineProc.h"
#include "board/MakeCube.h"
#include "effects/AniCellScript.h"
#include "tests/support/BoardFixture.h"

using boardtest::BoardScene;

namespace {

TEST(Line, WidensShowsNarrowsAndParks) {
    BoardScene s;
    DrawLineProc& d = s.line();
    eng::LineRenderer* seg1 = d.lineRenderer(1);
    ASSERT_NE(seg1, nullptr);
    EXPECT_EQ(seg1->startWidth, 0);  // untouched before the first line
    EXPECT_EQ(seg1->startColor, (eng::Color{0, 0.8f, 0.8f, 1}));
    auto& e = s.engine();
    e.sendMessage("Scripts", "SetLine0", eng::Vec3{0, 0, 0});
    e.sendMessage("Scripts", "SetLine1", eng::Vec3{1, 0, 0});
    e.sendMessage("Scripts", "SetLine2", eng::Vec3{1, 0, 1});
    e.sendMessage("Scripts", "SetLine3", eng::Vec3{2, 0, 1});
    e.sendMessage("Scripts", "StartLine", 0.4f);
    s.app().step();
    EXPECT_NEAR(seg1->startWidth, 0.003f, 1e-6f);
    ASSERT_EQ(seg1->points.size(), 2u);
    EXPECT_EQ(seg1->points[0], (eng::Vec3{1, 0.03f, 0}));
    EXPECT_EQ(seg1->points[1], (eng::Vec3{1, 0.03f, 1}));
    s.app().step(12);
    EXPECT_NEAR(seg1->startWidth, 0.03f, 1e-5f);
    s.app().stepSeconds(0.4f);
    EXPECT_LT(seg1->startWidth, 0.03f);
    s.app().stepSeconds(0.45f);
    EXPECT_EQ(seg1->startWidth, 0);
    EXPECT_EQ(seg1->points[0], (eng::Vec3{1000, 1000, 1000}));
}

TEST(Line, NeighboursDrawOneSegmentBetweenTheTiles) {
    BoardScene s;
    MakeCube& b = s.board();
    b.TouchLocX0 = 2, b.TouchLocY0 = 3, b.TouchLocX1 = 3, b.TouchLocY1 = 3;
    b.TrackPosCount = 0;
    b.DrawLine(0);
    s.app().step();
    DrawLineProc& d = s.line();
    EXPECT_EQ(d.v0, d.v1);
    EXPECT_EQ(d.v2, d.v3);
    EXPECT_NEAR(d.v0.z, b.SeledPos0.z, 1e-6f);
    EXPECT_NEAR(b.SeledPos0.z, b.FixedSeledObjectPos(2, 3).z - 0.1f, 1e-6f);
    EXPECT_NEAR(d.v0.y, 0.03f, 1e-6f);
}

// A removed pair: tiles laid out on their cells, the two effects and the line at their offsets.
TEST(Line, RemovedPairPlacesTilesEffectsAndLineOnTheirCells) {
    int straight = 0, cornered = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        BoardScene s({.seed = seed});
        s.startStage(1);
        ASSERT_TRUE(s.waitIdle());
        MakeCube& b = s.board();
        const eng::Vec3 F = s.shared().MakeCube.FrameDefPos[1];
        for (int y = 1; y < s.shared().MakeCube.DefMaxY; ++y)
            for (int x = 1; x < s.shared().MakeCube.DefMaxX; ++x)
                if (s.shared().MakeCube.IsTileCell(x, y)) {
                    eng::Vec3 p =
                        b.childCubeObj[s.shared().MakeCube.childCubeObjIdx[x][y]]->position();
                    ASSERT_NEAR(p.x, b.CaleLocPointX(x) + F.x, 1e-5f);
                    ASSERT_NEAR(p.y, F.y, 1e-5f);
                    ASSERT_NEAR(p.z, b.CaleLocPointY(y) + F.z - 0.07f, 1e-5f);
                }

        const int x0 = b.enPairHitX1, y0 = b.enPairHitY1, x1 = b.enPairHitX2, y1 = b.enPairHitY2;
        s.tap(x0, y0);
        s.tap(x1, y1);
        ASSERT_EQ(s.shared().MakeCube.childCubeObjIdx[x0][y0], -1);
        // Board-plane point of a cell, 0.1 nearer in z as the line and the effects use it.
        auto cell = [&](int x, int y) {
            return eng::Vec3{b.CaleLocPointX(x) + F.x, F.y, b.CaleLocPointY(y) + F.z - 0.1f};
        };
        const eng::Vec3 a = cell(x0, y0), c = cell(x1, y1);
        const eng::Vec3 rise{0, 0.5f * b.MasterStepZ, 0};
        ASSERT_TRUE(b.SeledExp && b.SeledExp1);
        EXPECT_NEAR(Distance(b.SeledExp->position(), a + rise), 0, 1e-5f);
        EXPECT_NEAR(Distance(b.SeledExp1->position(), c + rise), 0, 1e-5f);

        const DrawLineProc& d = s.line();
        const eng::Vec3 up{0, 0.03f, 0};
        EXPECT_NEAR(Distance(d.v0, a + up), 0, 1e-5f);
        EXPECT_NEAR(Distance(d.v3, c + up), 0, 1e-5f);
        EXPECT_FLOAT_EQ(d.DrawLineTime0, 0.4f);
        if (b.TrackPosCount == 0) {  // neighbours
            ++straight;
            EXPECT_EQ(d.v1, d.v0);
            EXPECT_EQ(d.v2, d.v3);
            continue;
        }
        ++cornered;
        // The corners are cell points of the search area (a side frame column pulls x).
        auto onCell = [&](eng::Vec3 p) {
            const float pull = 0.3f * b.MasterStepX;
            for (int y = 0; y <= s.shared().MakeCube.DefMaxY; ++y)
                for (int x = 0; x <= s.shared().MakeCube.DefMaxX; ++x)
                    for (float dx : {0.0f, pull, -pull})
                        if (Distance(p, cell(x, y) + eng::Vec3{dx, 0, 0}) < 1e-5f) return true;
            return false;
        };
        EXPECT_TRUE(onCell(d.v1 - up)) << seed;
        EXPECT_TRUE(onCell(d.v2 - up)) << seed;
        EXPECT_NEAR(Distance(d.v1, b.TrackPos0 + up), 0, 1e-5f);
        EXPECT_NEAR(Distance(d.v2, b.TrackPos1 + up), 0, 1e-5f);
    }
    EXPECT_GT(straight, 0);
    EXPECT_GT(cornered, 0);
}

// A bare object with the face parts a tile has.
eng::GameObject* Cell(eng::Engine& e) {
    eng::GameObject* t = e.createObject("MJ:1:1:1");
    e.createObject("Cards", t);
    e.createObject("Cardd", t);
    e.createObject("Other", t);
    return t;
}

TEST(Cell, GrowSnapBobAndFlyAway) {
    eng::HeadlessApp app;
    auto& e = app.engine();

    // Grow in: zero scale after the first frame, full scale after delay and growth.
    eng::GameObject* t = Cell(e);
    t->setLocalScale({1, 2, 1});
    auto& c = t->addComponent<AniCellScript>();
    c.Speed = 2.3f;
    c.StartDelayTime = 0.2f;
    c.ObjectStep = 3000;
    app.step();
    EXPECT_EQ(t->localScale(), (eng::Vec3{0, 0, 0}));
    app.stepSeconds(0.8f);
    EXPECT_EQ(t->localScale(), (eng::Vec3{1, 2, 1}));
    EXPECT_EQ(c.ObjectStep, 3002);  // x reached first; y is not tested on its own
    app.stepSeconds(1.0f);
    EXPECT_EQ(c.ObjectStep, 3003);

    // A snap on a freshly attached cell leaves it at zero scale.
    eng::GameObject* u = Cell(e);
    auto& s = u->addComponent<AniCellScript>();
    s.NewPosition = {1, 2, 3};
    s.ObjectStep = 2000;
    app.step(3);
    EXPECT_EQ(u->position(), (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(u->localScale(), (eng::Vec3{0, 0, 0}));

    // Bob: each leg ends exactly at its end point.
    c.OrgPosition = {0, 0, 0};
    c.NewPosition = {0, 0.05f, 0};
    c.Speed = 0.3f;
    c.ObjecOneStepTime = 0.5f;
    c.StartDelayTime = 0;
    c.ObjectStep = 8000;
    app.step(3);
    app.runUntil([&] { return c.ObjectStep == 8003; }, 100);
    EXPECT_EQ(t->position(), (eng::Vec3{0, 0.05f, 0}));

    // Fly away: the shadow goes first, then the tile.
    c.NewPosition = {0, 5, 0};
    c.Speed = 5;
    c.ObjecRunStepTime = 1;
    c.StartDelayTime = 0.1f;
    c.ObjectStep = 4000;
    eng::ObjRef tile(t);
    app.stepSeconds(0.3f);
    EXPECT_EQ(t->find("Cardd"), nullptr);
    EXPECT_NE(t->find("Cards"), nullptr);
    EXPECT_NE(t->find("Other"), nullptr);
    app.stepSeconds(1.2f);
    EXPECT_FALSE(tile);
}

}  // namespace

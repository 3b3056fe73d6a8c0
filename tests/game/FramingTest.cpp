// The play camera frames the board in play inside the free part of the screen (below the top
// panel, inside the safe area) on every screen shape and in both modes: every tile's top corners
// and the margin ring around the board, where connection lines run, are on screen with room to
// spare, and the smallest tile is as large as a finger needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "autoplay/Framing.h"
#include "board/MakeCube.h"
#include "tests/support/GameFixture.h"

namespace {

struct Shape {
    const char* name;
    int cssW, cssH;
    float ratio;                       // device pixels per CSS pixel
    eng::Screen::Insets css;           // safe-area insets, CSS pixels
    float easyW, easyH, hardW, hardH;  // smallest tap target wanted, CSS pixels
};

// The two phones measured before, with their targets; the shapes from 9:21 to 3:4 and a tablet
// held sideways, with at least the 24 x 24 of WCAG 2.2 (success criterion 2.5.8); a phone with a
// notch; and a phone held sideways with its notch at a side, whose top panel stands beside the
// board so that the board has the whole height: held to what that gave (some 369 px for a hard
// board's twelve rows and the margin ring, a little under 24 px a row).
const Shape kShapes[] = {
    {"9:19.5 390x844", 390, 844, 3, {}, 38, 34, 32, 27},
    {"9:18.5 360x740", 360, 740, 3, {}, 38, 34, 28, 24},
    {"9:21 360x840", 360, 840, 3, {}, 24, 24, 24, 24},
    {"9:16 360x640", 360, 640, 3, {}, 24, 24, 24, 24},
    {"3:4 768x1024", 768, 1024, 2, {}, 24, 24, 24, 24},
    {"9:19.5 notched 390x844", 390, 844, 3, {47, 0, 34, 0}, 38, 34, 32, 27},
    {"4:3 1024x768", 1024, 768, 2, {}, 24, 24, 24, 24},
    {"19.5:9 844x390", 844, 390, 3, {0, 47, 21, 47}, 40, 30, 32, 23.5f},
};

struct Seen {
    autoplay::BoardOnScreen board;
    viewfit::Area area;
    bool fitted = false;
    viewfit::Pose view;
};

// A game of `mode` on the shape, played up to its first board laid out and ready for taps.
Seen PlayToFirstBoard(const Shape& s, int mode) {
    gametest::GameOptions o;
    o.width = static_cast<int>(s.cssW * s.ratio);
    o.height = static_cast<int>(s.cssH * s.ratio);
    o.frameTime = 1.0f / 30.0f;
    gametest::Game g(o);
    g.engine().screen().safe = {s.css.top * s.ratio, s.css.right * s.ratio, s.css.bottom * s.ratio,
                                s.css.left * s.ratio};
    Seen seen;
    if (!g.runUntilScene("Menu") || !g.startGame(mode)) return seen;
    if (!g.app().runUntil([&] { return g.player().boardReady(); }, 1200)) return seen;
    g.app().step(40);  // the grow-in is over
    seen.board = autoplay::LookAtBoard(g.engine(), 0.25f);
    seen.area = g.play()->BoardArea();
    seen.fitted = g.play()->boardViewFitted();
    seen.view = g.play()->boardView();
    return seen;
}

bool Within(eng::Vec2 p, const viewfit::Area& a, float slack) {
    return p.x >= a.left - slack && p.x <= a.right + slack && p.y >= a.top - slack &&
           p.y <= a.bottom + slack;
}

}  // namespace

TEST(Framing, EveryTileAndTheMarginRingAreOnScreenAndBigEnoughToTap) {
    for (const Shape& s : kShapes)
        for (int mode : {0, 1}) {
            const std::string where = std::string(s.name) + (mode ? " hard" : " easy");
            Seen seen = PlayToFirstBoard(s, mode);
            ASSERT_GT(seen.board.tiles.size(), 10u) << where;
            // The area keeps its border to the screen's and the panel's edges; points may touch it.
            const float slack = 1.0f;
            float minW = 1e9f, minH = 1e9f;
            for (const auto& t : seen.board.tiles) {
                for (eng::Vec2 c : t.corners)
                    EXPECT_TRUE(Within(c, seen.area, slack))
                        << where << ": a corner of tile " << t.name << " at " << c.x << "," << c.y;
                minW = std::min(minW, t.tapWidth / s.ratio);
                minH = std::min(minH, t.tapHeight / s.ratio);
            }
            for (eng::Vec2 m : seen.board.margin)
                EXPECT_TRUE(Within(m, seen.area, slack))
                    << where << ": the margin ring at " << m.x << "," << m.y;
            std::printf(
                "[ framing ] %-24s %s: smallest tile %.1fx%.1f CSS px, %s view, field of "
                "view %.1f, pitch %.1f\n",
                s.name, mode ? "hard" : "easy", minW, minH, seen.fitted ? "fitted" : "set-up",
                seen.view.fieldOfView, seen.view.pitch);
            const float wantW = mode ? s.hardW : s.easyW, wantH = mode ? s.hardH : s.easyH;
            EXPECT_GE(minW, wantW) << where;
            EXPECT_GE(minH, wantH) << where;
        }
}

TEST(Framing, TheSetUpViewStaysWhereItShowsTheBoardAndEveryBoardSharesTheView) {
    // Held sideways, the top panel stands beside the board and the view is fitted to the whole
    // height; upright, the panel stands above it, and a screen near square keeps the set-up's
    // view.
    struct Case {
        int w, h;
        bool fitted, beside;
    } cases[] = {{2000, 2040, false, false},
                 {1080, 1920, true, false},
                 {1080, 2340, true, false},
                 {2532, 1170, true, true},
                 {2048, 1536, true, true}};
    for (const Case& c : cases) {
        gametest::GameOptions o;
        o.width = c.w;
        o.height = c.h;
        gametest::Game g(o);
        ASSERT_TRUE(g.runUntilScene("Menu") && g.startGame(1));
        g.app().step();
        PlayScript* play = g.play();
        EXPECT_EQ(play->boardViewFitted(), c.fitted) << c.w << "x" << c.h;
        EXPECT_EQ(play->topPanelBeside(), c.beside) << c.w << "x" << c.h;
        // The panel is where the free area says: above it and centred, or at its left.
        eng::GameObject* panel = g.engine().find("MenuPanel/Canvas/TopImage");
        ASSERT_NE(panel, nullptr);
        const eng::Rect p = eng::ResolveUiRect(*panel, g.engine().screen());
        const viewfit::Area area = play->BoardArea();
        if (c.beside)
            EXPECT_TRUE(p.x == 0 && p.x + p.w < area.left && p.y + p.h > area.top);
        else
            EXPECT_TRUE(p.y + p.h < area.top && std::abs(p.x + p.w / 2 - c.w / 2.0f) < 1);
        const viewfit::Pose view = play->boardView();
        const auto& slots = g.shared().MakeCube.FrameDefPos;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(play->camDefPos(i + 1), slots[static_cast<size_t>(i)] + view.offset);
        eng::Camera* cam = g.engine().mainCamera();
        EXPECT_FLOAT_EQ(cam->fieldOfView, view.fieldOfView);
        EXPECT_NEAR(cam->gameObject().eulerAngles().x, view.pitch, 1e-3f);
        if (c.fitted) {
            // A fitted board is seen from farther away, through a narrower view, and more
            // steeply where the height leaves room for it (not on a phone held sideways).
            if (c.w < c.h) {
                EXPECT_GT(view.pitch, 43.5f);
            } else {
                EXPECT_GE(view.pitch, 43.5f - 1e-3f);
                if (c.w > 2 * c.h) {
                    EXPECT_FLOAT_EQ(view.pitch, 43.5f);
                }
            }
            const float tableFov = c.w > c.h ? 27.0f : c.h > 2000 ? 44.0f : 35.0f;  // hard mode
            EXPECT_LT(view.fieldOfView, tableFov);
        } else {
            EXPECT_EQ(view.offset, (eng::Vec3{0, 6, -6}));
            EXPECT_FLOAT_EQ(view.pitch, 43.5f);
        }
    }
}

TEST(Framing, ANewScreenShapeRefitsTheViewAndTheTourStillEndsOnTheFirstBoard) {
    gametest::GameOptions o;
    o.width = 1080;
    o.height = 2340;
    gametest::Game g(o);
    ASSERT_TRUE(g.runUntilScene("Menu") && g.startGame(1));
    PlayScript* play = g.play();
    eng::GameObject* cam = play->_camPlayer.get();
    // In the middle of the opening tour, the phone is turned.
    g.app().stepSeconds(2.0f);
    const eng::Vec3 before = cam->position() - play->camDefPos(1);
    const viewfit::Pose portrait = play->boardView();
    g.engine().screen() = {2340, 1080};
    g.app().step();
    const viewfit::Pose landscape = play->boardView();
    EXPECT_NE(landscape.offset, portrait.offset);
    // The camera kept its place relative to the boards: it is as far from the first board's
    // new view as it was from the old one, give or take this frame's flight.
    EXPECT_LT(eng::Distance(cam->position() - play->camDefPos(1), before), 0.5f);
    ASSERT_TRUE(g.app().runUntil([&] { return play->changeStageFlag(); }, 600));
    EXPECT_EQ(cam->position(), play->camDefPos(1));
    ASSERT_TRUE(g.app().runUntil([&] { return g.player().boardReady(); }, 600));
    g.app().step(40);
    const auto board = autoplay::LookAtBoard(g.engine(), 1.0f);
    const viewfit::Area area = play->BoardArea();
    for (const auto& t : board.tiles)
        for (eng::Vec2 c : t.corners)
            EXPECT_TRUE(Within(c, area, 1.0f)) << t.name;
}

TEST(Framing, TheFittedViewPutsTheBoardWhereTheCameraDrawsIt) {
    // The fit works out where the board will be seen with the engine's own projection: with the
    // camera resting on the first board, every point of the outline lands where the view says.
    for (const eng::Screen screen : {eng::Screen{1080, 2340}, eng::Screen{2532, 1170}}) {
        gametest::GameOptions o;
        o.width = screen.width;
        o.height = screen.height;
        gametest::Game g(o);
        ASSERT_TRUE(g.runUntilScene("Menu") && g.startGame(1));
        ASSERT_TRUE(g.app().runUntil([&] { return g.player().boardReady(); }, 1200));
        PlayScript* play = g.play();
        const eng::Camera* cam = g.engine().mainCamera();
        ASSERT_TRUE(play && cam);
        ASSERT_EQ(cam->gameObject().position(), play->camDefPos(1));
        const eng::Vec3 slot = g.shared().MakeCube.FrameDefPos[0];
        for (eng::Vec3 p : play->BoardOutline()) {
            const eng::Vec3 drawn = g.engine().worldToScreenPoint(*cam, slot + p);
            const eng::Vec3 fitted = viewfit::Project(play->boardView(), o.width, o.height, p);
            EXPECT_NEAR(drawn.x, fitted.x, 0.05f) << o.width << "x" << o.height;
            EXPECT_NEAR(drawn.y, fitted.y, 0.05f) << o.width << "x" << o.height;
            EXPECT_NEAR(drawn.z, fitted.z, 1e-4f) << o.width << "x" << o.height;
        }
    }
}

// The menu's and play scene's decorations: built, where the camera sees them on every screen
// shape, clear of the buttons and the board, and animating.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/SpecialEffectsScript.h"
#include "effects/ViewAnchor.h"
#include "menu/StartScript.h"
#include "platform/headless/Headless.h"
#include "scenes/Scenes.h"
#include "tests/support/GameFixture.h"

using namespace eng;

namespace {

struct Quad {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    float height() const { return bottom - top; }
};

// Where a sprite's picture lies on the screen.
Quad OnScreen(Engine& e, const GameObject& o) {
    const auto* r = o.getComponent<SpriteRenderer>();
    Quad q;
    if (!r || !e.mainCamera()) return q;
    const Mat4 m = o.localToWorld();
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f}) {
            Vec3 s = e.worldToScreenPoint(*e.mainCamera(),
                                          m.transformPoint({x * r->size.x, y * r->size.y, 0}));
            q = {std::min(q.left, s.x), std::min(q.top, s.y), std::max(q.right, s.x),
                 std::max(q.bottom, s.y)};
        }
    return q;
}

bool Inside(const Quad& q, const Rect& r) {
    return q.left >= r.x - 1 && q.right <= r.x + r.w + 1 && q.top >= r.y - 1 &&
           q.bottom <= r.y + r.h + 1;
}

bool Overlap(const Quad& q, const Rect& r) {
    return q.left < r.x + r.w && r.x < q.right && q.top < r.y + r.h && r.y < q.bottom;
}

const char* const kOrnaments[] = {"DecorRing", "DecorStar", "DecorLeafL", "DecorLeafR"};

struct Shape {
    int w, h;
};
// Phones upright (9:21, 9:19.5, 9:16), a tablet either way, a phone held sideways and a desktop
// browser's window.
const Shape kShapes[] = {{1080, 2520}, {1170, 2532}, {1080, 1920}, {1536, 2048},
                         {2048, 1536}, {2532, 1170}, {2560, 1440}};

std::string Name(const Shape& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

}  // namespace

TEST(Decorations, MenuShowsTheTitleAndStyleAboveTheButtonsAndAnimatesThem) {
    for (const Shape& s : kShapes) {
        gametest::GameOptions o;
        o.width = s.w;
        o.height = s.h;
        gametest::Game g(o);
        ASSERT_TRUE(g.runUntilScene("Menu"));
        Engine& e = g.engine();
        g.app().stepSeconds(1.0f);
        GameObject* logo = e.find("TitleLogo")->find("Card");
        GameObject* style = e.find("StylePicture")->find("BStyle");
        ASSERT_TRUE(logo && style);
        const Quad logoBefore = OnScreen(e, *logo), styleBefore = OnScreen(e, *style);
        g.app().stepSeconds(4.0f);  // both have had their turn
        const Rect safe = e.screen().safeArea();
        const Rect easy = ResolveUiRect(*e.find("MenuGroup/Canvas/PbEasy"), e.screen());
        // Upright they stand above the buttons, held sideways left of them.
        for (GameObject* o : {logo, style}) {
            const Quad q = OnScreen(e, *o);
            EXPECT_TRUE(Inside(q, safe)) << Name(s) << " " << o->parent()->name();
            if (s.w > s.h)
                EXPECT_LE(q.right, easy.x) << Name(s) << " " << o->parent()->name();
            else
                EXPECT_LE(q.bottom, easy.y) << Name(s) << " " << o->parent()->name();
        }
        EXPECT_LE(OnScreen(e, *logo).bottom, OnScreen(e, *style).top) << Name(s);
        for (const char* name : kOrnaments) {
            const Quad q = OnScreen(e, *e.find(name));
            EXPECT_TRUE(Inside(q, safe)) << Name(s) << " " << name;
            for (const char* button : {"PbEasy", "PbHard", "PbHelp", "PbSettings", "PbStats"})
                EXPECT_FALSE(Overlap(
                    q,
                    ResolveUiRect(*e.find(std::string("MenuGroup/Canvas/") + button), e.screen())))
                    << Name(s) << " " << name << " on " << button;
        }
        // The title has tipped forward from lying back: it stands taller on the screen now.
        EXPECT_GT(OnScreen(e, *logo).height(), logoBefore.height() * 1.5f) << Name(s);
        EXPECT_NEAR(e.find("TitleLogo")->localEulerAngles().x, 20, 0.05f);
        // The style picture went edge-on and came back to its tilt.
        EXPECT_NEAR(OnScreen(e, *style).height(), styleBefore.height(), 1.0f) << Name(s);
        EXPECT_NEAR(e.find("StylePicture")->localEulerAngles().x, 20, 0.05f);
    }
}

TEST(Decorations, MenuTitleFollowsTheLanguageAndLeavesItAsItIs) {
    for (const char* lang : {"Chinese", "English"}) {
        HeadlessApp app;
        Engine& e = app.engine();
        SharedState(e).StartScript.Langauge = lang;
        RegisterEffectsTemplates(e);
        BuildMenuDecorations(e);
        app.stepSeconds(1);
        ASSERT_NE(e.find("DecorCamera"), nullptr);  // the bare scene had no camera
        auto* r = e.find("TitleLogo")->find("Card")->getComponent<SpriteRenderer>();
        EXPECT_EQ(r->sprite,
                  e.resources().sprite(std::string("Chinese") == lang ? "General/logo_zh"
                                                                      : "General/logo_en"));
        EXPECT_EQ(SharedState(e).StartScript.Langauge, lang);
    }
}

// The play screen's ornaments on the screen the engine has now: inside the safe area, clear of
// the board and the top panel, and not too small to see.
void ExpectOrnamentsClear(gametest::Game& g, const std::string& where) {
    Engine& e = g.engine();
    const Screen& screen = e.screen();
    const ScreenExtent board = viewfit::Extent(g.play()->BoardOutline(), g.play()->boardView(),
                                               screen.width, screen.height);
    const Rect boardRect{board.left, board.top, board.width(), board.height()};
    const Rect panel = ResolveUiRect(*e.find("MenuPanel/Canvas/TopImage"), screen);
    const float shorter = static_cast<float>(std::min(screen.width, screen.height));
    for (const char* name : kOrnaments) {
        const Quad q = OnScreen(e, *e.find(name));
        EXPECT_TRUE(Inside(q, screen.safeArea())) << where << " " << name;
        EXPECT_FALSE(Overlap(q, boardRect)) << where << " " << name;
        EXPECT_FALSE(Overlap(q, panel)) << where << " " << name;
        EXPECT_GT(q.right - q.left, 0.03f * shorter) << where << " " << name;
    }
}

TEST(Decorations, PlayOrnamentsStandClearOfTheBoardAndThePanelAndSpin) {
    for (const Shape& s : kShapes)
        for (int mode : {0, 1}) {
            gametest::GameOptions o;
            o.width = s.w;
            o.height = s.h;
            gametest::Game g(o);
            ASSERT_TRUE(g.runUntilScene("Menu") && g.startGame(mode));
            ASSERT_TRUE(g.app().runUntil([&] { return g.player().boardReady(); }, 3000));
            Engine& e = g.engine();
            const std::string where = Name(s) + (mode ? " hard" : " easy");
            ExpectOrnamentsClear(g, where);
            const float ring = e.find("DecorRing")->localEulerAngles().z;
            g.app().stepSeconds(2.0f);
            EXPECT_NEAR(360 - e.find("DecorRing")->localEulerAngles().z,
                        std::fmod(360 - ring + 20, 360), 0.5f)
                << where;  // 10 degrees a second, backwards
        }
}

TEST(Decorations, PlaySceneHasTheEffectSpawnerAndBanners) {
    HeadlessApp app;
    Engine& e = app.engine();
    RegisterEffectsTemplates(e);
    e.createObject("Main Camera")->addComponent<Camera>();
    BuildPlayDecorations(e);
    ASSERT_NE(SharedState(e).SpecialEffectsScript.Instance, nullptr);
    ASSERT_NE(SharedState(e).SpecialEffectsScript.Instance->Explosion({0, 0, 0.5f}), nullptr);
    app.step();
    EXPECT_NE(e.find("FireEffect"), nullptr);
    e.sendMessage("Banners", "CreateGameOver");
    EXPECT_TRUE(app.logged("Create game over!\n"));
}

// Where the ornaments' layout put each ornament's spot: the anchor in the safe area, and its size.
std::vector<float> SpotsPlaced(Engine& e) {
    std::vector<float> placed;
    for (const char* name : {"RingSpot", "StarSpot", "LeafSpotL", "LeafSpotR"})
        if (const GameObject* spot = e.find(std::string("PlayDecorations/") + name))
            if (const auto* a = spot->getComponent<ViewAnchor>())
                placed.insert(placed.end(), {a->anchor.x, a->anchor.y, a->unitPixels});
    return placed;
}

// A hard game on `screen`, up to its first board ready for taps.
bool PlayToFirstBoard(gametest::Game& g, const Screen& screen) {
    g.engine().screen() = screen;
    return g.runUntilScene("Menu") && g.startGame(1) &&
           g.app().runUntil([&] { return g.player().boardReady(); }, 3000);
}

TEST(Decorations, PlayOrnamentsFollowEveryChangeOfTheScreenDuringAGame) {
    // The phone turned and back, a notch on either side, the home indicator's strip: after each,
    // the ornaments stand clear, just where they stand in a game begun on that screen.
    gametest::Game g;
    ASSERT_TRUE(PlayToFirstBoard(g, {1080, 2340}));
    struct Case {
        const char* what;
        Screen screen;
    } cases[] = {
        {"turned", {2340, 1080}},
        {"turned, a notch at the left", {2340, 1080, {0, 0, 63, 141}}},
        {"turned, a notch at the right", {2340, 1080, {0, 141, 63, 0}}},
        {"upright, a notch and a home strip", {1080, 2340, {141, 0, 102, 0}}},
        {"upright", {1080, 2340}},
    };
    for (const Case& c : cases) {
        g.engine().screen() = c.screen;
        g.app().step(2);
        ExpectOrnamentsClear(g, c.what);
        gametest::Game fresh;
        ASSERT_TRUE(PlayToFirstBoard(fresh, c.screen));
        // (The panel's anchors moved there and back may round a hair differently.)
        const std::vector<float> now = SpotsPlaced(g.engine()), want = SpotsPlaced(fresh.engine());
        ASSERT_EQ(now.size(), want.size()) << c.what;
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_NEAR(now[i], want[i], 1e-3f * std::max(1.0f, want[i])) << c.what << ", " << i;
    }
}

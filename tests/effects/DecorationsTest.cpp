// The menu's and play scene's decorations: built, where the camera sees them on every screen
// shape, clear of the buttons and the board, and animating.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/SpecialEffectsScript.h"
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
            // The board's place on the screen.
            Quad board;
            for (Vec3 p : g.play()->BoardOutline()) {
                Vec3 q = viewfit::Project(g.play()->boardView(), s.w, s.h, p);
                board = {std::min(board.left, q.x), std::min(board.top, q.y),
                         std::max(board.right, q.x), std::max(board.bottom, q.y)};
            }
            const Rect boardRect{board.left, board.top, board.right - board.left,
                                 board.bottom - board.top};
            const Rect panel = ResolveUiRect(*e.find("MenuPanel/Canvas/TopImage"), e.screen());
            const float shorter = static_cast<float>(std::min(s.w, s.h));
            for (const char* name : kOrnaments) {
                const Quad q = OnScreen(e, *e.find(name));
                EXPECT_TRUE(Inside(q, e.screen().safeArea())) << where << " " << name;
                EXPECT_FALSE(Overlap(q, boardRect)) << where << " " << name;
                EXPECT_FALSE(Overlap(q, panel)) << where << " " << name;
                EXPECT_GT(q.right - q.left, 0.03f * shorter) << where << " " << name;
            }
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

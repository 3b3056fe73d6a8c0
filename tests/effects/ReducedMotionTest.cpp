// Reduced motion: the menu's title, style picture and ornaments, the play screen's ornaments and
// the banners stand still at their resting places, as the system or the player asks; otherwise
// they move as before.
#include <gtest/gtest.h>

#include "effects/FinalProc.h"
#include "effects/TextProc.h"
#include "platform/headless/Headless.h"
#include "scenes/Scenes.h"
#include "state/Settings.h"
#include "tests/support/GameFixture.h"

using namespace eng;

namespace {

// Every decoration of a scene that has an animation, with its angles.
const char* const kMenuDecorations[] = {"TitleLogo", "StylePicture", "DecorRing",
                                        "DecorStar", "DecorLeafL",   "DecorLeafR"};
const char* const kPlayOrnaments[] = {"DecorRing", "DecorStar", "DecorLeafL", "DecorLeafR"};

struct Pose {
    std::string name;
    Vec3 euler;
};

std::vector<Pose> Poses(Engine& e, const char* const* names, size_t n) {
    std::vector<Pose> out;
    for (size_t i = 0; i < n; ++i) {
        GameObject* o = e.find(names[i]);
        out.push_back({names[i], o ? o->localEulerAngles() : Vec3{-1, -1, -1}});
    }
    return out;
}

bool SamePose(const std::vector<Pose>& a, const std::vector<Pose>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (Distance(a[i].euler, b[i].euler) > 1e-3f) return false;
    return true;
}

}  // namespace

TEST(ReducedMotion, MenuDecorationsStandStillAsTheSystemOrThePlayerAsks) {
    const struct {
        bool system;
        int stored;  // -1: no stored choice
        bool still;
    } cases[] = {{false, -1, false},
                 {true, -1, true},
                 {true, settings::MotionFull, false},
                 {false, settings::MotionReduced, true},
                 {true, settings::MotionSystem, true}};
    for (const auto& c : cases) {
        gametest::GameOptions o;
        o.reducedMotion = c.system;
        if (c.stored >= 0)
            o.stored = [m = c.stored](PrefsStore& p) { p.setInt(settings::kMotionKey, m); };
        gametest::Game g(o);
        ASSERT_TRUE(g.runUntilScene("Menu"));
        g.app().step();  // the menu's first frame
        Engine& e = g.engine();
        const auto first = Poses(e, kMenuDecorations, std::size(kMenuDecorations));
        bool moved = false;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            g.app().step();
            moved =
                moved || !SamePose(first, Poses(e, kMenuDecorations, std::size(kMenuDecorations)));
        }
        const std::string what = std::to_string(c.system) + " " + std::to_string(c.stored);
        EXPECT_EQ(moved, !c.still) << what;
        if (!c.still) continue;
        // At rest from the first frame: the title and the style picture at their tilts, the
        // leaves tilted in and turned back.
        EXPECT_NEAR(first[0].euler.x, 20, 0.05f) << what;
        EXPECT_NEAR(first[1].euler.x, 20, 0.05f) << what;
        EXPECT_NEAR(first[4].euler.x, 5, 0.05f) << what;
        EXPECT_NEAR(first[5].euler.x, 20, 0.05f) << what;
        EXPECT_NEAR(std::fmod(first[5].euler.y + 360, 360), 0, 0.05f) << what;
        // The style picture still shows the style's picture.
        EXPECT_EQ(e.find("StylePicture")->find("BStyle")->getComponent<SpriteRenderer>()->sprite,
                  e.resources().sprite("General/MyStyle0"));
    }
}

TEST(ReducedMotion, PlayOrnamentsStandStill) {
    for (bool reduced : {false, true}) {
        gametest::GameOptions o;
        o.reducedMotion = reduced;
        gametest::Game g(o);
        ASSERT_TRUE(g.startGame(0));
        g.app().step();
        const auto first = Poses(g.engine(), kPlayOrnaments, std::size(kPlayOrnaments));
        g.app().stepSeconds(5);
        EXPECT_EQ(SamePose(first, Poses(g.engine(), kPlayOrnaments, std::size(kPlayOrnaments))),
                  reduced);
    }
}

TEST(ReducedMotion, BannersStandAtTheirPlacesForTheirTimes) {
    HeadlessConfig cfg;
    cfg.frameTime = 0.01f;
    cfg.reducedMotion = true;
    HeadlessApp app(cfg);
    Engine& e = app.engine();
    RegisterEffectsTemplates(e);
    std::shared_ptr<GameObject> banner = e.createDetached("Banner");
    GameObject* texts = e.createObject("Texts");
    auto& text = texts->addComponent<TextProc>();
    text.NewRecordObj = banner.get();
    text.GemaOverObj = banner.get();
    text.NewRecordObjStartPosition = {0, 3, -8};
    text.NewRecordObjEndPosition = {0, 0, -8};
    text.NewRecordObjSpeed = {10, -10};
    text.GemaOverObjStartPosition = {0, 4, -8};
    text.GemaOverObjEndPosition = {0, 1, -8};
    text.GemaOverObjSpeed = {0, -10};
    auto& final = texts->addComponent<FinalProc>();
    app.step();
    text.CreateNewRecord("");
    text.CreateGameOver("");
    final.CreateGameOver("");
    GameObject* record = text.newRecordBanner();
    GameObject* over = text.gameOverBanner();
    GameObject* dropped = final.gameOverText();
    ASSERT_TRUE(record && over && dropped);
    // From their first frame on, each stands where its slide would have ended.
    for (int frame = 0; frame < 549; ++frame) {
        app.step();
        ASSERT_NE(text.newRecordBanner(), nullptr) << frame;
        ASSERT_EQ(record->position(), text.NewRecordObjEndPosition) << frame;
        ASSERT_EQ(over->position(), text.GemaOverObjEndPosition) << frame;
        ASSERT_EQ(dropped->position().y, 0) << frame;
    }
    app.step(3);
    EXPECT_EQ(text.newRecordBanner(), nullptr);  // gone at the same age as a sliding one
}

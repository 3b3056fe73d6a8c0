// Start-up: the language, the one switch to the menu, and the start-up object that stays.
#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"

using gametest::Game;
using gametest::GameOptions;

TEST(Start, LanguageFoldsBothChineseVariants) {
    struct Case {
        const char* system;
        const char* stored;
    } cases[] = {{"ChineseSimplified", "Chinese"},
                 {"ChineseTraditional", "Chinese"},
                 {"Chinese", "Chinese"},
                 {"French", "French"},
                 {"Unknown", "Unknown"}};
    for (auto& c : cases) {
        GameOptions o;
        o.language = c.system;
        Game g(o);
        EXPECT_EQ(g.shared().StartScript.Langauge, c.stored) << c.system;
    }
}

TEST(Start, SwitchesToTheMenuOnceAfterThreeQuarters) {
    Game g;
    float dt = g.app().frameTime();
    EXPECT_TRUE(g.runUntilScene("Menu"));
    EXPECT_NEAR(g.engine().time(), 0.75f, 1.5f * dt);
    EXPECT_TRUE(g.app().logged("Start  2026"));
    EXPECT_EQ(g.shared().StartScript.SystemNowYear, 2026);
    // The start-up object survives and keeps serving; the menu is never asked for again.
    g.app().stepSeconds(5);
    ASSERT_NE(g.start(), nullptr);
    EXPECT_EQ(g.engine().find("StartScript")->keepAcrossScenes(), true);
    int menus = 0;
    g.engine().registerScene("Menu", [&](eng::Engine&) { ++menus; });
    g.app().stepSeconds(5);
    EXPECT_EQ(menus, 0);
}

TEST(Start, LongFirstFrameSwitchesInThatFrame) {
    Game g;
    g.app().stepWith(0.8f);
    EXPECT_EQ(g.engine().sceneName(), "Menu");
}

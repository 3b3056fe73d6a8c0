// Records and the sound setting in the real preferences file survive a restart of the program.
#include <gtest/gtest.h>

#include "platform/system/FilePrefs.h"
#include "play/ClockText.h"
#include "tests/support/GameFixture.h"

using gametest::Game;
using gametest::GameOptions;

TEST(Restart, RecordsSurviveInTheFile) {
    gametest::TempDir dir;
    GameOptions o;
    o.prefsFile = dir.file("prefs.txt");
    {
        Game first(o);
        ASSERT_TRUE(first.playWholeGame(0));
    }
    float best = 0;
    {
        Game second(o);  // a new program: class-wide state starts afresh, the file stays
        EXPECT_EQ(second.prefs().getInt("RecordAllCount"), 1);
        ASSERT_TRUE(second.playWholeGame(0));
        best = second.play()->currentRunTime();
    }
    eng::FilePrefs file(o.prefsFile);
    EXPECT_EQ(file.getInt("RecordAllCount"), 2);
    EXPECT_EQ(file.getInt("RecordCount0_0"), 2);
    EXPECT_FLOAT_EQ(file.getFloat("RecordTime0_0"), best);
    Game third(o);
    ASSERT_TRUE(third.startGame(0));
    third.app().step();
    EXPECT_EQ(third.label("MenuPanel/Canvas/TextBest"), FormatClock(best));
}

TEST(Restart, ClosingTheWindowStoresAChangedSoundSetting) {
    gametest::TempDir dir;
    GameOptions o;
    o.prefsFile = dir.file("prefs.txt");
    {
        Game g(o);
        ASSERT_TRUE(g.startGame(0));
        g.app().step(2);
        ASSERT_TRUE(g.pressUi("MenuPanel/Canvas/PbSoundOn"));
        EXPECT_FALSE(g.shared().MenuScript.SelSoundFlag);
        g.engine().runQuitSteps();  // what the window's close does
    }
    Game g(o);
    ASSERT_TRUE(g.startGame(0));
    g.app().step(2);
    EXPECT_FALSE(g.shared().MenuScript.SelSoundFlag);
    EXPECT_TRUE(g.engine().find("MenuPanel/Canvas/PbSoundOff")->activeSelf());
    ASSERT_TRUE(g.playUntil([&] { return g.player().pairsRemoved() >= 2; }, 60 * 30));
    EXPECT_TRUE(g.app().audio().played.empty());
    EXPECT_FALSE(g.prefs().hasKey("RecordAllCount"));
}

TEST(Restart, EscapeInTheMenuQuits) {
    Game g;
    ASSERT_TRUE(g.runUntilScene("Menu"));
    g.app().step();
    g.app().key(eng::Key::Escape);
    g.app().step();
    EXPECT_TRUE(g.engine().quitRequested());
    EXPECT_TRUE(g.app().quit());
}

// The program draws a frame only once the scene's behaviours have set it up: a new game's final
// panel (and its second sound button) never reach the screen before the game has ended.
TEST(Restart, NoDrawnFrameShowsTheFinalPanelBeforeTheGameEnds) {
    Game g;
    ASSERT_TRUE(g.runUntilScene("Menu"));
    g.app().step(2);
    g.app().runUntil([&] { return g.menu()->keyBusyTime() <= 0; }, 600);
    ASSERT_TRUE(g.pressUi("MenuGroup/Canvas/PbEasy"));
    ASSERT_EQ(g.engine().sceneName(), "MainGame");
    eng::GameObject* panel = g.engine().find("FinalPanel/FinalPass");
    ASSERT_NE(panel, nullptr);
    // Just built, the scene still stands as its builder left it.
    EXPECT_FALSE(g.engine().sceneStarted());
    EXPECT_TRUE(panel->activeInHierarchy());
    int drawn = 0;
    for (int frame = 0; frame < 600 && !g.player().boardReady(); ++frame) {
        g.app().step();
        if (!g.engine().sceneStarted()) continue;
        ++drawn;
        EXPECT_FALSE(panel->activeInHierarchy()) << "frame " << frame;
        int soundButtons = 0;
        for (const char* b : {"MenuPanel/Canvas/PbSoundOn", "MenuPanel/Canvas/PbSoundOff"})
            soundButtons += g.engine().find(b)->activeInHierarchy();
        EXPECT_EQ(soundButtons, 1) << "frame " << frame;
    }
    EXPECT_GT(drawn, 100);
}

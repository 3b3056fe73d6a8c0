// The statistics through the game: a started game is counted once its first board is in play, a
// finished game's statistics go into the one write of its records, and the menu's panel shows
// them, a mode at a time, and clears them after asking, in one write whose generation before it
// keeps what was cleared.
#include <gtest/gtest.h>

#include "menu/StatsScript.h"
#include "platform/system/FilePrefs.h"
#include "play/ClockText.h"
#include "play/Statistics.h"
#include "tests/menu/PanelSizes.h"
#include "tests/support/GameFixture.h"

using gametest::Game;
using gametest::GameOptions;

namespace {

constexpr const char* kFigures = "StatsPanel/Canvas/Figures/";

bool Shown(Game& g, const std::string& path) {
    eng::GameObject* o = g.engine().find(path);
    return o && o->activeInHierarchy();
}

std::string Figure(Game& g, const std::string& name) {
    return g.label(std::string(kFigures) + name);
}

bool BackToMenu(Game& g) {
    if (!g.pressUi("FinalPanel/FinalPass/Canvas/PbHome") || !g.runUntilScene("Menu", 3))
        return false;
    g.app().step(2);
    g.app().stepSeconds(2);  // the menu's lock
    return true;
}

}  // namespace

TEST(Stats, AFinishedGameIsOneWriteWithItsStatistics) {
    gametest::TempDir dir;
    GameOptions o;
    o.prefsFile = dir.file("prefs.txt");
    Game g(o);
    ASSERT_TRUE(g.startGame(0));
    ASSERT_TRUE(g.app().runUntil([&] { return g.play()->startRunFlag(); }, 60 * 20));
    g.app().step();
    auto& store = dynamic_cast<eng::FilePrefs&>(g.prefs());
    store.waitWritten(std::chrono::seconds(10));
    EXPECT_EQ(stats::Read(eng::FilePrefs(o.prefsFile), 0).started, 1);
    ASSERT_TRUE(g.playToFinalPanel());
    const float run = g.play()->currentRunTime();
    store.waitWritten(std::chrono::seconds(10));
    // The generation before the game's write: the start, and nothing of the end.
    eng::FilePrefs before(o.prefsFile + ".bak"), now(o.prefsFile);
    EXPECT_EQ(stats::Read(before, 0).started, 1);
    EXPECT_EQ(stats::Read(before, 0).finished, 0);
    EXPECT_FALSE(before.hasKey("RecordAllCount"));
    // The write: the records and the statistics together.
    EXPECT_EQ(now.getInt("RecordAllCount"), 1);
    const stats::ModeStatistics s = stats::Read(now, 0);
    EXPECT_EQ(s.finished, 1);
    EXPECT_FLOAT_EQ(s.best, run);
    ASSERT_EQ(s.latest.size(), 1u);
    EXPECT_FLOAT_EQ(s.latest[0].time, run);
    EXPECT_EQ(s.latest[0].date, 20261223);  // the headless device's day
}

TEST(Stats, AGameLeftDuringTheTourIsNotStarted) {
    Game g;
    ASSERT_TRUE(g.startGame(1));
    g.app().stepSeconds(2);
    ASSERT_FALSE(g.play()->startRunFlag());
    ASSERT_TRUE(g.pressUi("MenuPanel/Canvas/PbHome"));
    ASSERT_TRUE(g.runUntilScene("Menu", 3));
    EXPECT_EQ(stats::Read(g.prefs(), 1).started, 0);
    g.app().stepSeconds(2);
    ASSERT_TRUE(g.startGame(1));
    ASSERT_TRUE(g.app().runUntil([&] { return g.play()->startRunFlag(); }, 60 * 20));
    g.app().step();
    ASSERT_TRUE(g.pressUi("MenuPanel/Canvas/PbHome"));
    ASSERT_TRUE(g.runUntilScene("Menu", 3));
    EXPECT_EQ(stats::Read(g.prefs(), 1).started, 1);
    EXPECT_EQ(stats::Read(g.prefs(), 1).finished, 0);
}

TEST(Stats, ThePanelShowsEachModeAndClearsAfterAsking) {
    gametest::TempDir dir;
    GameOptions o;
    o.prefsFile = dir.file("prefs.txt");
    Game g(o);
    float times[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int mode = i == 2 ? 1 : 0;
        ASSERT_TRUE(g.playWholeGame(mode)) << i;
        times[i] = g.play()->currentRunTime();
        ASSERT_TRUE(BackToMenu(g));
    }
    // Opened on the mode played last; a tab shows the other.
    ASSERT_TRUE(g.pressUi("MenuGroup/Canvas/PbStats"));
    ASSERT_TRUE(Shown(g, "StatsPanel"));
    EXPECT_FALSE(Shown(g, "MenuGroup/Canvas/PbEasy"));
    EXPECT_EQ(g.engine().findBehaviour<StatsScript>()->shownMode(), 1);
    EXPECT_EQ(Figure(g, "Finished/Value"), "1");
    EXPECT_EQ(Figure(g, "Best/Value"), FormatClock(times[2]));
    auto tint = [&](const char* tab) {
        return g.engine().find(std::string(kFigures) + tab)->getComponent<eng::UiImage>()->color;
    };
    EXPECT_EQ(tint("PbHardTab"), (eng::Color{1, 1, 1, 1}));  // the tab shown is lit
    EXPECT_NE(tint("PbEasyTab"), tint("PbHardTab"));
    ASSERT_TRUE(g.pressUi(std::string(kFigures) + "PbEasyTab"));
    EXPECT_EQ(tint("PbEasyTab"), (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(Figure(g, "Started/Value"), "2");
    EXPECT_EQ(Figure(g, "Finished/Value"), "2");
    EXPECT_EQ(Figure(g, "Best/Value"), FormatClock(std::min(times[0], times[1])));
    EXPECT_EQ(Figure(g, "Median/Value"), FormatClock((times[0] + times[1]) / 2));
    EXPECT_EQ(Figure(g, "Game0/Time"), FormatClock(times[1]));  // the latest first
    EXPECT_EQ(Figure(g, "Game1/Time"), FormatClock(times[0]));
    EXPECT_EQ(Figure(g, "Game0/Date"), "2026-12-23");
    EXPECT_EQ(Figure(g, "Game2/Date"), "");

    // Reset asks; Keep and the Escape key leave everything as it was.
    for (bool byKey : {false, true}) {
        ASSERT_TRUE(g.pressUi(std::string(kFigures) + "PbReset"));
        EXPECT_TRUE(Shown(g, "StatsPanel/Canvas/Question"));
        EXPECT_FALSE(Shown(g, "StatsPanel/Canvas/Figures"));
        if (byKey) {
            g.app().key(eng::Key::Escape);
            g.app().step();
        } else {
            ASSERT_TRUE(g.pressUi("StatsPanel/Canvas/Question/PbKeep"));
        }
        EXPECT_TRUE(Shown(g, "StatsPanel/Canvas/Figures"));
        EXPECT_FALSE(g.app().quit());
        EXPECT_EQ(Figure(g, "Finished/Value"), "2");
    }
    // (The games' writes are out first: changes waiting together are written together.)
    auto& store = dynamic_cast<eng::FilePrefs&>(g.prefs());
    ASSERT_TRUE(store.waitWritten(std::chrono::seconds(10)));
    ASSERT_TRUE(g.pressUi(std::string(kFigures) + "PbReset"));
    ASSERT_TRUE(g.pressUi("StatsPanel/Canvas/Question/PbClear"));
    EXPECT_EQ(Figure(g, "Started/Value"), "0");
    EXPECT_EQ(Figure(g, "Best/Value"), "--:--");
    EXPECT_EQ(Figure(g, "Game0/Date"), "No finished game yet");
    EXPECT_EQ(Figure(g, "Game0/Time"), "");
    ASSERT_TRUE(store.waitWritten(std::chrono::seconds(10)));
    // One write: the generation before it still holds what was cleared; the records stay.
    eng::FilePrefs now(o.prefsFile), before(o.prefsFile + ".bak");
    for (int mode : {0, 1}) {
        EXPECT_EQ(stats::Read(now, mode).finished, 0) << mode;
        EXPECT_EQ(stats::Read(before, mode).finished, mode ? 1 : 2) << mode;
    }
    EXPECT_EQ(now.getInt("RecordAllCount"), 3);
    // Back to the menu, by the key.
    g.app().key(eng::Key::Escape);
    g.app().step();
    EXPECT_FALSE(Shown(g, "StatsPanel"));
    EXPECT_TRUE(Shown(g, "MenuGroup/Canvas/PbEasy"));
    EXPECT_FALSE(g.app().quit());
}

TEST(Stats, ControlsAreBigEnoughToTapAndTextToReadOnEveryShape) {
    for (paneltest::Shape s : paneltest::kShapes) {
        GameOptions o;
        o.width = s.w;
        o.height = s.h;
        o.stored = [](eng::PrefsStore& p) {
            for (int i = 0; i < 12; ++i)
                p.update(stats::StartedGame(0));
        };
        Game g(o);
        ASSERT_TRUE(g.runUntilScene("Menu"));
        g.app().step(2);
        ASSERT_TRUE(g.pressUi("MenuGroup/Canvas/PbStats"));
        eng::Engine& e = g.engine();
        // Two tabs, Reset and Back; then the question's two buttons.
        EXPECT_EQ(
            paneltest::ExpectTappableAndReadable(e, *e.find("StatsPanel"), paneltest::Name(s)), 4);
        ASSERT_TRUE(g.pressUi(std::string(kFigures) + "PbReset"));
        EXPECT_EQ(
            paneltest::ExpectTappableAndReadable(e, *e.find("StatsPanel"), paneltest::Name(s)), 2);
    }
}

TEST(Stats, ReachedAndUsedWithTheKeys) {
    Game g;
    ASSERT_TRUE(g.runUntilScene("Menu"));
    g.app().step(2);
    eng::UiControls& ui = g.engine().ui();
    auto focused = [&] { return ui.focused() ? ui.focused()->name() : std::string("-"); };
    auto key = [&](eng::Key k) {
        g.app().key(k);
        g.app().step();
    };
    key(eng::Key::Down);
    for (int i = 0; i < 3 && focused() != "PbHelp"; ++i)
        key(eng::Key::Down);
    key(eng::Key::Left);
    ASSERT_EQ(focused(), "PbStats");
    key(eng::Key::Enter);
    ASSERT_TRUE(Shown(g, "StatsPanel"));
    for (int i = 0; i < 4 && focused() != "PbReset"; ++i)
        key(eng::Key::Down);
    ASSERT_EQ(focused(), "PbReset");
    key(eng::Key::Enter);
    EXPECT_TRUE(Shown(g, "StatsPanel/Canvas/Question"));
    // Escape answers the question with Keep, then leaves the panel; the menu does not quit.
    key(eng::Key::Escape);
    EXPECT_TRUE(Shown(g, "StatsPanel/Canvas/Figures"));
    key(eng::Key::Escape);
    EXPECT_FALSE(Shown(g, "StatsPanel"));
    EXPECT_TRUE(Shown(g, "MenuGroup/Canvas/PbEasy"));
    EXPECT_FALSE(g.app().quit());
}

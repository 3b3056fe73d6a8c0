// The main menu: mode choice with its locks, the help picture and quitting.
#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"

using gametest::Game;
using gametest::GameOptions;

namespace {

// A game at the menu, its first frames run, the start-up lock over.
std::unique_ptr<Game> AtMenu(const std::string& language = "English") {
    GameOptions o;
    o.language = language;
    auto g = std::make_unique<Game>(o);
    // A fatal assertion returns without a value, so it can't stand in a function that returns a
    // pointer; a failure here is reported and the test runs on.
    EXPECT_TRUE(g->runUntilScene("Menu"));
    g->app().step(2);
    return g;
}

// Finds the picture while it is inactive too, which the checks of the closed state depend on.
eng::GameObject* Help(Game& g) {
    return g.engine().find("MenuGroup/Canvas/HelpImage");
}

}  // namespace

TEST(Menu, HelpPictureFollowsTheLanguage) {
    // The three Chinese names share one picture and one log line. Other languages get the English
    // picture, but the log keeps their own name: Japanese gives help_en with "Lang = Japanese".
    struct Case {
        const char* system;
        const char* sprite;
        const char* log;
    } cases[] = {{"ChineseSimplified", "Menu/help_zh", "Lang = Chinese"},
                 {"ChineseTraditional", "Menu/help_zh", "Lang = Chinese"},
                 {"Chinese", "Menu/help_zh", "Lang = Chinese"},
                 {"English", "Menu/help_en", "Lang = English"},
                 {"Japanese", "Menu/help_en", "Lang = Japanese"},
                 {"Unknown", "Menu/help_en", "Lang = Unknown"}};
    for (auto& c : cases) {
        auto g = AtMenu(c.system);
        EXPECT_TRUE(g->app().logged(c.log)) << c.system;
        eng::GameObject* help = Help(*g);
        ASSERT_NE(help, nullptr);
        EXPECT_FALSE(help->activeSelf());
        const eng::Sprite* s = help->getComponent<eng::UiImage>()->sprite;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->path, c.sprite) << c.system;
    }
}

TEST(Menu, HelpOpensOnceAndClosesOnTheFirstTapAfterItsLock) {
    auto g = AtMenu();
    ASSERT_TRUE(g->pressUi("MenuGroup/Canvas/PbHelp"));
    EXPECT_TRUE(Help(*g)->activeSelf());
    // Page 4 is the open help picture, page 0 the plain menu.
    EXPECT_EQ(g->menu()->mainPage(), 4);
    // Taps within 0.75 s leave it open, also a tap on the mode buttons beneath.
    g->app().stepSeconds(0.3f);
    // A true result tells only that the press was made, not that the menu acted on it: the scene
    // stays the same below.
    ASSERT_TRUE(g->pressUi("MenuGroup/Canvas/PbEasy"));
    EXPECT_TRUE(Help(*g)->activeSelf());
    EXPECT_EQ(g->engine().sceneName(), "Menu");
    // 0.3 s + 0.5 s passes the 0.75 s lock, so the next tap counts.
    g->app().stepSeconds(0.5f);
    g->app().tap({10, 10});
    g->app().step();
    EXPECT_FALSE(Help(*g)->activeSelf());
    EXPECT_EQ(g->menu()->mainPage(), 0);
    // Closing locks the buttons for 0.75 s.
    g->engine().sendMessage("MenuScript", "OnButtonPlay", 0);
    // A scene switch takes effect at the end of a frame, so without this step the check below
    // would pass even if a game had been started.
    g->app().step();
    EXPECT_EQ(g->engine().sceneName(), "Menu");
    // A second help press while it is open is ignored.
    g->app().stepSeconds(0.8f);
    g->engine().sendMessage("MenuScript", "OnButtonHelp");
    float lock = g->menu()->keyBusyTime();
    // Waits out the lock, so that the open picture alone can be the reason the second press is
    // refused. An accepted press would set the lock anew, and it would no longer be below the
    // earlier reading.
    g->app().stepSeconds(0.8f);
    g->engine().sendMessage("MenuScript", "OnButtonHelp");
    EXPECT_LT(g->menu()->keyBusyTime(), lock);
    EXPECT_EQ(g->menu()->mainPage(), 4);
}

TEST(Menu, HelpPictureDoesNotBlockThePlayButtonsOnlyTheLockDoes) {
    for (const char* button : {"MenuGroup/Canvas/PbEasy", "MenuGroup/Canvas/PbHard"}) {
        auto g = AtMenu();
        ASSERT_TRUE(g->pressUi("MenuGroup/Canvas/PbHelp"));
        g->app().stepSeconds(0.8f);  // the lock of opening is over; the picture is still open
        ASSERT_TRUE(Help(*g)->activeSelf());
        ASSERT_TRUE(g->pressUi(button));  // the tap's frame ends with the switch
        EXPECT_EQ(g->engine().sceneName(), "MainGame") << button;
        // The last letter tells the buttons apart: PbEasy ends in y and gives 0, PbHard gives 1.
        EXPECT_EQ(g->shared().MenuScript.SelLevel, std::string(button).back() == 'y' ? 0 : 1);
    }
}

TEST(Menu, PlayStartsOneGameInTheChosenMode) {
    // For an index that is neither 0 nor 1, the expected mode equals the one set before: 7 after 1
    // stays 1, -1 after 0 stays 0.
    struct Case {
        int before, idx, mode;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 7, 1}, {0, -1, 0}};
    for (auto& c : cases) {
        auto g = AtMenu();
        g->shared().MenuScript.SelLevel = c.before;
        g->engine().sendMessage("MenuScript", "OnButtonPlay", c.idx);
        // Asks for the other mode, so a second press that got through would show: after index 0 it
        // sends 1, and SelLevel must still be 0.
        g->engine().sendMessage("MenuScript", "OnButtonPlay", 1 - c.mode);  // a double tap
        EXPECT_EQ(g->shared().MenuScript.SelLevel, c.mode) << c.idx;
        // The start-up object may have taken the flag already, so either state is accepted.
        EXPECT_TRUE(g->shared().StartScript.InterstitialShowFlag ||
                    g->start()->stepCount() == 2000);
        g->app().step();
        EXPECT_EQ(g->engine().sceneName(), "MainGame");
    }
}

TEST(Menu, BackKeyQuitsAtAnyTime) {
    for (bool helpOpen : {false, true}) {
        auto g = AtMenu();
        g->engine().sendMessage("MenuScript", "OnButtonSound", true);  // not a menu operation
        // Escape follows at once, within the lock that opening sets, so quitting must not wait for
        // it.
        if (helpOpen) g->engine().sendMessage("MenuScript", "OnButtonHelp");
        g->app().key(eng::Key::Escape);
        g->app().step();
        EXPECT_TRUE(g->app().quit()) << helpOpen;
    }
}

TEST(Menu, KeysAndPadReachEveryButtonAndCloseTheHelp) {
    auto g = AtMenu();
    eng::UiControls& ui = g->engine().ui();
    // Gives "-" when nothing has the focus, so a failed comparison prints a name instead of
    // following a null pointer.
    auto focusedName = [&] { return ui.focused() ? ui.focused()->name() : std::string("-"); };
    auto press = [&](auto input) {
        input(g->app());
        g->app().step();
    };
    press([](eng::HeadlessApp& a) { a.key(eng::Key::Down); });
    EXPECT_EQ(focusedName(), "PbEasy");  // the first key shows the focus where it is
    press([](eng::HeadlessApp& a) { a.pad(eng::PadButton::Down); });
    // Two moves down, one by pad and one by stick, go from PbEasy past PbHard to PbHelp.
    press([](eng::HeadlessApp& a) { a.stick({0, 0.9f}); });
    EXPECT_EQ(focusedName(), "PbHelp");
    press([](eng::HeadlessApp& a) { a.key(eng::Key::Enter); });
    EXPECT_EQ(g->menu()->mainPage(), 4);
    // Within its lock the keys leave the picture open, then Enter (or A, or B) closes it.
    press([](eng::HeadlessApp& a) { a.pad(eng::PadButton::B); });
    EXPECT_EQ(g->menu()->mainPage(), 4);
    g->app().stepSeconds(0.8f);
    press([](eng::HeadlessApp& a) { a.pad(eng::PadButton::B); });
    EXPECT_EQ(g->menu()->mainPage(), 0);
    EXPECT_FALSE(Help(*g)->activeSelf());
    // The stick has been held down since the second move; it is centred so that Up is the only
    // direction given.
    press([](eng::HeadlessApp& a) { a.stick({0, 0}); });
    press([](eng::HeadlessApp& a) { a.key(eng::Key::Up); });
    EXPECT_EQ(focusedName(), "PbHard");
    // Closing the picture locked the buttons again, so A must wait until 0.75 s have passed.
    g->app().stepSeconds(0.8f);
    press([](eng::HeadlessApp& a) { a.pad(eng::PadButton::A); });
    EXPECT_EQ(g->engine().sceneName(), "MainGame");
    EXPECT_EQ(g->shared().MenuScript.SelLevel, 1);
}

TEST(Menu, HelpClosesAsTheFingerLifts) {
    auto g = AtMenu();
    ASSERT_TRUE(g->pressUi("MenuGroup/Canvas/PbHelp"));
    g->app().stepSeconds(0.8f);
    eng::Input& in = g->engine().input();
    // Press and release are queued apart, unlike a tap. The lock is already over, so ten frames
    // with the picture open show that the press alone does not close it.
    in.queuePointerDown({10, 10});
    g->app().step(10);
    EXPECT_TRUE(Help(*g)->activeSelf());
    in.queuePointerUp({10, 10});
    g->app().step();
    EXPECT_FALSE(Help(*g)->activeSelf());
}

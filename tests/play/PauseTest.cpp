// Pause: the clock counts play only, the cover hides the board and takes every press, the screen
// may sleep meanwhile, and each way in and out (the buttons, P, the pad's Start, Escape and B, a
// lost focus) works.
#include <gtest/gtest.h>

#include "board/MakeCube.h"
#include "tests/support/GameFixture.h"

using gametest::Game;

namespace {

constexpr const char* kCover = "PauseCover";
constexpr const char* kClock = "MenuPanel/Canvas/TextTime";

bool CoverShown(Game& g) {
    eng::GameObject* c = g.engine().find(kCover);
    return c && c->activeInHierarchy();
}

// A game of the easy mode with its first board in play.
std::unique_ptr<Game> InPlay(uint64_t seed = 5) {
    gametest::GameOptions o;
    o.seed = seed;
    auto g = std::make_unique<Game>(o);
    EXPECT_TRUE(g->startGame(0));
    EXPECT_TRUE(g->app().runUntil([&] { return g->player().boardReady(); }, 60 * 30));
    return g;
}

// Plays a whole easy game; once the clock has passed `pauseAt` seconds, P pauses it for
// `pausedFrames` frames and P again resumes it. The pause is asked for in a frame in which the
// autoplayer taps nothing, and the player sits out the frames the game does not run (the paused
// ones and the one that resumes), so the game it plays is the one it plays without a pause.
struct GameRun {
    float finalTime = -1;
    std::string finalText;
    int frames = 0;
};
GameRun PlayWithPause(float pauseAt, int pausedFrames) {
    gametest::GameOptions o;
    o.seed = 11;
    Game g(o);
    GameRun run;
    EXPECT_TRUE(g.startGame(0));
    bool paused = pausedFrames == 0;
    for (int i = 0; i < 60 * 60 * 10 && !(g.play() && g.play()->gameOverType() == 2900); ++i) {
        const int taps = g.player().tapsSent();
        g.player().beforeFrame(g.app().frameTime());
        const bool pauseNow =
            !paused && g.player().tapsSent() == taps && g.play()->currentRunTime() > pauseAt;
        if (pauseNow) g.app().key(eng::Key::P);
        g.app().step();
        ++run.frames;
        if (!pauseNow) continue;
        paused = true;
        EXPECT_TRUE(g.play()->paused());
        EXPECT_TRUE(CoverShown(g));
        const double time = g.engine().time();
        const std::string clock = g.label(kClock);
        EXPECT_EQ(g.label("PauseCover/Canvas/PausedTime"), clock);
        g.app().step(pausedFrames);
        EXPECT_EQ(g.engine().time(), time) << "the game's time stands still";
        EXPECT_EQ(g.label(kClock), clock);
        g.app().key(eng::Key::P);
        g.app().step();
        run.frames += pausedFrames + 1;
        EXPECT_FALSE(g.play()->paused());
        EXPECT_FALSE(CoverShown(g));
    }
    EXPECT_TRUE(paused);
    EXPECT_EQ(g.play()->gameOverType(), 2900);
    run.finalTime = g.play()->currentRunTime();
    run.finalText = g.label("FinalPanel/FinalPass/Canvas/FinalText");
    return run;
}

}  // namespace

TEST(Pause, TheClockCountsPlayOnly) {
    const GameRun plain = PlayWithPause(0, 0);
    const GameRun paused = PlayWithPause(12, 60 * 60);  // a minute of frames, paused
    ASSERT_GT(plain.finalTime, 12);
    EXPECT_EQ(paused.finalTime, plain.finalTime);
    EXPECT_EQ(paused.finalText, plain.finalText);
    EXPECT_EQ(paused.frames, plain.frames + 60 * 60 + 1);
}

TEST(Pause, CoverHidesTheBoardAndTakesEveryPress) {
    auto g = InPlay();
    MakeCube* board = g->player().board();
    auto pairs = g->player().removablePairs();
    ASSERT_FALSE(pairs.empty());
    EXPECT_TRUE(g->device().awake);
    ASSERT_TRUE(g->pressUi("MenuPanel/Canvas/PbPause"));
    EXPECT_TRUE(g->play()->paused());
    ASSERT_TRUE(CoverShown(*g));
    EXPECT_FALSE(g->device().awake) << "a paused game lets the screen sleep";
    // The backdrop covers the whole screen, drawn over the top panel and the board.
    eng::Rect r =
        eng::ResolveUiRect(*g->engine().find("PauseCover/Canvas/Backdrop"), g->engine().screen());
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.w, g->engine().screen().width);
    EXPECT_EQ(r.h, g->engine().screen().height);
    // Taps on a tile, on the top panel's buttons and the keys of hint and reshuffle do nothing.
    const int hints = g->shared().MenuScript.HintCount;
    ASSERT_TRUE(g->player().tapTile(pairs[0].a));
    g->app().step();
    EXPECT_EQ(board->SeledCount, 0);
    for (const char* button : {"MenuPanel/Canvas/PbHint", "MenuPanel/Canvas/PbHome"}) {
        ASSERT_TRUE(g->pressUi(button));
        g->app().step(60);
    }
    g->app().key(eng::Key::H);
    g->app().key(eng::Key::R);
    g->app().step(60);
    EXPECT_EQ(g->shared().MenuScript.HintCount, hints);
    EXPECT_EQ(g->shared().MenuScript.ReshuffleCount, 0);
    EXPECT_EQ(g->engine().sceneName(), "MainGame");
    EXPECT_TRUE(g->play()->paused());
    // The cover's button resumes; then taps play again.
    ASSERT_TRUE(g->pressUi("PauseCover/Canvas/PbResume"));
    EXPECT_FALSE(g->play()->paused());
    EXPECT_FALSE(CoverShown(*g));
    g->app().step();
    EXPECT_TRUE(g->device().awake);
    ASSERT_TRUE(g->player().tapTile(pairs[0].a));
    g->app().step();
    EXPECT_EQ(board->SeledCount, 1);
}

TEST(Pause, EveryWayInAndOut) {
    using Press = void (*)(Game&);
    struct Case {
        const char* what;
        Press in, out;
    } cases[] = {
        {"P", [](Game& g) { g.app().key(eng::Key::P); }, [](Game& g) { g.app().key(eng::Key::P); }},
        {"pad Start", [](Game& g) { g.app().pad(eng::PadButton::Start); },
         [](Game& g) { g.app().pad(eng::PadButton::Start); }},
        {"Escape", [](Game& g) { g.app().key(eng::Key::Escape); },
         [](Game& g) { g.app().key(eng::Key::Escape); }},
        {"pad B, then A on the focused Resume", [](Game& g) { g.app().pad(eng::PadButton::B); },
         [](Game& g) { g.app().pad(eng::PadButton::A); }},
        {"focus lost, then Enter", [](Game& g) { g.engine().input().queueFocusLost(); },
         [](Game& g) { g.app().key(eng::Key::Enter); }},
    };
    for (const Case& c : cases) {
        auto g = InPlay();
        c.in(*g);
        g->app().step();
        EXPECT_TRUE(g->play()->paused()) << c.what;
        EXPECT_TRUE(CoverShown(*g)) << c.what;
        g->app().step(30);
        // Paused by a key or a button of the pad, the cover shows its focus at once.
        const eng::UiControls& ui = g->engine().ui();
        const bool byKey = std::string(c.what).rfind("focus", 0) != 0;
        EXPECT_EQ(ui.focusShown(), byKey) << c.what;
        if (byKey) {
            ASSERT_NE(ui.focused(), nullptr) << c.what;
            EXPECT_EQ(ui.focused()->name(), "PbResume") << c.what;
        }
        EXPECT_TRUE(g->play()->paused()) << c.what << ": stays paused";
        c.out(*g);
        g->app().step();
        EXPECT_FALSE(g->play()->paused()) << c.what;
        EXPECT_FALSE(CoverShown(*g)) << c.what;
        EXPECT_FALSE(g->engine().paused()) << c.what;
    }
}

TEST(Pause, PausesInTheOpeningTourButNotOnceTheGameIsOver) {
    gametest::GameOptions o;
    o.seed = 3;
    Game g(o);
    ASSERT_TRUE(g.startGame(0));
    g.app().step(30);  // the tour
    const int step = g.play()->runStep();
    g.app().key(eng::Key::P);
    g.app().step();
    ASSERT_TRUE(g.play()->paused());
    g.app().step(600);
    EXPECT_EQ(g.play()->runStep(), step);
    g.app().key(eng::Key::P);
    g.app().step();
    ASSERT_TRUE(g.playToFinalPanel());
    for (auto press : {+[](Game& x) { x.app().key(eng::Key::P); },
                       +[](Game& x) { x.engine().input().queueFocusLost(); }}) {
        press(g);
        g.app().step();
        EXPECT_FALSE(g.play()->paused());
    }
}

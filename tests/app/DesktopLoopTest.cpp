// The desktop loop's screenshots at the moments the command line names (--shot MOMENT=FILE),
// run on the headless game with stand-ins for the window and the renderer: a moment of the game
// is taken once when it comes, a frame "fN" at the N-th frame, and a name that is neither never
// comes, which the exit status says. And games played one after another (--games N).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/desktop/DesktopLoop.h"
#include "autoplay/GameSeries.h"
#include "tests/support/GameFixture.h"

namespace {

class StillWindow final : public app::LoopWindow {
  public:
    void pollEvents() override {}
    bool closeRequested() const override { return false; }
    bool iconified() const override { return false; }
    int framebufferWidth() const override { return 1080; }
    int framebufferHeight() const override { return 1920; }
    void swap() override {}
    unsigned long nativeId() const override { return 0; }
    double now() const override { return seconds_ += 1.0; }  // never waits

  private:
    mutable double seconds_ = 0;
};

// Remembers each screenshot's file with the engine's frame count then.
class ShotRecorder final : public app::LoopRenderer {
  public:
    explicit ShotRecorder(const eng::Engine& engine) : engine_(engine) {}
    void build(eng::Engine&) override {}
    void submit(int, int, bool) override {}
    bool screenshot(const std::string& path, int, int) override {
        shots[path].push_back(engine_.frameCount());
        return true;
    }
    int drawCalls() const override { return 0; }
    std::map<std::string, std::vector<int>> shots;

  private:
    const eng::Engine& engine_;
};

struct LoopRun {
    int status;
    std::map<std::string, std::vector<int>> shots;
};

LoopRun RunLoop(std::map<std::string, std::string> shots, int frames, bool fast) {
    gametest::Game game;
    StillWindow window;
    ShotRecorder renderer(game.engine());
    app::Options options;
    options.fixedDt = 1.0f / 60.0f;
    options.fast = fast;
    options.frames = frames;
    options.shots = std::move(shots);
    testing::internal::CaptureStdout();
    const int status = app::DesktopLoop(game.engine(), window, renderer, options).run();
    testing::internal::GetCapturedStdout();
    return {status, renderer.shots};
}

TEST(DesktopLoop, ShotsAtFramesAndMomentsEachOnce) {
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "unpaced" : "paced");
        testing::internal::CaptureStderr();
        const LoopRun r = RunLoop({{"f3", "f3.png"},
                                   {"f240", "f240.png"},
                                   {"menu", "menu.png"},
                                   {"f03", "never.png"},
                                   {"f0", "never0.png"},
                                   {"dawn", "dawn.png"}},
                                  300, fast);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.shots.at("f3.png"), std::vector<int>{3});
        EXPECT_EQ(r.shots.at("f240.png"), std::vector<int>{240});
        ASSERT_EQ(r.shots.count("menu.png"), 1u);
        EXPECT_EQ(r.shots.at("menu.png").size(), 1u);
        EXPECT_GT(r.shots.at("menu.png")[0], 90);  // 1.5 s into the menu
        EXPECT_EQ(r.shots.size(), 3u);
        EXPECT_EQ(err,
                  "twinpath: moment dawn never came\n"
                  "twinpath: moment f0 never came\n"
                  "twinpath: moment f03 never came\n");
    }
}

// Hears each game the driver has finished, and which scenes the loop went through.
class GamesHeard final : public app::LoopObserver {
  public:
    explicit GamesHeard(const eng::Engine& engine) : engine_(engine) {}
    void windowOpened(unsigned long) override {}
    void beforeFrame() override {
        if (scenes.empty() || scenes.back() != engine_.sceneName())
            scenes.push_back(engine_.sceneName());
    }
    void shotWritten(const std::string&) override {}
    void gameFinished(int games) override {
        finished.push_back(games);
        onFinalPanel.push_back(autoplay::GameSeries::FinalPanelShown(engine_));
    }
    std::vector<int> finished;
    std::vector<bool> onFinalPanel;
    std::vector<std::string> scenes;

  private:
    const eng::Engine& engine_;
};

// --play easy --games 2: the first game to its final panel, Home, the menu, the second game from
// the menu's button; the loop ends on the second game's final panel, each game heard once, and
// --screenshot takes that panel.
TEST(DesktopLoop, GamesOneAfterAnotherThroughTheMenuThenTheEnd) {
    gametest::Game game;
    StillWindow window;
    ShotRecorder renderer(game.engine());
    GamesHeard heard(game.engine());
    app::Options options;
    options.fixedDt = 1.0f / 60.0f;
    options.fast = true;
    options.mode = 0;
    options.games = 2;
    options.screenshot = "last.png";
    options.frames = 60 * 60 * 20;  // a run that never ends fails here, not by a timeout
    testing::internal::CaptureStdout();
    const int status = app::DesktopLoop(game.engine(), window, renderer, options, &heard).run();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(heard.finished, (std::vector<int>{1, 2}));
    EXPECT_EQ(heard.onFinalPanel, (std::vector<bool>{true, true}));
    EXPECT_EQ(heard.scenes,
              (std::vector<std::string>{"Start", "Menu", "MainGame", "Menu", "MainGame"}));
    EXPECT_LT(game.engine().frameCount(), options.frames);
    EXPECT_TRUE(autoplay::GameSeries::FinalPanelShown(game.engine()));
    EXPECT_EQ(renderer.shots["last.png"], std::vector<int>{game.engine().frameCount()});
}

TEST(DesktopLoop, EveryShotTakenIsASuccess) {
    const LoopRun r = RunLoop({{"f2", "a.png"}, {"f5", "b.png"}}, 10, true);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.shots.size(), 2u);
}

}  // namespace

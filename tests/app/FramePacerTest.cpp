// The page's loop as the browser runs it (app/web), on the headless game with a clock of its
// own: on a still screen it waits between runs and runs the frames each wait stood for, so the
// game comes out where a loop running every display frame has it, its ornaments turn as often
// on screen, something that starts by itself shows at most a wait late, and a tap is answered on
// the display's next frame, as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/common/FramePacer.h"
#include "state/Settings.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestRegions.h"

namespace {

using app::FramePacer;

constexpr double kDisplayFrame = 1.0 / 60;

// The game run by a page's loop: `paced` as the page runs it, or else once every display
// frame. A draw list stands for the canvas.
class PageRun {
  public:
    PageRun(bool paced, bool reducedMotion) : paced_(paced), game_(Options(reducedMotion)) {
        // The loop paces the game from the menu on (the page runs every frame until then).
        EXPECT_TRUE(game_.runUntilScene("Menu"));
        start_ = game_.engine().time();
    }

    struct Run {
        double at;   // the clock when it ran
        int frames;  // the game's frames it ran
        bool drawn;
    };

    // The loop's next run, when it comes (the display's next frame, or the end of a wait).
    void step() {
        clock_ += nextWait();
        runOnce();
    }
    // Runs the loop until its clock reaches `seconds` after the menu came.
    void runUntil(double seconds) {
        while (clock_ + nextWait() <= seconds)
            step();
    }
    // The same, and then a run at exactly `seconds` (woken then, say).
    void runTo(double seconds) {
        runUntil(seconds);
        if (clock_ >= seconds) return;
        clock_ = seconds;
        runOnce();
    }
    // A tap on a button of the menu at `seconds` (between two runs): input wakes the loop.
    void tapUiAt(const std::string& path, double seconds) {
        runUntil(seconds);
        clock_ = seconds;
        EXPECT_TRUE(game_.player().tapUi(path));
        pacer_.woken();
        tappedDuringWait_ = next_ > 0;
        next_ = 0;
        tappedAt_ = clock_;
    }

    eng::Engine& engine() { return game_.engine(); }
    double clock() const { return clock_; }
    double gameSeconds() { return engine().time() - start_; }
    double tappedAt() const { return tappedAt_; }
    const std::vector<Run>& runs() const { return runs_; }
    // The z angle of a menu object, degrees.
    float angle(const char* path) {
        eng::GameObject* o = engine().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->localEulerAngles().z : 0;
    }
    // The text of a label of the scene.
    std::string label(const char* path) {
        eng::GameObject* o = engine().find(path);
        auto* t = o ? o->getComponent<eng::UiText>() : nullptr;
        return t ? t->text : "<missing>";
    }
    // Runs and frames from `from` seconds on.
    int runsFrom(double from) const {
        int n = 0;
        for (const Run& r : runs_)
            n += r.at >= from;
        return n;
    }
    int framesFrom(double from) const {
        int n = 0;
        for (const Run& r : runs_)
            n += r.at >= from ? r.frames : 0;
        return n;
    }
    int drawnFrom(double from) const {
        int n = 0;
        for (const Run& r : runs_)
            n += r.at >= from && r.drawn;
        return n;
    }

  private:
    double nextWait() const { return next_ > 0 ? next_ : kDisplayFrame; }
    static gametest::GameOptions Options(bool reducedMotion) {
        gametest::GameOptions o;
        o.width = 780;
        o.height = 1688;
        o.reducedMotion = reducedMotion;
        return o;
    }

    void runOnce() {
        const double elapsed = clock_ - last_;
        last_ = clock_;
        const bool waited = next_ > 0 || tappedDuringWait_;
        tappedDuringWait_ = false;
        const FramePacer::Steps steps = pacer_.steps(elapsed, waited);
        for (int i = 0; i < steps.count; ++i)
            game_.app().stepWith(steps.seconds);
        list_.update(engine(), regions_);
        const gl::DrawList::Seen seen = list_.seen();
        if (seen.visible) list_.sent();
        runs_.push_back({clock_, steps.count, seen.visible});
        next_ = paced_ ? pacer_.next(clock_, {seen.visible, seen.movesOnly, seen.largestMove},
                                     false, settings::ReducedMotion(engine()))
                       : 0;
    }

    bool paced_;
    gametest::Game game_;
    gltest::TestRegions regions_;
    gl::DrawList list_;
    FramePacer pacer_;
    double start_ = 0, clock_ = 0, last_ = 0, next_ = 0, tappedAt_ = -1;
    bool tappedDuringWait_ = false;
    std::vector<Run> runs_;
};

// The menu with its motion on: the title, the style picture and the leaves tip in by themselves
// over its first seconds, then only the ring and the star turn.
TEST(FramePacer, AStillMenuWaitsAndComesOutAsEveryFrameWould) {
    PageRun everyFrame(false, false), paced(true, false);
    const double seconds = 12, still = 8;  // everything but the ornaments rests from 8 s on
    everyFrame.runTo(seconds);
    paced.runTo(seconds);

    // The game's time is the clock's, and every behaviour came out at the same place.
    EXPECT_NEAR(paced.gameSeconds(), seconds, 1e-4);
    EXPECT_NEAR(everyFrame.gameSeconds(), seconds, 1e-4);
    for (const char* path :
         {"DecorRing", "DecorStar", "TitleLogo", "DecorLeafL", "DecorLeafR", "StylePicture"})
        EXPECT_NEAR(paced.angle(path), everyFrame.angle(path), 0.05) << path;
    EXPECT_NEAR(paced.engine().find("TitleLogo")->localEulerAngles().x,
                everyFrame.engine().find("TitleLogo")->localEulerAngles().x, 0.05);

    // Once still, it runs once a wait, not once a display frame, and still runs the game's
    // frames of every display frame and draws the ornaments' steps as often.
    const double span = seconds - still;
    EXPECT_NEAR(everyFrame.runsFrom(still) / span, 60, 1);
    EXPECT_LE(paced.runsFrom(still) / span, 1 / FramePacer::kWaitSeconds + 2);
    EXPECT_NEAR(paced.framesFrom(still) / span, 60, 1);
    const double drawn = everyFrame.drawnFrom(still) / span;
    EXPECT_GT(drawn, 4) << "the ornaments turn on screen";
    EXPECT_NEAR(paced.drawnFrom(still) / span, drawn, drawn * 0.2);
}

// What starts by itself while the loop waits (the title tipping in after its random delay) is
// on screen at most a wait later than frame by frame, and from then on every frame is run.
TEST(FramePacer, WhatStartsByItselfShowsAtMostAWaitLate) {
    PageRun everyFrame(false, false), paced(true, false);
    auto tipped = [](PageRun& page) {
        return page.engine().find("TitleLogo")->localEulerAngles().x < 64.5f;
    };
    auto firstShown = [&](PageRun& page) {
        while (!tipped(page) && page.clock() < 6)
            page.step();
        return page.clock();
    };
    const double shown = firstShown(everyFrame), pacedShown = firstShown(paced);
    ASSERT_LT(shown, 6) << "the title never tipped";
    EXPECT_GE(pacedShown, shown - 1e-9);
    EXPECT_LE(pacedShown, shown + FramePacer::kWaitSeconds + kDisplayFrame);
    EXPECT_GT(paced.runs().size(), 10u);
    // The title's tilt lasts a good part of a second: run on every display frame meanwhile.
    paced.runUntil(pacedShown + 0.2);
    EXPECT_NEAR(paced.runsFrom(pacedShown + 0.01), 0.19 * 60, 2);
}

// A tap while the loop waits is run on the display's next frame (with the frames of the wait
// until then, the tap in the first), and what it does (the Hard button starts a game) comes as
// soon as frame by frame.
TEST(FramePacer, ATapIsAnsweredOnTheNextDisplayFrame) {
    PageRun everyFrame(false, false), paced(true, false);
    std::vector<double> reachedAt;
    for (PageRun* page : {&everyFrame, &paced}) {
        page->tapUiAt("MenuGroup/Canvas/PbHard", 9.01);
        const size_t before = page->runs().size();
        int frames = 0;
        while (page->engine().sceneName() != "MainGame" && frames < 30) {
            page->step();
            ++frames;
        }
        EXPECT_EQ(page->engine().sceneName(), "MainGame");
        ASSERT_GT(page->runs().size(), before);
        const PageRun::Run& first = page->runs()[before];
        EXPECT_LE(first.at - page->tappedAt(), kDisplayFrame + 1e-9);
        reachedAt.push_back(page->clock());
        // The paced loop runs the frames since its last run, the tap's first among them, each a
        // display frame.
        const PageRun::Run& last = page->runs()[before - 1];
        if (page == &paced) {
            EXPECT_EQ(
                first.frames,
                std::max(1, static_cast<int>(std::lround((first.at - last.at) / kDisplayFrame))));
        }
    }
    EXPECT_NEAR(reachedAt[0], reachedAt[1], kDisplayFrame + 1e-9) << "the game starts as soon";
}

// With the motion stilled nothing turns: the loop waits its longer waits, draws nothing, and the
// game's time is still the clock's.
TEST(FramePacer, WithMotionStilledAStillMenuWaitsLonger) {
    PageRun paced(true, true);
    paced.runUntil(10);
    EXPECT_NEAR(paced.gameSeconds(), paced.clock(), 1e-4);
    EXPECT_LE(paced.runsFrom(5) / 5.0, 1 / FramePacer::kStillWaitSeconds + 1);
    EXPECT_EQ(paced.drawnFrom(5), 0);
    EXPECT_NEAR(paced.framesFrom(5) / 5.0, 60, 1);
}

// With the motion stilled a hard board in play changes by itself only where its clock shows the
// next second: drawn once a second, run once a wait and on the one display frame after each
// change, and the clock's text and the game's time come out as frame by frame.
TEST(FramePacer, WithMotionStilledABoardShowsItsClockOnceASecond) {
    PageRun everyFrame(false, true), paced(true, true);
    const double start = 5, from = 30, to = 40;  // the tour and the deal are over by 30 s
    for (PageRun* page : {&everyFrame, &paced}) {
        page->tapUiAt("MenuGroup/Canvas/PbHard", start);
        page->runTo(to);
    }
    ASSERT_EQ(paced.engine().sceneName(), "MainGame");
    EXPECT_NEAR(paced.gameSeconds(), everyFrame.gameSeconds(), 1e-4);
    const std::string clock = paced.label("MenuPanel/Canvas/TextTime");
    EXPECT_NE(clock, "00:00");
    EXPECT_EQ(clock, everyFrame.label("MenuPanel/Canvas/TextTime"));
    const double span = to - from;
    EXPECT_NEAR(paced.drawnFrom(from) / span, 1, 0.15) << "the clock's seconds";
    EXPECT_LE(paced.runsFrom(from) / span, 1 / FramePacer::kStillWaitSeconds + 1.2);
    EXPECT_NEAR(paced.framesFrom(from) / span, 60, 1);
}

// The frames a wait stands for are display frames (as the display's rate was seen), together
// exactly as long as the wait; a run on the display's next frame is one frame, however long.
TEST(FramePacer, AWaitIsRunAsDisplayFrames) {
    struct Case {
        double displayFrame, elapsed;
        bool afterWait;
        int count;
    };
    for (const Case c : {Case{1.0 / 60, 0.05, true, 3}, Case{1.0 / 60, 0.2537, true, 15},
                         Case{1.0 / 120, 0.05, true, 6}, Case{1.0 / 60, 0.001, true, 1},
                         Case{1.0 / 60, 0, true, 1}, Case{1.0 / 60, 0.05, false, 1}}) {
        FramePacer pacer;
        for (int i = 0; i < 200; ++i)
            pacer.displayFrame(c.displayFrame);
        pacer.displayFrame(0.5);  // a stall says nothing of the display
        const FramePacer::Steps s = pacer.steps(c.elapsed, c.afterWait);
        EXPECT_EQ(s.count, c.count) << c.elapsed;
        EXPECT_NEAR(s.count * static_cast<double>(s.seconds), c.elapsed, 1e-6);
    }
}

}  // namespace

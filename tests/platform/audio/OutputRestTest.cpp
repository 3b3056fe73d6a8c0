// When a page's sound output rests and is paused: the program looks at it every frame, and the
// output is suspended and resumed only as the page and its sounds say.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/OutputRest.h"

namespace {

using eng::OutputRest;

std::string At(const char* what, double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%s@%.2f", what, seconds);
    return text;
}

// An output driven as the page drives it, with each suspend and resume it is asked for noted
// with its time.
struct Output {
    OutputRest rest;
    std::vector<std::string> switches;
    int frame = 0;
    double now = 0;
    double playsUntil = -1;  // a sound plays until then
    int looks = 0;

    void apply(OutputRest::Change change) {
        if (change != OutputRest::Change::None)
            switches.push_back(
                At(change == OutputRest::Change::Suspend ? "suspend" : "resume", now));
    }
    void setPaused(bool paused) { apply(rest.setPaused(paused)); }
    void wake() { apply(rest.wake()); }
    // The page's frames, 60 a second, up to `until`; what plays is asked only when looked at.
    void framesUntil(double until) {
        for (; (now = frame / 60.0) < until; ++frame) {
            if (!rest.looksNow(now)) continue;
            ++looks;
            apply(rest.rest(now, now < playsUntil));
        }
    }
};

TEST(OutputRest, RestsAfterFiveSecondsOfSilenceLookingTwiceASecond) {
    Output out;
    out.framesUntil(4.9);
    EXPECT_TRUE(out.switches.empty());
    out.framesUntil(5.6);
    EXPECT_EQ(out.switches, std::vector<std::string>{"suspend@5.00"});
    EXPECT_FALSE(out.rest.running());
    // 11 looks in 5.6 s of frames (not one a frame); none once resting.
    EXPECT_EQ(out.looks, 11);
    out.framesUntil(20);
    EXPECT_EQ(out.looks, 11);
    EXPECT_EQ(out.switches.size(), 1u);
}

TEST(OutputRest, ASoundPlayingPutsTheRestOff) {
    Output out;
    out.playsUntil = 3.2;
    // Last seen playing at the look of 3.0 s: five seconds of silence from there.
    out.framesUntil(7.9);
    EXPECT_TRUE(out.switches.empty());
    out.framesUntil(9);
    EXPECT_EQ(out.switches, std::vector<std::string>{"suspend@8.00"});
}

TEST(OutputRest, WakingResumesARestingOutputAndCountsTheSilenceAgain) {
    Output out;
    out.wake();  // not resting: nothing to resume
    out.framesUntil(6);
    out.wake();
    EXPECT_TRUE(out.rest.running());
    out.wake();
    EXPECT_EQ(out.switches, (std::vector<std::string>{"suspend@5.00", "resume@6.00"}));
    // Silence counted from the first look after waking.
    out.framesUntil(10.9);
    EXPECT_EQ(out.switches.size(), 2u);
    out.framesUntil(12);
    EXPECT_EQ(out.switches.back(), "suspend@11.00");
    // Hidden, waking (a key, a pad) resumes nothing; shown, it runs.
    out.setPaused(true);
    out.wake();
    out.framesUntil(13);
    EXPECT_EQ(out.switches.size(), 3u);
    out.setPaused(false);
    EXPECT_EQ(out.switches.back(), "resume@13.00");
}

TEST(OutputRest, AHiddenPageStopsTheOutputUntilItIsShown) {
    struct Case {
        const char* what;
        double hiddenAt;
        std::vector<std::string> switches;
    } cases[] = {
        // Running when hidden: suspended, then resumed when shown at 10 s.
        {"hidden while running", 2, {"suspend@2.00", "resume@10.00"}},
        // Resting when hidden: already suspended; resumed when shown.
        {"hidden while resting", 7, {"suspend@5.00", "resume@10.00"}},
    };
    for (const Case& c : cases) {
        Output out;
        out.framesUntil(c.hiddenAt);
        out.setPaused(true);
        out.setPaused(true);
        EXPECT_TRUE(out.rest.paused()) << c.what;
        out.framesUntil(10);
        out.setPaused(false);
        out.setPaused(false);
        EXPECT_EQ(out.switches, c.switches) << c.what;
        EXPECT_TRUE(out.rest.running()) << c.what;
        // Shown again, it runs until five more seconds of silence.
        const size_t shown = out.switches.size();
        out.framesUntil(14.9);
        EXPECT_EQ(out.switches.size(), shown) << c.what;
        out.framesUntil(16);
        EXPECT_EQ(out.switches.size(), shown + 1) << c.what;
        EXPECT_EQ(out.switches.back().substr(0, 8), "suspend@") << c.what;
    }
}

}  // namespace

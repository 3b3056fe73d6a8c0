// Records at the end of a game and the sound setting, through the flow that writes them.
#include <cmath>

#include "play/ClockText.h"
#include "tests/play/PlayTestScene.h"

using playtest::PlayScene;
using playtest::SceneOptions;

namespace {

struct Stored {
    int all = -1;     // -1: key absent
    int count = -1;   // RecordCount0_0
    float best = -1;  // RecordTime0_0, -1: absent
};

void Put(eng::PrefsStore& p, const Stored& s) {
    if (s.all != -1) p.setInt("RecordAllCount", s.all);
    if (s.count != -1) p.setInt("RecordCount0_0", s.count);
    if (s.best != -1) p.setFloat("RecordTime0_0", s.best);
}

// An easy game whose boards are cleared 2 s after each deal.
std::unique_ptr<PlayScene> FinishedGame(const Stored& before) {
    SceneOptions o;
    o.clearAfter = 2.0f;
    auto s = std::make_unique<PlayScene>(o);
    Put(s->engine().prefs(), before);
    EXPECT_TRUE(s->app().runUntil([&] { return s->play().gameOverType() >= 2000; }, 5000));
    return s;
}

}  // namespace

TEST(PlayRecords, EndOfGame) {
    // The clock of these games: 3 boards of 2 s, two moves of 1.1 + 2.05 s, 1.1 + 0.5 + 0.1 s
    // after the last pair; about 14 s.
    struct Case {
        const char* what;
        Stored before;
        int all, count;
        bool bestIsThisGame;  // else the stored best stays
    } cases[] = {
        {"fresh device: no best from the first game", {}, 1, 1, false},
        {"second game: its time is the best", {1, 1, -1}, 2, 2, true},
        {"slower than the best", {5, 5, 12.0f}, 6, 6, false},
        {"faster than the best", {5, 5, 30.0f}, 6, 6, true},
        {"a best below 10 s counts as none", {5, 5, 7.0f}, 6, 6, true},
        {"count at 2000 reads 1999, stays 2000", {5, 2000, 30.0f}, 6, 2000, true},
        {"device count at the top stays", {19999, 3, 30.0f}, 19999, 4, true},
        {"negative device count restarts at 1", {-4, 3, 30.0f}, 1, 4, false},
        {"huge device count does not overflow", {2147483647, 3, 30.0f}, 19999, 4, true},
        // Numbers that no game can have taken are no best at all.
        {"a stored NaN is no best", {5, 5, NAN}, 6, 6, true},
        {"a stored infinity is no best", {5, 5, INFINITY}, 6, 6, true},
        {"a stored 1e30 is no best", {5, 5, 1e30f}, 6, 6, true},
    };
    for (auto& c : cases) {
        auto s = FinishedGame(c.before);
        eng::PrefsStore& p = s->engine().prefs();
        float run = s->play().currentRunTime();
        EXPECT_GT(run, 12.0f) << c.what;
        EXPECT_LT(run, 16.0f) << c.what;
        EXPECT_EQ(p.getInt("RecordAllCount"), c.all) << c.what;
        EXPECT_EQ(p.getInt("RecordCount0_0"), c.count) << c.what;
        if (c.bestIsThisGame)
            EXPECT_FLOAT_EQ(p.getFloat("RecordTime0_0"), run) << c.what;
        else if (c.before.best == -1)
            EXPECT_FALSE(p.hasKey("RecordTime0_0")) << c.what;
        else
            EXPECT_FLOAT_EQ(p.getFloat("RecordTime0_0"), c.before.best) << c.what;
        EXPECT_FALSE(p.hasKey("RecordCount0_1")) << c.what;
    }
}

TEST(PlayRecords, BestLabelAfterTheGame) {
    struct Case {
        float best;
        bool shown;
    } cases[] = {{-1, false},  {0, false},        {4.9f, false},      {5.0f, true},  {65.0f, true},
                 {NAN, false}, {INFINITY, false}, {-INFINITY, false}, {1e30f, false}};
    for (auto& c : cases) {
        PlayScene s;
        if (c.best != -1) s.engine().prefs().setFloat("RecordTime0_0", c.best);
        s.app().step(2);
        EXPECT_EQ(s.label("MenuPanel/Canvas/TextBest"), c.shown ? FormatClock(c.best) : "")
            << c.best;
    }
    // The game just finished shows as the best at once.
    auto s = FinishedGame({3, 3, 40.0f});
    s->app().step();
    EXPECT_EQ(s->label("MenuPanel/Canvas/TextBest"), FormatClock(s->play().currentRunTime()));
}

// Another copy of the game on the same store finishes games while this one is played: its games
// stay counted, and the better of the two best times is kept.
TEST(PlayRecords, GamesFinishedMeanwhileElsewhereAreKept) {
    struct Case {
        float otherBest;
        bool thisGameIsBest;
    } cases[] = {{11.0f, false}, {60.0f, true}};
    for (auto& c : cases) {
        SceneOptions o;
        o.clearAfter = 2.0f;
        PlayScene s(o);
        eng::PrefsStore& p = s.engine().prefs();
        Put(p, {5, 5, 90.0f});
        s.app().step(2);  // the records are read on the first frame
        Put(p, {7, 7, c.otherBest});
        ASSERT_TRUE(s.app().runUntil([&] { return s.play().gameOverType() >= 2000; }, 5000));
        const float run = s.play().currentRunTime();
        EXPECT_EQ(p.getInt("RecordAllCount"), 8) << c.otherBest;
        EXPECT_EQ(p.getInt("RecordCount0_0"), 8) << c.otherBest;
        const float best = c.thisGameIsBest ? run : c.otherBest;
        EXPECT_FLOAT_EQ(p.getFloat("RecordTime0_0"), best) << c.otherBest;
        s.app().step();
        EXPECT_EQ(s.label("MenuPanel/Canvas/TextBest"), FormatClock(best));
    }
}

TEST(PlaySetting, SoundIsStoredOnlyWhenChanged) {
    struct Case {
        int stored;                 // -1: absent
        std::vector<bool> presses;  // OnButtonSound arguments, in order
        int after;                  // -1: still absent
    } cases[] = {
        {-1, {}, -1},           {1, {}, 1}, {-1, {false}, 1}, {1, {true}, 0},
        {-1, {false, true}, 0}, {7, {}, 7},
    };
    for (auto& c : cases) {
        PlayScene s;
        if (c.stored != -1) s.engine().prefs().setInt("SelSound", c.stored);
        s.app().step();
        EXPECT_EQ(s.shared().MenuScript.SelSoundFlag, c.stored != 1);
        for (bool on : c.presses)
            s.engine().sendMessage("PlayScript", "OnButtonSound", on);
        s.engine().sendMessage("PlayScript", "OnButtonHome");
        if (c.after == -1)
            EXPECT_FALSE(s.engine().prefs().hasKey("SelSound"));
        else
            EXPECT_EQ(s.engine().prefs().getInt("SelSound"), c.after);
    }
}

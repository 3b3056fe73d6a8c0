// The flow of a game around the board: timings of the opening, the clock, the final panel and
// leaving the screen.
#include "play/ClockText.h"
#include "tests/play/PlayTestScene.h"

using playtest::PlayScene;
using playtest::SceneOptions;

namespace {

// Game time at which `name` first appears in the board's messages, or -1.
double TimeOf(const playtest::FakeBoard& b, const std::string& name, int arg) {
    for (auto& m : b.messages)
        if (m.name == name && m.arg == arg) return m.time;
    return -1;
}

}  // namespace

TEST(PlayFlow, OpeningTimelineInBothModes) {
    // 1000 and 1010 take a frame each, then 0.3 s, the tour, the deal; 1.5 s to the start cue
    // and 1.5 s more to play.
    struct Case {
        int mode;
        float tour;  // waits 1.0 + 0.3 per leg, flights at the leg speeds
    } cases[] = {{0, 1.0f + 0.9f + 0.75f}, {1, 1.0f + 1.2f + 1.125f}};
    for (auto& c : cases) {
        SceneOptions o;
        o.mode = c.mode;
        PlayScene s(o);
        float dt = s.app().frameTime();
        // Where the camera comes to rest during the tour, as board views.
        std::vector<int> rests;
        eng::GameObject* cam = s.engine().find("Main Camera");
        ASSERT_NE(cam, nullptr);
        eng::Vec3 last = cam->position();
        ASSERT_TRUE(s.app().runUntil(
            [&] {
                eng::Vec3 p = cam->position();
                if (p == last)
                    for (int v = 1; v <= 4; ++v)
                        if (p == s.play().camDefPos(v) && (rests.empty() || rests.back() != v))
                            rests.push_back(v);
                last = p;
                return s.play().startRunFlag();
            },
            2000));
        EXPECT_EQ(rests,
                  c.mode ? std::vector<int>({1, 4, 3, 2, 1}) : std::vector<int>({1, 3, 2, 1}));
        float deal = TimeOf(s.board(), "StartNewLevel", 0);
        float expectedDeal = 2 * dt + 0.3f + c.tour;
        // Never sooner than the waits and flights add up to; each step change costs a frame.
        int legs = c.mode ? 5 : 4;
        EXPECT_GE(deal, expectedDeal) << c.mode;
        EXPECT_LE(deal, expectedDeal + (2 * legs + 2) * dt) << c.mode;
        EXPECT_NEAR(s.engine().time() - deal, 3.0f, 2 * dt);
        EXPECT_EQ(s.board().count("StartNewLevel"), 1);
        EXPECT_EQ(s.play().targetMax(), c.mode ? 4 : 3);
        EXPECT_EQ(s.shared().MenuScript.HintCount, c.mode ? 1 : 3);
        EXPECT_EQ(s.label("MenuPanel/Canvas/TextLevel"), c.mode ? "Hard" : "Easy");
    }
}

TEST(PlayFlow, ClockStaysAtZeroUntilTheFirstBoardIsReady) {
    PlayScene s;
    // Values left over from an earlier game must not show before play starts.
    s.shared().PlayScript.CardAmount = 40;
    s.shared().PlayScript.enPairAmounmt = 7;
    s.app().step();
    bool sawLabelsBeforePlay = false;
    while (!s.play().startRunFlag()) {
        EXPECT_EQ(s.label("MenuPanel/Canvas/TextTime"), "00:00");
        if (s.label("MenuPanel/Canvas/TextTiles") != "" ||
            s.label("MenuPanel/Canvas/TextPair") != "")
            sawLabelsBeforePlay = true;
        s.app().step();
        ASSERT_LT(s.engine().time(), 20.0f);
    }
    EXPECT_FALSE(sawLabelsBeforePlay);
    s.app().stepSeconds(2.0f);
    EXPECT_EQ(s.label("MenuPanel/Canvas/TextTime"), "00:02");
    EXPECT_EQ(s.label("MenuPanel/Canvas/TextTiles"), "10");
    EXPECT_EQ(s.label("MenuPanel/Canvas/TextPair"), "5");
}

TEST(PlayFlow, ClockPastSixThousandSecondsStandsStillBetweenBoards) {
    // Below 6000 s the clock is real elapsed time and runs on through the move to the next
    // board; from 6000 s on only the frame update adds to it, and only while a board is in play.
    struct Case {
        float clearAfter;
        bool standsStill;
    } cases[] = {{4.0f, false}, {6010.0f, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.clearAfter);
        SceneOptions o;
        o.clearAfter = c.clearAfter;
        PlayScene s(o);
        float dt = s.app().frameTime();
        ASSERT_TRUE(s.runToPlay());
        s.app().setFrameTime(c.clearAfter > 100 ? 2.0f : dt);  // the long wait in big frames
        ASSERT_TRUE(s.app().runUntil([&] { return s.play().gameOverType() == 100; }, 5000));
        s.app().setFrameTime(dt);
        float atClear = s.play().currentRunTime();
        std::string label = s.label("MenuPanel/Canvas/TextTime");
        if (c.standsStill) {
            EXPECT_EQ(label.substr(0, 4), "100:");
        }
        s.app().stepSeconds(1.0f);  // still waiting to move on
        ASSERT_EQ(s.play().gameOverType(), 100);
        if (c.standsStill) {
            EXPECT_EQ(s.play().currentRunTime(), atClear);
            EXPECT_EQ(s.label("MenuPanel/Canvas/TextTime"), label);
        } else {
            EXPECT_NEAR(s.play().currentRunTime() - atClear, 1.0f, 2 * dt);
        }
        ASSERT_TRUE(s.app().runUntil([&] { return s.play().gameOverType() == 0; }, 500));
        float resumed = s.play().currentRunTime();
        s.app().stepSeconds(2.0f);
        EXPECT_NEAR(s.play().currentRunTime() - resumed, 2.0f, 2 * dt);
        EXPECT_EQ(s.label("MenuPanel/Canvas/TextTime"), FormatClock(s.play().currentRunTime()));
    }
}

// A phone's browser tab or a desktop window may stay open for days. The clock ticks over in the
// same frames, and the game leaves the same best time, as in a game played right after start-up.
TEST(PlayFlow, ClockIsExactToTheFrameAfterLongUptimes) {
    struct Run {
        std::vector<std::string> clockText;  // the clock label after every frame
        float clock = 0, best = 0;
    };
    auto play = [](double startTime) {
        SceneOptions o;
        o.frameTime = 1.0f / 60.0f;  // not exact in binary, like a real frame clock
        o.clearAfter = 2.0f;
        o.startTime = startTime;
        PlayScene s(o);
        s.engine().prefs().setInt("RecordAllCount", 5);
        s.engine().prefs().setFloat("RecordTime0_0", 500);  // a best time this game beats
        Run r;
        EXPECT_TRUE(s.app().runUntil(
            [&] {
                r.clockText.push_back(s.label("MenuPanel/Canvas/TextTime"));
                return s.play().gameOverType() == 2900;
            },
            60 * 120));
        r.clock = s.play().currentRunTime();
        r.best = s.engine().prefs().getFloat("RecordTime0_0");
        return r;
    };
    const Run fresh = play(0);
    ASSERT_GT(fresh.clock, 10);
    EXPECT_FLOAT_EQ(fresh.best, fresh.clock);
    const double day = 86400;
    for (double start : {1.7 * day, 3.5 * day, 6.5 * day, 30 * day, 365 * day}) {
        SCOPED_TRACE(start / day);
        const Run later = play(start);
        ASSERT_EQ(later.clockText.size(), fresh.clockText.size());
        for (size_t f = 0; f < fresh.clockText.size(); ++f)
            ASSERT_EQ(later.clockText[f], fresh.clockText[f]) << "frame " << f;
        EXPECT_NEAR(later.clock, fresh.clock, 1e-4);
        EXPECT_NEAR(later.best, fresh.best, 1e-4);
    }
}

TEST(PlayFlow, BoardsFollowEachOtherAndTheFinalPanelOpens) {
    for (int mode : {0, 1}) {
        SceneOptions o;
        o.mode = mode;
        o.clearAfter = 4.0f;
        PlayScene s(o);
        float dt = s.app().frameTime();
        eng::GameObject* panel = s.engine().find("FinalPanel/FinalPass");
        ASSERT_NE(panel, nullptr);
        s.app().step();
        EXPECT_FALSE(panel->activeSelf());
        ASSERT_TRUE(s.app().runUntil([&] { return s.play().gameOverType() == 2900; }, 5000));
        int boards = mode ? 4 : 3;
        EXPECT_EQ(s.board().count("StartNewLevel"), boards);
        for (int st = 1; st < boards; ++st) {
            // Cleared, 1.1 s, then the move: 1.05 s wait and 1 s of flight.
            float gap =
                TimeOf(s.board(), "StartNewLevel", st) - TimeOf(s.board(), "StartNewLevel", st - 1);
            EXPECT_GE(gap, 4.0f + 1.1f + 2.05f) << mode << " " << st;
            EXPECT_LE(gap, 4.0f + 1.1f + 2.05f + 4 * dt) << mode << " " << st;
        }
        EXPECT_LE(s.play().runSelStage(), boards - 1);
        EXPECT_TRUE(panel->activeSelf());
        std::string shown = s.label("FinalPanel/FinalPass/Canvas/FinalText");
        EXPECT_EQ(shown, s.label("MenuPanel/Canvas/TextTime"));
        // Frozen from the moment the panel opened.
        s.app().stepSeconds(3);
        EXPECT_EQ(s.label("FinalPanel/FinalPass/Canvas/FinalText"), shown);
        EXPECT_EQ(s.label("MenuPanel/Canvas/TextTime"), shown);
        EXPECT_TRUE(s.app().logged("12000 "));
        EXPECT_TRUE(s.shared().StartScript.BannerViewReloadFlag);
    }
}

TEST(PlayFlow, LeavingTheScreen) {
    struct Case {
        const char* op;
        const char* scene;
        const char* log;
    } cases[] = {{"OnButtonHome", "Menu", nullptr},
                 {"OnButtonAgain", "MainGame", "GUI Run to Again"},
                 {"OnButtonNext", "MainGame", "GUI Run to Next"}};
    for (auto& c : cases) {
        PlayScene s;
        std::string asked;
        s.engine().registerScene("Menu", [&](eng::Engine&) { asked = "Menu"; });
        s.engine().registerScene("MainGame", [&](eng::Engine&) { asked = "MainGame"; });
        ASSERT_TRUE(s.runToPlay());
        s.engine().sendMessage("PlayScript", c.op);
        s.app().step();
        EXPECT_EQ(asked, c.scene) << c.op;
        if (c.log) {
            EXPECT_TRUE(s.app().logged(c.log));
        }
        // Leaving during play stores no record.
        EXPECT_FALSE(s.engine().prefs().hasKey("RecordAllCount"));
    }
}

TEST(PlayFlow, QuitDuringPlayStoresOnlyTheChangedSoundSetting) {
    PlayScene s;
    ASSERT_TRUE(s.runToPlay());
    s.engine().sendMessage("PlayScript", "OnButtonSound", false);
    s.engine().requestQuit();
    s.app().step();
    EXPECT_TRUE(s.app().quit());
    EXPECT_EQ(s.engine().prefs().getInt("SelSound"), 1);
    EXPECT_FALSE(s.engine().prefs().hasKey("RecordAllCount"));
    bool ending = false;
    for (auto& l : s.app().logLines())
        ending |= l.rfind("Application ending after ", 0) == 0;
    EXPECT_TRUE(ending);
}

// Whole games from the start-up scene, played by the autoplayer through the input path: the
// records they leave, the boards they play and the times between them.
#include <gtest/gtest.h>

#include "board/MakeCube.h"
#include "play/ClockText.h"
#include "scenes/Boot.h"
#include "tests/support/GameFixture.h"

using gametest::Game;
using gametest::GameOptions;

namespace {

// Tile counts of the boards of the game just started (after the board's first frame).
std::vector<int> BoardSizes(Game& g, int boards) {
    MakeCube* b = g.player().board();
    std::vector<int> out;
    for (int i = 0; b && i < boards; ++i)
        out.push_back(b->CardDefAmounts[static_cast<size_t>(i)]);
    return out;
}

// The log as one text, each line with its game time.
std::string Timeline(const Game& g) {
    std::string out;
    for (const Game::Entry& e : g.timeline)
        out += std::to_string(e.time) + " " + e.line + "\n";
    return out;
}

}  // namespace

// The web page boots with the object templates left for later (its start-up scene uses none):
// the game is the same, to every log line and its time, whether the page registers them on its
// second frame or the menu's scene does, as it is for a game booted with them.
TEST(WholeGame, TemplatesLeftForLaterPlayTheSameGame) {
    GameOptions later;
    later.templatesLater = true;
    Game atBoot, byTheMenu(later), onASpareFrame(later);
    ASSERT_EQ(byTheMenu.engine().resources().templateObject("Effects/SpecialEffects"), nullptr)
        << "booting left the templates for later";
    onASpareFrame.app().step();
    RegisterTemplates(onASpareFrame.engine());
    ASSERT_TRUE(atBoot.playWholeGame(0));
    for (Game* g : {&byTheMenu, &onASpareFrame}) {
        ASSERT_TRUE(g->playWholeGame(0));
        EXPECT_EQ(Timeline(*g), Timeline(atBoot));
        EXPECT_EQ(g->prefs().getInt("RecordAllCount"), 1);
        EXPECT_EQ(g->player().pairsRemoved(), atBoot.player().pairsRemoved());
    }
    // Then a hard game from the menu: the play scene built again.
    for (Game* g : {&atBoot, &byTheMenu}) {
        ASSERT_TRUE(g->pressUi("FinalPanel/FinalPass/Canvas/PbHome"));
        ASSERT_TRUE(g->runUntilScene("Menu"));
        ASSERT_TRUE(g->startGame(1));
        ASSERT_TRUE(g->playToFinalPanel());
    }
    EXPECT_EQ(Timeline(byTheMenu), Timeline(atBoot));
}

TEST(WholeGame, FirstAndSecondEasyGames) {
    GameOptions o;
    o.shuffleSeed = 7;  // no behaviour may rely on the order of the frame steps
    Game g(o);
    ASSERT_TRUE(g.startGame(0));
    g.app().step();
    // No game finished yet: the three introductory maps, in order.
    EXPECT_EQ(BoardSizes(g, 3), (std::vector<int>{12, 26, 34}));
    ASSERT_TRUE(g.playToFinalPanel());
    EXPECT_EQ(g.player().pairsRemoved(), 36);
    EXPECT_EQ(g.prefs().getInt("RecordAllCount"), 1);
    EXPECT_EQ(g.prefs().getInt("RecordCount0_0"), 1);
    EXPECT_FALSE(g.prefs().hasKey("RecordTime0_0"));
    EXPECT_EQ(g.label("MenuPanel/Canvas/TextBest"), "");
    EXPECT_TRUE(g.engine().find("FinalPanel/FinalPass")->activeInHierarchy());
    EXPECT_EQ(g.label("FinalPanel/FinalPass/Canvas/FinalText"),
              FormatClock(g.play()->currentRunTime()));

    // Again: a new game of the same mode with a fresh allowance and clock.
    ASSERT_TRUE(g.pressUi("FinalPanel/FinalPass/Canvas/PbAgain"));
    ASSERT_TRUE(g.runUntilScene("MainGame", 2));
    g.app().step();
    EXPECT_EQ(g.shared().MenuScript.HintCount, 3);
    EXPECT_EQ(g.label("MenuPanel/Canvas/TextTime"), "00:00");
    EXPECT_NE(BoardSizes(g, 3), (std::vector<int>{12, 26, 34}));
    ASSERT_TRUE(g.playToFinalPanel());
    float run = g.play()->currentRunTime();
    EXPECT_EQ(g.prefs().getInt("RecordAllCount"), 2);
    EXPECT_EQ(g.prefs().getInt("RecordCount0_0"), 2);
    EXPECT_FLOAT_EQ(g.prefs().getFloat("RecordTime0_0"), run);
    EXPECT_EQ(g.label("MenuPanel/Canvas/TextBest"), FormatClock(run));
}

TEST(WholeGame, HardGamePlaysFourBoards) {
    Game g;
    ASSERT_TRUE(g.playWholeGame(1));
    for (int stage = 0; stage < 4; ++stage)
        EXPECT_GE(g.timeOf("StartNewLevel " + std::to_string(stage)), 0) << stage;
    EXPECT_LT(g.timeOf("StartNewLevel 4"), 0);
    EXPECT_EQ(g.play()->runSelStage(), 3);
    EXPECT_EQ(g.prefs().getInt("RecordCount0_1"), 1);
    EXPECT_FALSE(g.prefs().hasKey("RecordCount0_0"));
    // Home from the final panel goes back to the menu.
    ASSERT_TRUE(g.pressUi("FinalPanel/FinalPass/Canvas/PbHome"));
    EXPECT_TRUE(g.runUntilScene("Menu", 2));
}

TEST(WholeGame, TourMovesAndClockTakeTheirTimes) {
    for (int mode : {0, 1}) {
        Game g;
        float dt = g.app().frameTime();
        ASSERT_TRUE(g.startGame(mode));
        // The clock reads 00:00 through the tour and the deal.
        while (!g.play() || !g.play()->startRunFlag()) {
            g.app().step();
            ASSERT_EQ(g.label("MenuPanel/Canvas/TextTime"), "00:00");
            ASSERT_LT(g.engine().time(), 30.0f);
        }
        float tourStart = g.timeOf(" SetMainCameraPos 0 0");
        float deal = g.timeOf("StartNewLevel 0");
        // Waits 1.0 + 0.3 per further leg, flights of 6 (or 9) units at 24 and of 3 at 12.
        float tour = mode ? 2.2f + 1.125f : 1.9f + 0.75f;
        int legs = mode ? 5 : 4;
        EXPECT_GE(deal - tourStart, tour);
        EXPECT_LE(deal - tourStart, tour + (2 * legs + 1) * dt);
        // Play starts 1.5 s + 1.5 s after the deal.
        EXPECT_GE(g.engine().time() - deal, 3.0f - dt / 2);
        EXPECT_LE(g.engine().time() - deal, 3.0f + 3 * dt);  // float timers may need a frame more
        ASSERT_TRUE(g.playToFinalPanel());
        for (int st = 1; st <= (mode ? 3 : 2); ++st) {
            size_t from = 0;
            float move = -1;
            for (size_t i = 0; i < g.timeline.size(); ++i)
                if (g.timeline[i].line == " SetMainCameraPos " + std::to_string(st) + " 1") {
                    move = g.timeline[i].time;
                    from = i;
                    break;
                }
            ASSERT_GE(move, 0) << st;
            float next = g.timeOf("StartNewLevel " + std::to_string(st), from);
            EXPECT_GE(next - move, 2.05f - dt / 2) << st;
            EXPECT_LE(next - move, 2.05f + 3 * dt) << st;
        }
    }
}

// The same seed plays the same game on an app that has been running for a month or a year: every
// frame shows the same clock and holds the same objects (timed removals and delayed destroys
// fall due in the same frames), and the game ends in the same frame with the same time.
TEST(WholeGame, LongUptimeChangesNoFrame) {
    struct Run {
        std::vector<std::pair<size_t, std::string>> frames;  // objects and clock text
        float clock = 0;
    };
    auto play = [](double startTime) {
        GameOptions o;
        o.startTime = startTime;
        Game g(o);
        Run r;
        EXPECT_TRUE(g.startGame(0));
        EXPECT_TRUE(g.playUntil(
            [&] {
                r.frames.push_back(
                    {g.engine().objectCount(), g.label("MenuPanel/Canvas/TextTime")});
                return g.play() && g.play()->gameOverType() == 2900;
            },
            60 * 60 * 20));
        r.clock = g.play() ? g.play()->currentRunTime() : -1;
        return r;
    };
    const Run fresh = play(0);
    ASSERT_GT(fresh.clock, 10);
    for (double days : {31.0, 365.0}) {
        SCOPED_TRACE(days);
        const Run later = play(days * 86400);
        ASSERT_EQ(later.frames.size(), fresh.frames.size());
        for (size_t f = 0; f < fresh.frames.size(); ++f)
            ASSERT_EQ(later.frames[f], fresh.frames[f]) << "frame " << f;
        EXPECT_NEAR(later.clock, fresh.clock, 1e-4);
    }
}

TEST(WholeGame, HomeDuringPlayWritesNoRecord) {
    Game g;
    ASSERT_TRUE(g.startGame(0));
    ASSERT_TRUE(g.playUntil([&] { return g.player().pairsRemoved() >= 8; }, 60 * 60));
    ASSERT_TRUE(g.pressUi("MenuPanel/Canvas/PbHome"));
    ASSERT_TRUE(g.runUntilScene("Menu", 2));
    EXPECT_FALSE(g.prefs().hasKey("RecordAllCount"));
    EXPECT_FALSE(g.prefs().hasKey("RecordCount0_0"));
    // An abandoned first game leaves the introductory maps for the next one.
    ASSERT_TRUE(g.startGame(0));
    g.app().step();
    EXPECT_EQ(BoardSizes(g, 3), (std::vector<int>{12, 26, 34}));
}

TEST(WholeGame, HintsAndReshufflesDuringPlay) {
    Game g;
    ASSERT_TRUE(g.startGame(1));
    ASSERT_TRUE(g.playUntil([&] { return g.play() && g.play()->startRunFlag(); }, 60 * 20));
    g.app().stepSeconds(0.2f);
    ASSERT_TRUE(g.pressUi("MenuPanel/Canvas/PbHint"));
    EXPECT_EQ(g.shared().MenuScript.HintCount, 0);
    EXPECT_EQ(g.label("MenuPanel/Canvas/PbHint/Text"), "0");
    EXPECT_GT(g.shared().MakeCube.ShowHintTime, 0);
    // The hard mode's one hint is spent.
    g.app().stepSeconds(4);
    ASSERT_TRUE(g.pressUi("MenuPanel/Canvas/PbHint"));
    EXPECT_EQ(g.label("MenuPanel/Canvas/PbHint/Text"), "0");
    ASSERT_TRUE(g.pressUi("MenuPanel/Canvas/PbReshuffle"));
    EXPECT_EQ(g.label("MenuPanel/Canvas/PbReshuffle/Text"), "-1");
    EXPECT_TRUE(g.app().logged("OnReshuffle"));
    // The game still ends normally.
    ASSERT_TRUE(g.playToFinalPanel());
    EXPECT_EQ(g.prefs().getInt("RecordCount0_1"), 1);
}

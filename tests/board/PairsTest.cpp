// The greedy pair count, the hint arrows, and the automatic and the player's reshuffle.
#include <gtest/gtest.h>

#include "board/MakeCube.h"
#include "menu/MenuScript.h"
#include "play/PlayScript.h"
#include "tests/support/BoardFixture.h"

using boardtest::BoardScene;
using boardtest::SetBoard;

namespace {

TEST(Pairs, GreedyCountTakesTheFirstPartnerInBoardOrder) {
    boardtest::RuleBoard rb;
    MakeCube& mc = rb.mc();
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int count, x1, y1, x2, y2;
    } cases[] = {
        // A1 (row 1) connects with A2 and A4; A3 only with A2: one pair, not two.
        // A1 (2, 1) connects with A2 (3, 1) and, under the board, with A4 (6, 2); A3 (4, 2)
        // only with A2. One pair, although two disjoint pairs exist.
        {"greedy, not maximum", {"sssssss", "ss.AsAs", "sAAss.s"}, 1, 2, 1, 3, 1},
        {"all four connect", {"AAAA"}, 2, 1, 1, 2, 1},
        {"nothing connects", {"sssssss", "sAsAsBs", "sssssss"}, 0, -1, -1, -1, -1},
    };
    for (auto& c : cases) {
        SetBoard(rb.grids(), c.rows);
        EXPECT_EQ(mc.CheckEnPairAmount(), c.count) << c.what;
        EXPECT_EQ(rb.grids().enPairAmounmt, c.count) << c.what;
        EXPECT_EQ(mc.enPairHitX1, c.x1) << c.what;
        EXPECT_EQ(mc.enPairHitY1, c.y1) << c.what;
        EXPECT_EQ(mc.enPairHitX2, c.x2) << c.what;
        EXPECT_EQ(mc.enPairHitY2, c.y2) << c.what;
    }
}

// Two tiles walled apart by obstacles, out of reach of the frame.
void StuckBoard(MakeCubeShared& board) {
    SetBoard(board, {"sssssss", "sssssss", "sssssss", "sAsssss", "sssssAs", "sssssss", "sssssss",
                     "sssssss"});
}

TEST(Pairs, UnconnectableLastTwoTilesReshuffleFiftyTimesAndPublishZero) {
    BoardScene s;
    s.startStage(0);
    s.waitIdle();
    MakeCube& b = s.board();
    StuckBoard(s.shared().MakeCube);
    // Keep the tile objects the grid names.
    int a = s.shared().MakeCube.childCubeObjIdx[2][5],
        c = s.shared().MakeCube.childCubeObjIdx[6][4];
    ASSERT_EQ(a, 2);
    ASSERT_EQ(c, 1);
    EXPECT_EQ(b.ReshuffleProc(), 0);
    EXPECT_TRUE(s.shared().MakeCube.IsTileCell(2, 5));
    EXPECT_TRUE(s.shared().MakeCube.IsTileCell(6, 4));
    EXPECT_EQ(s.shared().MakeCube.childCubeObjIdx[2][5] + s.shared().MakeCube.childCubeObjIdx[6][4],
              3);
    EXPECT_EQ(b.enPairHitX1, -1);

    // Through the frame loop: a count of 0 locks input and re-deals a second later.
    s.shared().PlayScript.CardAmount = 2;
    b.StartCheckEnPairAmountTime = 0.01f;
    s.app().step();
    EXPECT_EQ(s.shared().PlayScript.enPairAmounmt, 0);
    EXPECT_FLOAT_EQ(b.RepTime, 1.0f);
    EXPECT_FLOAT_EQ(b.BusyTime, 1.5f);
    s.app().stepSeconds(1.1f);
    EXPECT_LE(b.RepTime, 0);
    EXPECT_EQ(s.shared().PlayScript.enPairAmounmt, 0);
    EXPECT_GT(b.BusyTime, 0);
    s.app().stepSeconds(0.5f);
    EXPECT_LE(b.BusyTime, 0);
}

TEST(Pairs, HintShowsTheFirstPairAndBobs) {
    BoardScene s;
    s.startStage(0);
    s.waitIdle();
    MakeCube& b = s.board();
    s.shared().MenuScript.HintCount = 1;
    s.tap(b.enPairHitX1, b.enPairHitY1);  // a selection is released by the hint
    ASSERT_EQ(b.SeledCount, 1);
    s.engine().sendMessage("Scripts", "SetHint", 0);
    EXPECT_EQ(s.shared().MenuScript.HintCount, 0);
    EXPECT_EQ(b.SeledCount, 0);
    EXPECT_EQ(b.childCubeMaskIdx0, -1);
    EXPECT_EQ(s.shared().PlayScript.PlayAudioIndex, AIDX_Hint);
    ASSERT_TRUE(b.childCubeHint0);
    ASSERT_TRUE(b.childCubeHint1);
    eng::Vec3 F = s.shared().MakeCube.FrameDefPos[0];
    eng::Vec3 p0 = b.childCubeHint0->position();
    EXPECT_NEAR(p0.x, b.CaleLocPointX(b.enPairHitX1) + F.x + 0.05f, 1e-5f);
    EXPECT_NEAR(p0.y, 1.1f * b.MasterStepY, 1e-5f);
    EXPECT_NEAR(b.childCubeHint1->position().x, b.CaleLocPointX(b.enPairHitX2) + F.x, 1e-5f);
    EXPECT_NEAR(b.childCubeHint0->eulerAngles().x, 20, 1e-3f);
    EXPECT_FLOAT_EQ(s.shared().MakeCube.ShowHintTime, 5.5f);

    // Rises for half a second, then sinks.
    float top = p0.y;
    for (int i = 0; i < 60; ++i) {
        s.app().step();
        top = std::max(top, b.childCubeHint0->position().y);
    }
    EXPECT_NEAR(top, p0.y + 0.04f, 2e-3f);
    // The counter never goes below 0.
    s.app().stepSeconds(0.5f);
    s.engine().sendMessage("Scripts", "SetHint", 0);
    EXPECT_EQ(s.shared().MenuScript.HintCount, 0);
    // Over after 5.5 s.
    s.app().stepSeconds(6);
    EXPECT_FALSE(b.childCubeHint0);
    EXPECT_EQ(b.ShowHintStep, 0);
}

TEST(Pairs, PlayerReshuffleEndsHintAndSelectionAndPublishesTheNewCount) {
    BoardScene s;
    s.startStage(2);
    s.waitIdle();
    MakeCube& b = s.board();
    s.engine().sendMessage("Scripts", "SetHint", 0);
    s.app().stepSeconds(0.5f);
    s.tap(b.enPairHitX1, b.enPairHitY1);
    ASSERT_EQ(b.SeledCount, 1);
    s.shared().PlayScript.enPairAmounmt = -1;
    s.engine().sendMessage("Scripts", "SetReshuffle", 0);
    EXPECT_EQ(b.SeledCount, 0);
    EXPECT_FALSE(b.childCubeHint0);
    EXPECT_EQ(b.ShowHintStep, 0);
    EXPECT_FLOAT_EQ(s.shared().MakeCube.ShowHintTime, 0);
    EXPECT_FLOAT_EQ(b.BusyTime, 1.9f);
    EXPECT_EQ(s.shared().PlayScript.PlayAudioIndex, AIDX_Reshuffle);
    EXPECT_EQ(s.shared().PlayScript.enPairAmounmt, b.CheckEnPairAmount());
    // Requests during the lock are dropped.
    s.shared().MenuScript.HintCount = 2;
    s.engine().sendMessage("Scripts", "SetHint", 0);
    EXPECT_EQ(s.shared().MenuScript.HintCount, 2);
}

}  // namespace

TEST(Pairs, HintEndsWhenItsTimeRunsDownToExactlyZero) {
    BoardScene s;
    s.startStage(2);
    s.waitIdle();
    MakeCube& b = s.board();
    s.app().setFrameTime(0.0625f);  // 5.5 s is exactly 88 such frames
    s.engine().sendMessage("Scripts", "SetHint", 0);
    ASSERT_TRUE(b.childCubeHint0);
    s.app().step(88);
    EXPECT_FLOAT_EQ(s.shared().MakeCube.ShowHintTime, 0);
    s.app().step();  // destroyed at the end of the frame that ended the hint
    EXPECT_FALSE(b.childCubeHint0);
    EXPECT_FALSE(b.childCubeHint1);
    EXPECT_EQ(b.ShowHintStep, 0);
}

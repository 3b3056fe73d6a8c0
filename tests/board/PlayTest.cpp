// A board played on the headless engine: deal, lay-out, taps, removal, count, re-deal, clearing.
#include <gtest/gtest.h>

#include <map>

#include "board/MakeCube.h"
#include "effects/AniCellScript.h"
#include "menu/MenuScript.h"
#include "play/PlayScript.h"
#include "scenes/Scenes.h"
#include "tests/support/BoardFixture.h"

using boardtest::BoardScene;

namespace {

// Every tile's name states its cell, and the grid cell holds that tile.
void ExpectNamesMatchCells(BoardScene& s) {
    // Names have the form MJ:tile:x:y, so tile 1 on cell (2, 2) must read MJ:1:2:2. Taps find
    // their cell by decoding this name, so a tile that changes cell without a new name would act
    // on the wrong cell.
    MakeCube& b = s.board();
    for (int y = 0; y < s.shared().MakeCube.DefMaxY; ++y)
        for (int x = 0; x < s.shared().MakeCube.DefMaxX; ++x) {
            if (!s.shared().MakeCube.IsTileCell(x, y)) continue;
            int t = s.shared().MakeCube.childCubeObjIdx[x][y];
            // A failed ASSERT leaves just this helper; the calling test goes on with its next
            // line.
            ASSERT_TRUE(b.childCubeObj[t]);
            EXPECT_EQ(b.childCubeObj[t]->name(), "MJ:" + std::to_string(t) + ":" +
                                                     std::to_string(x) + ":" + std::to_string(y));
        }
}

// A face with no tile gets no key, so comparing the result with a full map also shows that no
// other face was dealt.
std::map<int, int> FaceCounts(BoardScene& s) {
    std::map<int, int> faces;
    for (int y = 0; y < s.shared().MakeCube.DefMaxY; ++y)
        for (int x = 0; x < s.shared().MakeCube.DefMaxX; ++x)
            if (s.shared().MakeCube.IsTileCell(x, y))
                ++faces[s.shared().MakeCube.childCubeObjType[x][y]];
    return faces;
}

TEST(BoardPlay, StageStartDealsHiddenTilesAndLaysThemOutOnTheSeventeenthFrame) {
    // 0.0625 is 1/16 and exact in binary, so sixteen frames add up to exactly 1 s without
    // rounding. A frame time such as 0.01 could move the lay-out by a frame.
    BoardScene s({.frameTime = 0.0625f});
    MakeCube& b = s.board();
    s.engine().sendMessage("Scripts", "StartNewLevel", 0);
    EXPECT_TRUE(s.app().logged("StartNewLevel 0"));
    EXPECT_EQ(b.RunStep, 1000);
    EXPECT_EQ(s.shared().PlayScript.CardAmount, 12);
    // Tile 1 is the leftmost tile of the lowest row with tiles: (2, 2) in the first map.
    ASSERT_TRUE(b.childCubeObj[1]);
    EXPECT_EQ(b.childCubeObj[1]->name(), "MJ:1:2:2");
    // The dealt tiles wait far below the board; the lay-out later brings them up to y = 0.
    EXPECT_LT(b.childCubeObj[1]->position().y, -50);
    std::map<int, int> faces = FaceCounts(s);
    EXPECT_EQ(faces, (std::map<int, int>{{0, 4}, {1, 4}, {2, 4}}));

    // No count of pairs can give -7, so as long as the value stands, the count that goes with the
    // lay-out has not run.
    s.shared().PlayScript.enPairAmounmt = -7;
    for (int frame = 1; frame <= 16; ++frame) {
        s.app().step();
        ASSERT_EQ(s.shared().PlayScript.enPairAmounmt, -7) << frame;
    }
    s.app().step();
    EXPECT_EQ(b.RunStep, 1002);
    EXPECT_GT(s.shared().PlayScript.enPairAmounmt, 0);
    EXPECT_NEAR(b.childCubeObj[1]->position().y, 0, 1e-5f);
    ExpectNamesMatchCells(s);
    // The lay-out may put a face on another cell, but the number of tiles of each face must stay
    // the same.
    EXPECT_EQ(FaceCounts(s), faces);
}

TEST(BoardPlay, NextStageReplacesTheTilesAndDealsFacesInPairs) {
    BoardScene s;
    s.startStage(0);
    s.startStage(1);
    s.app().step();
    MakeCube& b = s.board();
    EXPECT_EQ(b.RunSelStage, 1);
    EXPECT_EQ(b.CardDefAmount, 26);
    EXPECT_EQ(s.shared().PlayScript.CardAmount, 26);
    // The first stage deals 12 tiles, so a group that still held them would have 38 children here.
    EXPECT_EQ(s.engine().find("MastGroup")->childCount(), 26u);
    // Faces are dealt in fours as far as the amount allows: 26 tiles make six faces of 4, and the
    // 2 left over become face 6.
    std::map<int, int> want{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 2}};
    EXPECT_EQ(FaceCounts(s), want);
}

TEST(BoardPlay, FullHardBoardUsesFacesZeroToTwentyOne) {
    BoardScene s({.selLevel = 1});
    MakeCube& b = s.board();
    // The amount is set by hand, since a full board is wanted whatever the stage's map holds. 86
    // is 21 * 4 + 2, hence faces 0 to 20 four times and face 21 twice.
    b.CardDefAmount = 86;
    b.InitData(0, 0);
    std::map<int, int> faces;
    for (int i = 0; i < 86; ++i)
        ++faces[s.shared().MenuScript.TabDefBuf[i]];
    EXPECT_EQ(faces.size(), 22u);
    for (int f = 0; f < 21; ++f)
        EXPECT_EQ(faces[f], 4) << f;
    EXPECT_EQ(faces[21], 2);
    EXPECT_EQ(s.shared().PlayScript.CardAmount, 86);
}

// Fault mended: a lay-out of no tile or one tile draws nothing from an empty range.
TEST(BoardPlay, LayOutOfNoneOrOneTileKeepsTheBoard) {
    BoardScene s;
    s.startStage(0);
    MakeCube& b = s.board();
    // Just the grid is emptied. The tile objects stay in childCubeObj, which is why tile 5 can be
    // put back below and its name read.
    for (auto& col : s.shared().MakeCube.childCubeObjIdx)
        col.fill(-1);
    b.RandomStartup(false, 0);
    EXPECT_EQ(b.CheckEnPairAmount(), 0);
    // One tile of face 2 on (3, 4) leaves a shuffle nothing to swap with, so index and face must
    // come through unchanged.
    s.shared().MakeCube.childCubeObjIdx[3][4] = 5;
    s.shared().MakeCube.childCubeObjType[3][4] = 2;
    b.RandomStartup(false, 0);
    EXPECT_EQ(s.shared().MakeCube.childCubeObjIdx[3][4], 5);
    EXPECT_EQ(s.shared().MakeCube.childCubeObjType[3][4], 2);
    EXPECT_EQ(b.childCubeObj[5]->name(), "MJ:5:3:4");
}

// Fault mended: names that do not carry a cell are ignored taps.
TEST(BoardPlay, TileNamesDecodeOrAreRefused) {
    // No scene is built: decoding has to work from the name alone.
    MakeCube mc;
    // Column 11 passes and column 99 does not, so a name of the right form can still be refused
    // for its numbers. The coordinates of refused cases are not compared.
    struct Case {
        const char* name;
        bool ok;
        int x, y;
    } cases[] = {
        {"MJ:7:3:5", true, 3, 5},  {"MJ:12:11:10", true, 11, 10},
        {"MJ:1:9:1", true, 9, 1},  {"MJ:7:3", false, 0, 0},
        {"MJ", false, 0, 0},       {"MJ:7:3:", false, 0, 0},
        {"MJ:7::5", false, 0, 0},  {"MJ:7:a:5", false, 0, 0},
        {"MJ:7:3:b", false, 0, 0}, {"M:::", false, 0, 0},
        {"", false, 0, 0},         {"MJ:1:99:2", false, 0, 0},
    };
    for (auto& c : cases) {
        // -5 is no cell. Setting it again for each case keeps the result of an earlier name from
        // passing for this one, and shows that a refused name leaves TouchLocXR alone.
        mc.TouchLocXR = mc.TouchLocYR = -5;
        EXPECT_EQ(mc.GetTouchedIndexXY(c.name), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(mc.TouchLocXR, c.x) << c.name;
            EXPECT_EQ(mc.TouchLocYR, c.y) << c.name;
        } else {
            EXPECT_EQ(mc.TouchLocXR, -5) << c.name;
        }
    }
}

TEST(BoardPlay, TapOnATileWithABrokenNameChangesNothing) {
    BoardScene s;
    s.startStage(0);
    s.waitIdle();
    MakeCube& b = s.board();
    eng::GameObject* card = s.cardAt(2, 2);
    ASSERT_NE(card, nullptr);
    // The three names have too few fields, letters for numbers, and an empty last field.
    for (const char* bad : {"MJ:1", "MJ:1:x:y", "MJ:1:2:"}) {
        // The picked object is the card, but the name that counts belongs to the tile two levels
        // above it.
        card->parent()->parent()->setName(bad);
        s.engine().sendMessage("Scripts", "SeledObject", eng::ObjRef(card));
        EXPECT_EQ(b.SeledCount, 0) << bad;
    }
    // A picked object without two ancestors is ignored too.
    s.engine().sendMessage("Scripts", "SeledObject", eng::ObjRef(s.engine().find("MastGroup")));
    EXPECT_EQ(b.SeledCount, 0);
}

// Finds two tiles of one face by the rule: adjacent or not, connected or not.
struct Pick {
    int x0, y0, x1, y1;
};

TEST(BoardPlay, SelectionRules) {
    BoardScene s;
    s.startStage(0);
    ASSERT_TRUE(s.waitIdle());
    MakeCube& b = s.board();
    // The pair is copied because the count after a removal writes the next pair into the same
    // fields.
    int x1 = b.enPairHitX1, y1 = b.enPairHitY1, x2 = b.enPairHitX2, y2 = b.enPairHitY2;
    ASSERT_GE(x1, 1);

    // First tap selects and bobs; the same tile again changes nothing.
    s.shared().PlayScript.PlayAudioIndex = -1;
    // PlayAudioIndex was set to -1 before the tap, so a sound index found afterwards must come
    // from this tap.
    s.tap(x1, y1);
    EXPECT_EQ(b.SeledCount, 1);
    EXPECT_EQ(s.shared().PlayScript.PlayAudioIndex, AIDX_Dick);
    // Kept for later: once the selection has moved on, this index still leads to the tile that
    // should have gone back to rest.
    int idx = s.shared().MakeCube.childCubeObjIdx[x1][y1];
    EXPECT_EQ(b.childCubeMaskIdx0, idx);
    s.shared().PlayScript.PlayAudioIndex = -1;
    s.tap(x1, y1);
    EXPECT_EQ(s.shared().PlayScript.PlayAudioIndex, -1);
    EXPECT_EQ(b.SeledCount, 1);

    // A tile of another face becomes the new selection.
    int other = -1, ox = 0, oy = 0;
    // The break leaves the inner loop; the test of other in the outer condition then ends the
    // search.
    for (int y = 1; y < s.shared().MakeCube.DefMaxY && other < 0; ++y)
        for (int x = 1; x < s.shared().MakeCube.DefMaxX; ++x)
            if (s.shared().MakeCube.IsTileCell(x, y) &&
                s.shared().MakeCube.childCubeObjType[x][y] !=
                    s.shared().MakeCube.childCubeObjType[x1][y1]) {
                other = s.shared().MakeCube.childCubeObjIdx[x][y], ox = x, oy = y;
                break;
            }
    ASSERT_GT(other, 0);
    s.tap(ox, oy);
    // Two different faces never add up to two selected tiles: the second tap moves the selection,
    // and the count stays at 1.
    EXPECT_EQ(b.SeledCount, 1);
    EXPECT_EQ(b.childCubeMaskIdx0, other);
    auto* cell = b.childCubeObj[idx]->getComponent<AniCellScript>();
    ASSERT_NE(cell, nullptr);
    // The whole-number division keeps the thousands, so each step from 2000 to 2999 passes.
    EXPECT_EQ(cell->ObjectStep / 1000, 2);  // back to rest

    // The first pair of the count removes.
    s.tap(x1, y1);
    int cards = s.shared().PlayScript.CardAmount;
    // The tile has to be fetched before the second tap, because the removal sets its grid cell to
    // -1 and the way to it through the grid is lost.
    eng::GameObject* t1 = b.childCubeObj[s.shared().MakeCube.childCubeObjIdx[x1][y1]].get();
    s.tap(x2, y2);
    EXPECT_EQ(s.shared().PlayScript.PlayAudioIndex, AIDX_Paired);
    EXPECT_EQ(s.shared().PlayScript.CardAmount, cards - 2);
    EXPECT_EQ(s.shared().MakeCube.childCubeObjIdx[x1][y1], -1);
    EXPECT_EQ(s.shared().MakeCube.childCubeObjIdx[x2][y2], -1);
    EXPECT_EQ(t1->name()[0], 'D');
    // The lock of 0.1 s is longer than the 0.01 s until the count.
    EXPECT_FLOAT_EQ(b.BusyTime, 0.1f);
    EXPECT_FLOAT_EQ(b.StartCheckEnPairAmountTime, 0.01f);
    EXPECT_TRUE(b.SeledExp);
    EXPECT_TRUE(b.SeledExp1);
    // A tap while the lock runs is ignored, also by a shown hint.
    s.shared().MakeCube.ShowHintTime = 3;
    // The tap goes to a tile that is still on the board, so it is the lock that must stop it.
    s.tap(ox, oy);
    EXPECT_EQ(b.SeledCount, 0);
    EXPECT_FLOAT_EQ(s.shared().MakeCube.ShowHintTime, 3);
    // The leaving tile cannot be selected, even while visible; it is gone after its flight.
    s.waitIdle();
    // The message goes straight to the card, since the grid no longer knows this tile.
    s.engine().sendMessage("Scripts", "SeledObject", eng::ObjRef(t1->find("Cards/Card")));
    EXPECT_EQ(b.SeledCount, 0);
    // An ObjRef turns false when its object is destroyed, whereas the raw pointer t1 would dangle.
    // Do not use t1 after the step below.
    eng::ObjRef leaving(t1);
    s.app().stepSeconds(2.5f);
    EXPECT_FALSE(leaving);
}

// Taps the count's first pair until the board is cleared; returns the number of re-deals seen.
int PlayToTheEnd(BoardScene& s, int& removed) {
    MakeCube& b = s.board();
    int redeals = 0;
    // This counts pairs, not tiles, and starts from zero here whatever the caller passes in.
    removed = 0;
    while (s.shared().PlayScript.FinalFlag == 0) {
        // Each early break leaves FinalFlag as it is, so a game that gets stuck shows up in the
        // caller's check of the flag instead of looping forever.
        if (!s.waitIdle(2000)) break;
        // Frames run during the wait, so the flag may have changed since the loop condition was
        // tested.
        if (s.shared().PlayScript.FinalFlag) break;
        if (s.shared().PlayScript.enPairAmounmt == 0) break;  // 50 re-deals found nothing
        // Copied before the taps, as the next count overwrites these fields while x1 and y1 are
        // still needed below.
        int x1 = b.enPairHitX1, y1 = b.enPairHitY1, x2 = b.enPairHitX2, y2 = b.enPairHitY2;
        s.tap(x1, y1);
        s.tap(x2, y2);
        if (s.shared().MakeCube.childCubeObjIdx[x1][y1] != -1) break;  // not removed
        ++removed;
        // The count runs on the next frame; no pair left starts the re-deal a second later.
        s.app().step();
        // A count of 0 is normal on a cleared board; it calls for a re-deal just when the game is
        // not yet final.
        if (s.shared().PlayScript.FinalFlag == 0 && s.shared().PlayScript.enPairAmounmt == 0) {
            EXPECT_FLOAT_EQ(b.RepTime, 1.0f);
            // The lock outlasts the re-deal by half a second, so no tap can reach the board before
            // the new lay-out stands.
            EXPECT_FLOAT_EQ(b.BusyTime, 1.5f);
            EXPECT_EQ(b.SeledCount, 0);
            s.app().runUntil([&] { return b.RepTime <= 0; }, 200);
            ++redeals;
            EXPECT_GT(s.shared().PlayScript.enPairAmounmt, 0);
            ExpectNamesMatchCells(s);
        }
    }
    return redeals;
}

TEST(BoardPlay, WholeBoardsArePlayedUntilClearedWithReDealsOnTheWay) {
    int redeals = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        for (int level : {0, 1}) {
            BoardScene s({.selLevel = level, .recordAllCount = 1, .seed = seed});
            s.startStage(level == 0 ? 2 : 3);
            // CardAmount falls to 0 during play, so the starting number has to be read first.
            int tiles = s.shared().PlayScript.CardAmount, removed = 0;
            redeals += PlayToTheEnd(s, removed);
            ASSERT_EQ(s.shared().PlayScript.FinalFlag, 1) << "seed " << seed << " level " << level;
            EXPECT_EQ(removed * 2, tiles);
            EXPECT_EQ(s.shared().PlayScript.CardAmount, 0);
            EXPECT_EQ(s.shared().PlayScript.enPairAmounmt, 0);
            EXPECT_LE(s.board().StartCheckEnPairAmountTime, 0);  // no count pending
            // Removed tiles leave the grid at once but their objects live on during the flight, so
            // the group is checked after 3 s.
            s.app().stepSeconds(3);
            EXPECT_EQ(s.engine().find("MastGroup")->childCount(), 0u);
        }
    }
    // Without at least one re-deal in the 24 games, the re-deal checks inside PlayToTheEnd would
    // never have run and the test would prove less than it says.
    EXPECT_GT(redeals, 0);
}

TEST(BoardPlay, MoundGroupIsEmptiedOnTheFirstFrame) {
    // The scene is built by hand here so that the two children can be put into the group before
    // the first frame runs.
    eng::HeadlessApp app;
    RegisterBoardTemplates(app.engine());
    BuildBoardSceneContent(app.engine());
    eng::GameObject* mound = app.engine().find("MoundGroup");
    app.engine().createObject("a", mound);
    app.engine().createObject("b", mound);
    app.step();
    EXPECT_EQ(mound->childCount(), 0u);
}

}  // namespace

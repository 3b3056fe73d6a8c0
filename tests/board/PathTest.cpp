// The path rule: the fixed search order's corners, the frame, and agreement with an independent
// breadth-first search over thousands of random boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "board/MakeCube.h"
#include "board/PairFinder.h"
#include "tests/support/BoardFixture.h"

using boardtest::SetBoard;

namespace {

class PathTest : public ::testing::Test {
  protected:
    // World position of a corner cell on stage 0, as the search stores it.
    eng::Vec3 Corner(int x, int y, float shiftX = 0) {
        eng::Vec3 F = rb.grids().FrameDefPos[0];
        return {mc.CaleLocPointX(x) + shiftX + F.x, F.y, mc.CaleLocPointY(y) + F.z};
    }
    void ExpectCorners(eng::Vec3 c0, eng::Vec3 c1) {
        EXPECT_EQ(mc.TrackPosCount, 2);
        EXPECT_NEAR(mc.TrackPos0.x, c0.x, 1e-5f);
        EXPECT_NEAR(mc.TrackPos0.z, c0.z, 1e-5f);
        EXPECT_NEAR(mc.TrackPos1.x, c1.x, 1e-5f);
        EXPECT_NEAR(mc.TrackPos1.z, c1.z, 1e-5f);
    }
    MakeCubeShared& grids() { return rb.grids(); }
    boardtest::RuleBoard rb;
    MakeCube& mc = rb.mc();
};

// Easy-size board (7 x 8); first text row is row 8.
TEST_F(PathTest, NeighboursAnswerTwoWithoutCorners) {
    SetBoard(grids(), {"AAAAAAA", "AAAAAAA", "AAAAAAA", "AAAAAAA", "AAAAAAA", "AAAAAAA", "AAAAAAA",
                       "AAAAAAA"});
    mc.TrackPosCount = 7;
    EXPECT_EQ(mc.CaleMatch(4, 4, 4, 3), 2);
    EXPECT_EQ(mc.TrackPosCount, 0);
    EXPECT_EQ(mc.CaleMatch(5, 4, 4, 4), 2);
}

TEST_F(PathTest, StraightLineReportsTwoEqualCornersNextToTileTwo) {
    SetBoard(grids(), {".......", ".......", ".......", ".......", ".A..A..", ".......", ".......",
                       "......."});
    EXPECT_EQ(mc.CaleMatch(4, 5, 4, 2), 1);
    ExpectCorners(Corner(3, 4), Corner(3, 4));
}

TEST_F(PathTest, DetourToTheRightComesBeforeTheStraightLine) {
    SetBoard(grids(), {".......", ".......", ".......", ".A.....", ".......", ".......", ".A.....",
                       "......."});
    EXPECT_EQ(mc.CaleMatch(5, 2, 2, 2), 1);
    ExpectCorners(Corner(3, 2), Corner(3, 5));
}

TEST_F(PathTest, TopRowTilesConnectOverTheFrameRow) {
    SetBoard(grids(), {"ABBBA..", "BBBBBBB", "BBBBBBB", "BBBBBBB", "BBBBBBB", "BBBBBBB", "BBBBBBB",
                       "BBBBBBB"});
    EXPECT_EQ(mc.CaleMatch(8, 5, 8, 1), 1);
    ExpectCorners(Corner(1, 9), Corner(5, 9));
}

TEST_F(PathTest, SideFrameColumnsPullTheCornersTowardsTheBoard) {
    SetBoard(grids(), {"BBBBBBB", "BBBBBBB", "ABBBBBA", "BBBBBBB", "BBBBBBB", "ABBBBBA", "BBBBBBB",
                       "BBBBBBB"});
    const float pull = 0.3f * mc.MasterStepX;
    EXPECT_EQ(mc.CaleMatch(6, 1, 3, 1), 1);
    ExpectCorners(Corner(0, 3, pull), Corner(0, 6, pull));
    EXPECT_EQ(mc.CaleMatch(6, 7, 3, 7), 1);
    ExpectCorners(Corner(8, 3, -pull), Corner(8, 6, -pull));
}

TEST_F(PathTest, ObstaclesBlockAndRemovedCellsOpen) {
    // Walled in by tiles and two obstacles.
    SetBoard(grids(), {"BBBBBBB", "BBBBBBB", "BBB.BBB", "BA..sBB", "BBBs.AB", "BBB.BBB", "BBBBBBB",
                       "BBBBBBB"});
    mc.TrackPosCount = 5;
    EXPECT_EQ(mc.CaleMatch(4, 6, 5, 2), 0);
    EXPECT_EQ(mc.TrackPosCount, 0);
    // A removed tile's cell is passable at once.
    grids().childCubeObjIdx[5][5] = -1;
    EXPECT_EQ(mc.CaleMatch(4, 6, 5, 2), 1);
}

// Fills the map cells at random: tiles of a few faces, obstacles, holes.
void RandomBoard(MakeCubeShared& board, std::mt19937& rng, int W, int R) {
    std::uniform_real_distribution<float> u(0, 1);
    float tileRate = 0.3f + 0.65f * u(rng);
    float rockRate = 0.15f * u(rng);
    std::vector<std::string> rows(R, std::string(W, '.'));
    for (auto& row : rows)
        for (auto& c : row) {
            float p = u(rng);
            if (p < tileRate)
                c = static_cast<char>('A' + rng() % 5);
            else if (p < tileRate + rockRate)
                c = 's';
        }
    SetBoard(board, rows);
}

// The search as the rule reads, one cell at a time: tile 1's walks (+x, -x, +y, -y), and from
// every corner candidate on them tile 2's four walks, each testing the middle segment where it
// stands in the candidate's column (row). The first success gives the corners.
struct WalkedPath {
    int result = 0;
    int cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;  // corner on tile 1's ray, corner on tile 2's ray
};
WalkedPath WalkLiterally(const MakeCubeShared& b, int x1, int y1, int x2, int y2) {
    if (std::abs(x1 - x2) + std::abs(y1 - y2) == 1) return {2};
    const int maxX = b.DefMaxX, maxY = b.DefMaxY;
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    // Cells a walk from (x, y) heading d visits before something blocks it.
    auto walk = [&](int x, int y, int d, auto&& visit) {
        for (int cx = x + dx[d], cy = y + dy[d]; cx >= 0 && cy >= 0 && cx <= maxX && cy <= maxY;
             cx += dx[d], cy += dy[d]) {
            if (!(d == 2 && cy == maxY) && b.Blocks(cx, cy)) return false;
            if (visit(cx, cy)) return true;
        }
        return false;
    };
    auto columnFree = [&](int x, int ya, int yb) {
        for (int y = std::min(ya, yb); y <= std::max(ya, yb); ++y)
            if (b.Blocks(x, y)) return false;
        return true;
    };
    auto rowFree = [&](int y, int xa, int xb) {
        if (y == maxY) return true;
        for (int x = std::min(xa, xb); x <= std::max(xa, xb); ++x)
            if (b.Blocks(x, y)) return false;
        return true;
    };
    WalkedPath found;
    for (int d1 = 0; d1 < 4; ++d1)
        if (walk(x1, y1, d1, [&](int cx, int cy) {
                for (int d2 = 0; d2 < 4; ++d2)
                    if (walk(x2, y2, d2, [&](int wx, int wy) {
                            const bool ok = d2 < 2 ? wx == cx && columnFree(cx, cy, y2)
                                                   : wy == cy && rowFree(cy, cx, x2);
                            if (ok) found = {1, cx, cy, d2 < 2 ? cx : x2, d2 < 2 ? y2 : cy};
                            return ok;
                        }))
                        return true;
                return false;
            }))
            return found;
    return {};
}

TEST_F(PathTest, CornersAreThoseOfTheWalksInTheirFixedOrderOnRandomBoards) {
    std::mt19937 rng(771);
    const float pull = 0.3f * mc.MasterStepX;
    int withCorners = 0;
    for (int board = 0; board < 1500; ++board) {
        const bool hard = board % 2 == 1;
        RandomBoard(grids(), rng, hard ? 9 : 7, hard ? 10 : 8);
        const int maxX = grids().DefMaxX;
        for (int x1 = 1; x1 < maxX; ++x1)
            for (int y1 = 1; y1 < grids().DefMaxY; ++y1)
                for (int k = 0; k < 4; ++k) {
                    const int x2 = 1 + static_cast<int>(rng() % (maxX - 1));
                    const int y2 = 1 + static_cast<int>(rng() % (grids().DefMaxY - 1));
                    if (!grids().IsTileCell(x1, y1) || !grids().IsTileCell(x2, y2) ||
                        (x1 == x2 && y1 == y2))
                        continue;
                    const WalkedPath want = WalkLiterally(grids(), x1, y1, x2, y2);
                    ASSERT_EQ(mc.CaleMatch(y2, x2, y1, x1), want.result)
                        << "board " << board << " (" << x1 << "," << y1 << ") (" << x2 << "," << y2
                        << ")";
                    if (want.result != 1) continue;
                    ++withCorners;
                    float shift = 0;
                    if (want.cx1 == want.cx2 && want.cx1 == 0) shift = pull;
                    if (want.cx1 == want.cx2 && want.cx1 == maxX) shift = -pull;
                    ExpectCorners(Corner(want.cx1, want.cy1, shift),
                                  Corner(want.cx2, want.cy2, shift));
                    if (HasFailure()) FAIL() << "board " << board;
                }
    }
    EXPECT_GT(withCorners, 10000);
}

TEST_F(PathTest, AgreesWithBreadthFirstSearchOnRandomBoards) {
    std::mt19937 rng(20240611);
    int connected = 0, checked = 0;
    for (int board = 0; board < 4000; ++board) {
        bool hard = board % 2 == 1;
        RandomBoard(grids(), rng, hard ? 9 : 7, hard ? 10 : 8);
        std::vector<std::pair<int, int>> tiles;
        for (int y = 1; y < grids().DefMaxY; ++y)
            for (int x = 1; x < grids().DefMaxX; ++x)
                if (grids().IsTileCell(x, y)) tiles.push_back({x, y});
        if (tiles.size() < 2) continue;
        for (int k = 0; k < 60; ++k) {
            auto [ax, ay] = tiles[rng() % tiles.size()];
            auto [bx, by] = tiles[rng() % tiles.size()];
            if (ax == bx && ay == by) continue;
            int r = mc.CaleMatch(by, bx, ay, ax);
            bool bfs = pairs::Connects(grids(), {ax, ay}, {bx, by});
            ASSERT_EQ(r >= 1, bfs) << "board " << board << " tile1 (" << ax << "," << ay
                                   << ") tile2 (" << bx << "," << by << ")";
            ASSERT_EQ(r == 2, std::abs(ax - bx) + std::abs(ay - by) == 1);
            if (r == 1) {
                ASSERT_EQ(mc.TrackPosCount, 2);
            }
            // Whether a pair connects does not depend on the order of the two tiles.
            ASSERT_EQ(mc.CaleMatch(ay, ax, by, bx) >= 1, bfs);
            connected += bfs;
            ++checked;
        }
        // The greedy count: same count and same first pair as the count done with the BFS,
        // and never more pairs than half the tiles.
        pairs::GreedyCount ref = pairs::CountGreedy(grids());
        ASSERT_EQ(mc.CheckEnPairAmount(), ref.count) << "board " << board;
        ASSERT_LE(ref.count * 2, static_cast<int>(tiles.size()));
        ASSERT_EQ(mc.enPairHitX1, ref.first.a.x);
        ASSERT_EQ(mc.enPairHitY1, ref.first.a.y);
        ASSERT_EQ(mc.enPairHitX2, ref.first.b.x);
        ASSERT_EQ(mc.enPairHitY2, ref.first.b.y);
    }
    // The boards exercise both outcomes.
    EXPECT_GT(connected, checked / 10);
    EXPECT_LT(connected, checked - checked / 10);
}

}  // namespace

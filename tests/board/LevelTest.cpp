// Level maps: the built-in tables, decoding, the limits of the grids, and the map choice.
#include <gtest/gtest.h>

#include <set>

#include "board/LevelTable.h"
#include "board/MakeCube.h"
#include "tests/support/BoardFixture.h"

namespace {

// Printed tile and obstacle counts of every built-in map, in table order.
const std::vector<std::pair<int, int>> kTabDefED0Counts = {{12, 0}, {26, 0}, {34, 0}};
// The pairs are tiles first, obstacles second. The tile counts are even, as a board cleared in
// pairs needs. The last four entries fill the whole map: 52 + 4 = 56 = 7 * 8, so no 'x' cell is
// left in them.
const std::vector<std::pair<int, int>> kTabDefE0Counts = {
    {36, 2}, {42, 0}, {28, 0}, {34, 0}, {42, 0}, {36, 0}, {38, 2}, {34, 2}, {38, 4},
    {36, 2}, {42, 0}, {34, 2}, {34, 2}, {44, 0}, {30, 2}, {38, 0}, {34, 0}, {28, 0},
    {42, 0}, {32, 0}, {40, 0}, {42, 0}, {30, 0}, {38, 0}, {42, 0}, {36, 0}, {42, 2},
    {36, 0}, {32, 0}, {40, 0}, {40, 0}, {24, 0}, {42, 0}, {34, 0}, {38, 2}, {38, 0},
    {40, 0}, {36, 0}, {36, 0}, {38, 0}, {52, 4}, {52, 4}, {52, 4}, {52, 4}};
// These maps are 9 by 10, so the last four entries again leave no 'x' cell: 86 + 4 = 90.
const std::vector<std::pair<int, int>> kTabDefH0Counts = {
    {62, 4}, {64, 4}, {70, 0}, {54, 0}, {64, 2}, {64, 0}, {72, 2}, {72, 0}, {66, 2},
    {60, 0}, {64, 0}, {72, 0}, {64, 2}, {72, 0}, {66, 0}, {60, 0}, {64, 2}, {60, 0},
    {56, 0}, {66, 2}, {72, 0}, {58, 0}, {68, 0}, {60, 0}, {58, 0}, {64, 0}, {56, 2},
    {60, 0}, {70, 0}, {68, 0}, {68, 0}, {50, 0}, {66, 0}, {68, 0}, {70, 0}, {58, 0},
    {42, 0}, {64, 0}, {74, 0}, {72, 2}, {86, 4}, {86, 4}, {86, 4}, {86, 4}};

// GoogleTest builds a new fixture for each test, so grids changed by one test don't reach the
// next. Tests that need a started game build their own BoardScene instead of using rb.
class LevelTest : public ::testing::Test {
  protected:
    MakeCubeShared& grids() { return rb.grids(); }
    boardtest::RuleBoard rb;
};

// Scans the whole grid square, not just the map's W by R part, so cells written outside the map
// are counted too. With code 0 it counts the empty cells.
int CountCells(const MakeCubeShared& board, int stage, int code) {
    int n = 0;
    for (auto& col : board.childCubeObjDef[stage])
        for (int v : col)
            n += v == code;
    return n;
}

TEST_F(LevelTest, BuiltInMapsDecodeToTheirPrintedSizesAndCounts) {
    // A pointer and a size let tables of different lengths share one loop. W and R are the same
    // for all maps of a table.
    struct Table {
        const std::string_view* maps;
        size_t size;
        const std::vector<std::pair<int, int>>* counts;
        int W, R;
    } tables[] = {
        {LevelTable::TabDefED0.data(), LevelTable::TabDefED0.size(), &kTabDefED0Counts, 7, 8},
        {LevelTable::TabDefE0.data(), LevelTable::TabDefE0.size(), &kTabDefE0Counts, 7, 8},
        {LevelTable::TabDefH0.data(), LevelTable::TabDefH0.size(), &kTabDefH0Counts, 9, 10},
    };
    for (auto& t : tables) {
        // This has to stop the test, because the loop below indexes counts with the table's own
        // index and would read past its end if the table were longer.
        ASSERT_EQ(t.size, t.counts->size());
        for (size_t i = 0; i < t.size; ++i) {
            // All maps go into slot 1 one after another, so the counts below also depend on each
            // decode clearing the map before it.
            MakeCube::MapSize s = MakeCube::DecodeLevelMap(grids(), t.maps[i], 1);
            EXPECT_FALSE(s.refused);
            EXPECT_EQ(s.W, t.W) << i;
            EXPECT_EQ(s.R, t.R) << i;
            EXPECT_EQ(s.N, (*t.counts)[i].first) << i;
            EXPECT_EQ(CountCells(grids(), 1, '.'), (*t.counts)[i].first) << i;
            EXPECT_EQ(CountCells(grids(), 1, 's'), (*t.counts)[i].second) << i;
            // The three codes together must cover the map exactly. For the first E0 map that is 36
            // tiles, 2 obstacles and 18 'x' cells, 56 = 7 * 8.
            EXPECT_EQ(CountCells(grids(), 1, '.') + CountCells(grids(), 1, 's') +
                          CountCells(grids(), 1, 'x'),
                      t.W * t.R);
        }
    }
}

TEST_F(LevelTest, DecodingPlacesRowsFromTheTopDown) {
    MakeCube::MapSize s = MakeCube::DecodeLevelMap(grids(), LevelTable::TabDefED0[0], 0);
    EXPECT_EQ(s.W, 7);
    EXPECT_EQ(s.R, 8);
    EXPECT_EQ(s.N, 12);
    const auto& g = grids().childCubeObjDef[0];
    // Map columns start at 1, and the first row of the text lands at y = R = 8, the highest row.
    for (int x = 1; x <= 7; ++x)
        EXPECT_EQ(g[x][8], 'x');
    EXPECT_EQ(g[2][7], '.');
    // Columns 0 and W + 1 = 8 stay 0, which leaves an empty border beside the map.
    EXPECT_EQ(g[0][8], 0);
    EXPECT_EQ(g[8][8], 0);

    MakeCube::DecodeLevelMap(grids(), LevelTable::TabDefE0[0], 1);
    EXPECT_EQ(grids().childCubeObjDef[1][4][5], 's');
    EXPECT_EQ(grids().childCubeObjDef[1][4][4], 's');

    MakeCube::DecodeLevelMap(grids(), LevelTable::TabDefH0[0], 2);
    for (auto [x, y] : {std::pair{4, 7}, {6, 7}, {4, 4}, {6, 4}})
        EXPECT_EQ(grids().childCubeObjDef[2][x][y], 's');
    // The count rules out obstacles anywhere but in the four cells checked above.
    EXPECT_EQ(CountCells(grids(), 2, 's'), 4);
}

TEST_F(LevelTest, UnknownCharacterShiftsItsRowAndRedecodingClearsFirst) {
    // Fills the slot with a large map first; the total of 6 checked below holds only if the next
    // decode clears it.
    MakeCube::DecodeLevelMap(grids(), LevelTable::TabDefH0[5], 3);
    // The first row is "x?.s": '?' uses up column 2 without writing a cell, so '.' lands in column
    // 3 and 's' in column 4. W is still 3, since '?' is not counted as a cell. N is 1 + 3 = 4
    // tiles, and the text after 'z' adds nothing.
    MakeCube::MapSize s = MakeCube::DecodeLevelMap(grids(), "x?.s-...-z tail", 3);
    EXPECT_EQ(s.W, 3);
    EXPECT_EQ(s.R, 2);
    EXPECT_EQ(s.N, 4);
    const auto& g = grids().childCubeObjDef[3];
    EXPECT_EQ(g[1][2], 'x');
    EXPECT_EQ(g[2][2], 0);
    EXPECT_EQ(g[3][2], '.');
    EXPECT_EQ(g[4][2], 's');
    EXPECT_EQ(g[1][1], '.');
    EXPECT_EQ(
        CountCells(grids(), 3, '.') + CountCells(grids(), 3, 's') + CountCells(grids(), 3, 'x'), 6);
    EXPECT_EQ(MakeCube::DecodeLevelMap(grids(), "", 3).W, 0);
}

// Maps past the grids' limits are refused and leave the slot empty; maps at the limits load.
TEST_F(LevelTest, MapsPastTheGridLimitsAreRefused) {
    // Builds n equal rows, each closed by '-', and ends the map with 'z'.
    auto rows = [](int n, const std::string& row) {
        std::string m;
        for (int i = 0; i < n; ++i)
            m += row + "-";
        return m + "z";
    };
    const std::string x48(48, 'x'), x49(49, 'x');
    // The cases sit on both sides of the limits: 48 or 49 columns, 29 or 30 rows, 298 or 300
    // tiles. Unknown characters count towards the columns: 47 cells and two '?' reach column 49
    // and are refused. For the tile limit, substr keeps six rows of 48 tiles with their '-' (6 *
    // 49 characters) and drops the 'z'; 288 + 10 gives 298 and 288 + 12 gives 300.
    struct Case {
        std::string name, map;
        bool refused;
    } cases[] = {
        {"48 cells, 29 rows", rows(29, x48), false},
        {"49 cells in a row", rows(3, x49), true},
        {"47 cells and two unknown characters", rows(2, std::string(47, 'x') + "??"), true},
        {"30 rows", rows(30, "x"), true},
        {"298 tiles", rows(6, std::string(48, '.')).substr(0, 6 * 49) + std::string(10, '.') + "-z",
         false},
        {"300 tiles", rows(6, std::string(48, '.')).substr(0, 6 * 49) + std::string(12, '.') + "-z",
         true},
        {"no row end, very long", std::string(5000, '.'), true},
        {"many row ends", std::string(5000, '-'), true},
    };
    for (auto& c : cases) {
        // Fill the slot so that a refusal visibly empties it.
        MakeCube::DecodeLevelMap(grids(), LevelTable::TabDefH0[0], 4);
        MakeCube::MapSize s = MakeCube::DecodeLevelMap(grids(), c.map, 4);
        EXPECT_EQ(s.refused, c.refused) << c.name;
        if (c.refused) {
            EXPECT_EQ(s.W + s.R + s.N, 0) << c.name;
            // The border is included, so a refusal must leave no cell of the old map and none of a
            // partly decoded new one.
            EXPECT_EQ(CountCells(grids(), 4, 0), MakeCube::GridSide * MakeCube::GridSide) << c.name;
        }
    }
}

TEST_F(LevelTest, FirstGameOfEasyModeUsesTheIntroductoryMaps) {
    // A negative record counts as no games played, the same as 0.
    for (int record : {-1, 0, -3}) {
        boardtest::BoardScene scene({.selLevel = 0, .recordAllCount = record});
        MakeCube& b = scene.board();
        EXPECT_EQ(b.RecordCount, 0);
        EXPECT_EQ(b.CardDefAmounts[0], 12);
        EXPECT_EQ(b.CardDefAmounts[1], 26);
        EXPECT_EQ(b.CardDefAmounts[2], 34);
        // Easy mode has three stages, so the fourth amount stays 0.
        EXPECT_EQ(b.CardDefAmounts[3], 0);
        // DefMaxX and DefMaxY are one past the last map cell, 7 + 1 and 8 + 1, so loops over the
        // map run from 1 while below them. ExtDefMaxY is 20 more than DefMaxY.
        EXPECT_EQ(scene.shared().MakeCube.DefMaxX, 8);
        EXPECT_EQ(scene.shared().MakeCube.DefMaxY, 9);
        EXPECT_EQ(b.ExtDefMaxY, 29);
    }
}

TEST_F(LevelTest, LaterGamesAndTheHardModeDrawFromTheirTables) {
    // Which map is drawn depends on the seed, so only membership is checked: the amount must be
    // one that occurs in the mode's table.
    std::set<int> easy, hard;
    for (auto& c : kTabDefE0Counts)
        easy.insert(c.first);
    for (auto& c : kTabDefH0Counts)
        hard.insert(c.first);
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        boardtest::BoardScene e({.selLevel = 0, .recordAllCount = 5000, .seed = seed});
        // The record is capped at 1999.
        EXPECT_EQ(e.board().RecordCount, 1999);
        for (int s = 0; s < 3; ++s)
            EXPECT_TRUE(easy.count(e.board().CardDefAmounts[s]));
        EXPECT_EQ(e.board().CardDefAmounts[3], 0);

        // A record of -1 still draws from the hard table; the introductory maps belong to easy
        // mode alone.
        boardtest::BoardScene h({.selLevel = 1, .recordAllCount = -1, .seed = seed});
        for (int s = 0; s < 4; ++s)
            EXPECT_TRUE(hard.count(h.board().CardDefAmounts[s]));
        EXPECT_EQ(h.shared().MakeCube.DefMaxX, 10);
        EXPECT_EQ(h.shared().MakeCube.DefMaxY, 11);
        EXPECT_EQ(h.board().ExtDefMaxY, 31);
    }
}

TEST_F(LevelTest, GroundOfTheFirstIntroductoryMap) {
    boardtest::BoardScene scene;
    eng::GameObject* group = scene.engine().find("FrameGroups/FrameGroup0");
    ASSERT_NE(group, nullptr);
    int grass = 0, floor0 = 0, floor1 = 0, rocks = 0;
    for (auto* c : group->children()) {
        grass += c->name() == "GroundGress";
        floor0 += c->name() == "GroundFrame0";
        floor1 += c->name() == "GroundFrame1";
        rocks += c->name() == "Obstacle";
    }
    // The map has 7 * 8 = 56 cells, 12 of them tiles. The other 44 get grass, and the tile cells
    // get one of the two floor pieces.
    EXPECT_EQ(grass, 44);
    EXPECT_EQ(floor0 + floor1, 12);
    EXPECT_EQ(rocks, 0);
    // Cell (2, 7): 2 + 7 is odd.
    MakeCube& b = scene.board();
    // The board lies in the x-z plane: a cell's y becomes the world's z, and the ground sits
    // slightly below height 0.
    eng::Vec3 want{b.CaleLocPointX(2), -0.05f, b.CaleLocPointY(7)};
    int found = 0;
    for (auto* c : group->children())
        if (Distance(c->localPosition(), want) < 1e-4f) {
            EXPECT_EQ(c->name(), "GroundFrame1");
            ++found;
        }
    // Without this the name check could pass by never finding a piece at that point.
    EXPECT_EQ(found, 1);
    EXPECT_NEAR(group->position().x, -4.5f, 1e-5f);
}

// An obstacle cell gets its ground and, leaning back, the obstacle piece at its offset.
TEST_F(LevelTest, ObstacleCellsGetGroundAndALeaningObstacle) {
    // Many maps have no obstacle, so several seeds are tried and the final check makes sure that
    // at least one was met.
    int seen = 0;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        boardtest::BoardScene scene({.selLevel = 1, .seed = seed});
        MakeCube& b = scene.board();
        for (int stage = 0; stage < 4; ++stage) {
            eng::GameObject* group =
                scene.engine().find("FrameGroups/FrameGroup" + std::to_string(stage));
            ASSERT_NE(group, nullptr);
            // Counts the pieces instead of stopping at the first match, so a piece placed twice on
            // one cell fails as well.
            auto pieceAt = [&](const char* name, eng::Vec3 at) {
                int n = 0;
                for (auto* c : group->children())
                    n += c->name() == name && Distance(c->localPosition(), at) < 1e-4f;
                return n;
            };
            int rocks = 0;
            for (auto* c : group->children())
                if (c->name() == "Obstacle") {
                    ++rocks;
                    EXPECT_NEAR(c->eulerAngles().x, 15, 1e-3f);
                }
            EXPECT_EQ(rocks, CountCells(scene.shared().MakeCube, stage, 's'));
            for (int y = 1; y < scene.shared().MakeCube.DefMaxY; ++y)
                for (int x = 1; x < scene.shared().MakeCube.DefMaxX; ++x) {
                    if (scene.shared().MakeCube.childCubeObjDef[stage][x][y] != 's') continue;
                    const float X = b.CaleLocPointX(x), Y = b.CaleLocPointY(y);
                    EXPECT_EQ(pieceAt("GroundGress", {X, -0.05f, Y}), 1);
                    // The offset moves the obstacle a little sideways, up and towards smaller z
                    // from the cell's point, while its grass stays on the point itself.
                    EXPECT_EQ(pieceAt("Obstacle", {X + 0.01f, 0.07f, Y - 0.11f}), 1);
                    ++seen;
                }
        }
    }
    EXPECT_GT(seen, 0);
}

TEST_F(LevelTest, LayoutPositionsAndScreenShift) {
    // The offset changes in steps, not smoothly: 0.51 and 0.5625 share 0.15, while 0.62 and 0.63
    // fall on different steps.
    struct Ratio {
        float rate, offset;
    } ratios[] = {{0.5625f, 0.15f}, {0.75f, -0.015f}, {720.0f / 1560.0f, 0.2f},
                  {0.62f, 0.1f},    {0.51f, 0.15f},   {0.63f, 0.03f}};
    for (auto& r : ratios)
        EXPECT_FLOAT_EQ(MakeCube::ScreenOffsetFor(r.rate), r.offset);

    MakeCube& mc = rb.mc();
    // The cell points are computed from these values, so they are set before the first call.
    grids().DefMaxX = 8;
    grids().DefMaxY = 9;
    mc.ScreenOffsetY = 0.15f;
    // Columns are 0.285 apart and centred on DefMaxX / 2 = 4, so x = 7 gives 3 * 0.285 = 0.855.
    for (auto [x, want] : {std::pair{0, -1.14f}, {1, -0.855f}, {4, 0.0f}, {7, 0.855f}, {8, 1.14f}})
        EXPECT_NEAR(mc.CaleLocPointX(x), want, 1e-5f);
    // Rows are 0.345 apart: from row 1 to row 8 is 7 * 0.345 = 2.415.
    EXPECT_NEAR(mc.CaleLocPointY(1), -0.9368f, 1e-4f);
    EXPECT_NEAR(mc.CaleLocPointY(8), 1.4782f, 1e-4f);
    EXPECT_NEAR(mc.CaleLocPointY(9), 1.8232f, 1e-4f);
    // A tile of stage 1 in cell (2, 3).
    EXPECT_NEAR(mc.CaleLocPointX(2) + grids().FrameDefPos[1].x, -2.07f, 1e-5f);
    EXPECT_NEAR(mc.CaleLocPointY(3) + grids().FrameDefPos[1].z - 0.07f, -2.6168f, 1e-4f);
    // A wider map moves the centre to column 5 and keeps the spacing: x = 10 gives 5 * 0.285 =
    // 1.425.
    grids().DefMaxX = 10;
    for (auto [x, want] : {std::pair{1, -1.14f}, {5, 0.0f}, {9, 1.14f}, {10, 1.425f}})
        EXPECT_NEAR(mc.CaleLocPointX(x), want, 1e-5f);
}

}  // namespace

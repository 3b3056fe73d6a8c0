// The deal and the first lay-out replayed by hand on a copy of the engine's random generator:
// the same draws in the same order give the same board, the same count and leave the generator
// at the same place. A change in the number, range or order of the draws shows here even when
// the board still looks right.
#include <gtest/gtest.h>

#include <vector>

#include "board/MakeCube.h"
#include "board/PairFinder.h"
#include "effects/AniCellScript.h"
#include "menu/MenuScript.h"
#include "play/PlayScript.h"
#include "tests/support/BoardFixture.h"

using boardtest::BoardScene;

namespace {

struct Replay {
    MakeCube::Grid idx{}, type{};
    std::vector<int> deal;
    std::vector<float> delay = std::vector<float>(MakeCube::TileSlots, 0);  // by tile index
};

// Faces in pairs of pairs from face 0 on, then 1000 swaps of two drawn entries.
std::vector<int> DealList(int n, eng::Random& rnd) {
    std::vector<int> buf(310, 0);
    for (int p = 0, f = 0;; p += 4, ++f) {
        buf[p] = buf[p + 1] = f;
        if (p + 2 >= n) break;
        buf[p + 2] = buf[p + 3] = f;
        if (p + 4 >= n) break;
    }
    for (int i = 0; i < 1000; ++i) {
        int a = rnd.range(0, n);
        int b = rnd.range(0, n);
        std::swap(buf[a], buf[b]);
    }
    return buf;
}

// Tile indices in scan order from the lowest row; obstacles get their codes.
void CreateCells(Replay& r, const MakeCubeShared& board, const MakeCube::Grid& def, int n,
                 int rows) {
    for (auto& col : r.idx)
        col.fill(-1);
    r.type = board.childCubeObjType;
    int i = 1;
    for (int y = 1; y < rows; ++y)
        for (int x = 1; x < board.DefMaxX; ++x) {
            if (def[x][y] == mapcode::Obstacle)
                r.idx[x][y] = r.type[x][y] = cell::ObstacleCode(x, y);
            if (def[x][y] != mapcode::Tile) continue;
            if (i > n) return;
            r.idx[x][y] = i;
            r.type[x][y] = r.deal[i - 1];
            ++i;
        }
}

// One lay-out: collect, 500 swaps, write back, then one grow-in delay drawn per tile in the
// same scan order.
void LayOut(Replay& r, int maxX, int rows, eng::Random& rnd) {
    struct Entry {
        int idx, face, deal;
    };
    std::vector<Entry> e;
    auto isTile = [&](int x, int y) { return cell::IsTile(r.idx[x][y]); };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < maxX; ++x)
            if (isTile(x, y)) e.push_back({r.idx[x][y], r.type[x][y], r.deal[e.size()]});
    const int n = static_cast<int>(e.size());
    for (int i = 0; i < 500; ++i) {
        int c = rnd.range(0, n);
        int d = rnd.range(0, n);
        std::swap(e[c], e[d]);
    }
    int m = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < maxX; ++x)
            if (isTile(x, y)) {
                r.idx[x][y] = e[m].idx;
                r.type[x][y] = e[m].face;
                r.deal[m] = e[m].deal;
                ++m;
            }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < maxX; ++x)
            if (isTile(x, y)) r.delay[r.idx[x][y]] = rnd.range(-0.1f, 0.75f) + 0.3f;
}

TEST(DealSequence, StageStartAndFirstLayOutFollowTheRandomDraws) {
    for (uint64_t seed = 1; seed <= 6; ++seed)
        for (int level : {0, 1}) {
            BoardScene s({.selLevel = level, .recordAllCount = 3, .seed = seed});
            MakeCube& b = s.board();
            const int stage = static_cast<int>(seed % (level == 0 ? 3 : 4));
            const int n = b.CardDefAmounts[stage];
            eng::Random rnd = s.engine().random();

            Replay r;
            r.deal = DealList(n, rnd);
            const MakeCubeShared& grids = s.shared().MakeCube;
            CreateCells(r, grids, grids.childCubeObjDef[stage], n, b.ExtDefMaxY);
            pairs::GreedyCount want;
            for (int attempt = 0; attempt < 50 && want.count == 0; ++attempt) {
                LayOut(r, grids.DefMaxX, b.ExtDefMaxY, rnd);
                // The count of the replayed board, with the independent search.
                MakeCubeShared replayed = grids;
                replayed.childCubeObjIdx = r.idx;
                replayed.childCubeObjType = r.type;
                want = pairs::CountGreedy(replayed);
            }

            s.startStage(stage);
            const std::string at =
                "seed " + std::to_string(seed) + " level " + std::to_string(level);
            for (int x = 0; x < MakeCube::GridSide; ++x)
                for (int y = 0; y < MakeCube::GridSide; ++y) {
                    ASSERT_EQ(s.shared().MakeCube.childCubeObjIdx[x][y], r.idx[x][y]) << at;
                    if (r.idx[x][y] > 0) {
                        ASSERT_EQ(s.shared().MakeCube.childCubeObjType[x][y], r.type[x][y]) << at;
                    }
                }
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(s.shared().MenuScript.TabDefBuf[i], r.deal[i]) << at;
            for (int t = 1; t <= n; ++t) {
                auto* cell = b.childCubeObj[t]->getComponent<AniCellScript>();
                ASSERT_NE(cell, nullptr) << at;
                ASSERT_EQ(cell->StartDelayTime, r.delay[t]) << at << " tile " << t;
            }
            EXPECT_EQ(s.shared().PlayScript.enPairAmounmt, want.count) << at;
            EXPECT_EQ(b.enPairHitX1, want.first.a.x) << at;
            EXPECT_EQ(b.enPairHitY1, want.first.a.y) << at;
            EXPECT_EQ(b.enPairHitX2, want.first.b.x) << at;
            EXPECT_EQ(b.enPairHitY2, want.first.b.y) << at;
            EXPECT_EQ(s.engine().random().next(), rnd.next()) << at;
        }
}

}  // namespace

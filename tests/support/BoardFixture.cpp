/*
 * Turns text drawings into the grids the board works on, and runs the real board content headless.
 * SetBoard writes the cell and face grids directly, with no tile objects behind them, so it serves
 * checks of the pure rules. BoardScene builds the content, runs one frame and then drives it by
 * engine messages: a stage is started first, then tiles are tapped, with waitIdle running the
 * frames in between.
 */
#include "tests/support/BoardFixture.h"

#include <algorithm>

#include "scenes/Scenes.h"

namespace boardtest {

int SetBoard(MakeCubeShared& board, const std::vector<std::string>& rows) {
    for (auto& col : board.childCubeObjIdx)
        col.fill(cell::Empty);
    for (auto& col : board.childCubeObjType)
        col.fill(0);
    const int R = static_cast<int>(rows.size());
    int W = 0;
    for (auto& r : rows)
        W = std::max(W, static_cast<int>(r.size()));
    // Leaves an open column and row past the drawing, matching x = 0 and y = 0 before it, so a
    // path can run round the edge. Four letters across fill x = 1..4 and give DefMaxX 5.
    board.DefMaxX = W + 1;
    board.DefMaxY = R + 1;
    int n = 0;
    for (int y = 1; y <= R; ++y) {
        // With three rows, y = 1 reads rows[2], the last one drawn.
        const std::string& row = rows[R - y];
        for (int x = 1; x <= static_cast<int>(row.size()); ++x) {
            char c = row[x - 1];
            if (c == 's') {
                board.childCubeObjIdx[x][y] = board.childCubeObjType[x][y] =
                    cell::ObstacleCode(x, y);
            } else if (c >= 'A' && c <= 'Z') {
                // Counts from 1, because a path may cross cells holding 0 or less.
                board.childCubeObjIdx[x][y] = ++n;
                board.childCubeObjType[x][y] = c - 'A';
            }
        }
    }
    return n;
}

RuleBoard::RuleBoard() : mc_(&app_.engine().createObject("Scripts")->addComponent<MakeCube>()) {}

BoardScene::BoardScene() : BoardScene(Options{}) {}

BoardScene::BoardScene(const Options& o) {
    eng::HeadlessConfig cfg;
    cfg.seed = o.seed;
    cfg.frameTime = o.frameTime;
    cfg.width = o.width;
    cfg.height = o.height;
    app_ = std::make_unique<eng::HeadlessApp>(cfg);
    shared().MenuScript.SelLevel = o.selLevel;
    // Values below -1 are stored too; -1 alone leaves the key out.
    if (o.recordAllCount >= 0 || o.recordAllCount < -1)
        app_->prefs().setInt("RecordAllCount", o.recordAllCount);
    RegisterBoardTemplates(engine());
    BuildBoardSceneContent(engine());
    board_ = engine().findBehaviour<MakeCube>();
    line_ = engine().findBehaviour<DrawLineProc>();
    app_->step();  // first frame: maps, ground
}

void BoardScene::startStage(int stage) {
    engine().sendMessage("Scripts", "StartNewLevel", stage);
    app_->runUntil([&] { return board_->RunStep == 1002; }, 600);
}

eng::GameObject* BoardScene::cardAt(int x, int y) {
    int idx = shared().MakeCube.childCubeObjIdx[x][y];
    // Checked before the lookup, as an obstacle's code is not an index into childCubeObj.
    if (!cell::IsTile(idx)) return nullptr;
    eng::GameObject* tile = board_->childCubeObj[idx].get();
    return tile ? tile->find("Cards/Card") : nullptr;
}

void BoardScene::tap(int x, int y) {
    engine().sendMessage("Scripts", "SeledObject", eng::ObjRef(cardAt(x, y)));
}

bool BoardScene::waitIdle(int maxFrames) {
    return app_->runUntil(
        [&] {
            return board_->BusyTime <= 0 && board_->StartCheckEnPairAmountTime <= 0 &&
                   board_->RepTime <= 0;
        },
        maxFrames);
}

}  // namespace boardtest

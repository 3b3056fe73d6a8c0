#include "tests/support/BoardFixture.h"

#include <algorithm>

#include "menu/MenuScript.h"
#include "play/PlayScript.h"
#include "scenes/Scenes.h"

namespace boardtest {

void ResetAllStatics() {
    ResetSharedState();
}

int SetBoard(const std::vector<std::string>& rows) {
    for (auto& col : MakeCube::childCubeObjIdx)
        col.fill(-1);
    for (auto& col : MakeCube::childCubeObjType)
        col.fill(0);
    const int R = static_cast<int>(rows.size());
    int W = 0;
    for (auto& r : rows)
        W = std::max(W, static_cast<int>(r.size()));
    MakeCube::DefMaxX = W + 1;
    MakeCube::DefMaxY = R + 1;
    int n = 0;
    for (int y = 1; y <= R; ++y) {
        const std::string& row = rows[R - y];
        for (int x = 1; x <= static_cast<int>(row.size()); ++x) {
            char c = row[x - 1];
            if (c == 's') {
                MakeCube::childCubeObjIdx[x][y] = MakeCube::childCubeObjType[x][y] =
                    1100 + 100 * x + y;
            } else if (c >= 'A' && c <= 'Z') {
                MakeCube::childCubeObjIdx[x][y] = ++n;
                MakeCube::childCubeObjType[x][y] = c - 'A';
            }
        }
    }
    return n;
}

BoardScene::BoardScene() : BoardScene(Options{}) {}

BoardScene::BoardScene(const Options& o) {
    ResetAllStatics();
    MenuScript::SelLevel = o.selLevel;
    eng::HeadlessConfig cfg;
    cfg.seed = o.seed;
    cfg.frameTime = o.frameTime;
    cfg.width = o.width;
    cfg.height = o.height;
    app_ = std::make_unique<eng::HeadlessApp>(cfg);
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
    int idx = MakeCube::childCubeObjIdx[x][y];
    if (idx < 1 || idx > 1000) return nullptr;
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

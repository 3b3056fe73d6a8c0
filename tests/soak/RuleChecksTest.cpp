// The soak's checks must see what they are there to see: a board put out of order in the middle
// of a game, and an object that outlives its game.
#include <gtest/gtest.h>

#include <functional>

#include "board/MakeCube.h"
#include "play/PlayScript.h"
#include "tools/sim/BoardInvariants.h"
#include "tools/sim/SimSession.h"

namespace {

// A game of the easy mode with a few pairs removed.
class MidGame : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::SessionOptions o;
        o.checkInvariants = true;
        session_ = std::make_unique<sim::Session>(o);
        std::string failure;
        ASSERT_TRUE(session_->startGame(0, failure)) << failure;
        for (int i = 0; i < 60 * 120 && session_->player().pairsRemoved() < 3; ++i) {
            session_->player().beforeFrame(session_->app().frameTime());
            session_->step();
        }
        ASSERT_GE(session_->player().pairsRemoved(), 3);
        ASSERT_TRUE(session_->takeViolations().empty());
        board_ = session_->engine().findBehaviour<MakeCube>();
        ASSERT_NE(board_, nullptr);
    }

    // The first tile cell of the board.
    std::pair<int, int> FirstTile() {
        for (int x = 0; x < MakeCube::GridSide; ++x)
            for (int y = 0; y < MakeCube::GridSide; ++y)
                if (SharedState(session_->engine()).MakeCube.IsTileCell(x, y)) return {x, y};
        return {-1, -1};
    }

    std::unique_ptr<sim::Session> session_;
    MakeCube* board_ = nullptr;
};

TEST_F(MidGame, EachBrokenBoardRuleIsReported) {
    const struct {
        const char* what;
        std::function<void(MakeCube&, int x, int y)> breakIt;
    } cases[] = {
        {"tile count off by two",
         [](MakeCube& b, int, int) { SharedState(b.engine()).PlayScript.CardAmount += 2; }},
        {"one tile's face changed",
         [](MakeCube& b, int x, int y) {
             auto& type = SharedState(b.engine()).MakeCube.childCubeObjType;
             type[x][y] = (type[x][y] + 1) % 34;
         }},
        {"a tile object renamed",
         [](MakeCube& b, int x, int y) {
             b.childCubeObj[SharedState(b.engine()).MakeCube.childCubeObjIdx[x][y]]->setName(
                 "MJ:1:49:49");
         }},
        {"a tile cell emptied under its tile",
         [](MakeCube& b, int x, int y) {
             SharedState(b.engine()).MakeCube.childCubeObjIdx[x][y] = cell::Empty;
         }},
    };
    const auto [x, y] = FirstTile();
    ASSERT_GE(x, 0);
    for (const auto& c : cases) {
        SetUp();
        c.breakIt(*board_, x, y);
        std::vector<std::string> found;
        EXPECT_GT(sim::CheckBoardInvariants(session_->engine(), found), 0) << c.what;
    }
}

TEST(MenuVisits, AnObjectKeptPastItsGameIsFoundAtTheMenu) {
    sim::SessionOptions o;
    sim::Session session(o);
    // A whole game takes the count at the menu before and after it.
    ASSERT_TRUE(session.playGame(0).finished);
    ASSERT_TRUE(session.takeViolations().empty());
    std::string failure;
    ASSERT_TRUE(session.startGame(1, failure)) << failure;
    session.engine().dontDestroyOnLoad(session.engine().createObject("Leftover"));
    session.engine().loadScene("Menu");
    ASSERT_TRUE(session.runUntilScene("Menu", 10));
    EXPECT_EQ(session.takeViolations().size(), 1u);
}

}  // namespace

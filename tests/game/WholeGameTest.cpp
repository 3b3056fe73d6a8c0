// Whole games from the start-up scene, played by the autoplayer through the input path.
#include <gtest/gtest.h>

#include "board/MakeCube.h"
#include "tests/support/GameFixture.h"

using gametest::Game;
using gametest::GameOptions;

TEST(WholeGame, FirstEasyGameOnFreshStore) {
    Game g;
    ASSERT_TRUE(g.playWholeGame(0));
    EXPECT_EQ(g.prefs().getInt("RecordAllCount"), 1);
}

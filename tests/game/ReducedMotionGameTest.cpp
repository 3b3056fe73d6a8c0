// Reduced motion in whole games: every camera flight (the opening tour, the moves between
// boards) is a cut, and the game keeps every time it had: the same seed plays the same game,
// line by line of its log at the same moments, to the same final time.
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/GameFixture.h"

using gametest::Game;
using gametest::GameOptions;

TEST(ReducedMotionGame, FlightsAreCutsWithTheSameTimings) {
    for (int mode : {0, 1}) {
        struct Run {
            std::vector<Game::Entry> timeline;
            float finalTime = 0;
            int betweenViews = 0;  // frames whose camera stood between two board views
            int views = 0;         // cuts from one view to another
        } runs[2];
        for (bool reduced : {false, true}) {
            GameOptions o;
            o.reducedMotion = reduced;
            Game g(o);
            Run& run = runs[reduced];
            ASSERT_TRUE(g.startGame(mode));
            std::optional<eng::Vec3> last;
            bool done = g.playUntil(
                [&] {
                    PlayScript* p = g.play();
                    eng::Camera* cam = g.engine().mainCamera();
                    if (!p || !cam) return false;
                    const eng::Vec3 at = cam->gameObject().position();
                    bool onView = false;
                    for (int i = 1; i <= 4; ++i)
                        onView = onView || eng::Distance(at, p->camDefPos(i)) < 1e-4f;
                    if (!onView) ++run.betweenViews;
                    if (last && eng::Distance(at, *last) > 1e-4f) ++run.views;
                    last = at;
                    return p->gameOverType() == 2900;
                },
                60 * 60 * 20);
            ASSERT_TRUE(done) << mode << " " << reduced;
            run.timeline = g.timeline;
            run.finalTime = g.play()->currentRunTime();
        }
        EXPECT_GT(runs[0].betweenViews, 60) << mode;  // the camera flies
        EXPECT_EQ(runs[1].betweenViews, 0) << mode;   // it never stands between two views
        // The tour's legs and one move per further board (a leg to where it is shows no cut).
        EXPECT_EQ(runs[1].views, mode ? 4 + 3 : 3 + 2) << mode;
        EXPECT_EQ(runs[1].finalTime, runs[0].finalTime) << mode;
        ASSERT_EQ(runs[1].timeline.size(), runs[0].timeline.size()) << mode;
        for (size_t i = 0; i < runs[0].timeline.size(); ++i) {
            ASSERT_EQ(runs[1].timeline[i].line, runs[0].timeline[i].line) << mode << " " << i;
            ASSERT_EQ(runs[1].timeline[i].time, runs[0].timeline[i].time)
                << mode << " " << runs[0].timeline[i].line;
        }
    }
}

// The new-record banner: shown on the final panel of a game that set a new best time, where the
// player sees it, and only then.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/TextProc.h"
#include "tests/support/GameFixture.h"

namespace {

struct Box {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};

// Where the banner's picture lies on the screen.
Box OnScreen(eng::Engine& e, const eng::GameObject& banner) {
    Box b;
    const eng::GameObject* pic = banner.find("Picture");
    if (!pic) return b;
    const eng::Mat4 m = pic->localToWorld();
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f}) {
            eng::Vec3 s = e.worldToScreenPoint(*e.mainCamera(), m.transformPoint({x, y, 0}));
            b = {std::min(b.left, s.x), std::min(b.top, s.y), std::max(b.right, s.x),
                 std::max(b.bottom, s.y)};
        }
    return b;
}

}  // namespace

TEST(RecordBanner, AFinishedGameWithANewBestTimeShowsItBelowTheFinalPanel) {
    struct Case {
        int w, h;
    } sizes[] = {{1080, 1920}, {1080, 2340}, {2048, 1536}};
    for (const Case& c : sizes) {
        gametest::GameOptions o;
        o.width = c.w;
        o.height = c.h;
        gametest::Game g(o);
        // A player who has finished games before, with a slow best time.
        g.prefs().setInt("RecordAllCount", 4);
        g.prefs().setFloat("RecordTime0_0", 3600);
        ASSERT_TRUE(g.playWholeGame(0));
        ASSERT_TRUE(g.play()->newBestTime());
        auto* text = g.engine().find("Banners")->getComponent<TextProc>();
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->newRecordBanner(), nullptr) << c.w << "x" << c.h;
        EXPECT_TRUE(g.app().logged("Create new record text!\n"));
        g.app().stepSeconds(1.2f - text->newRecordAge());  // at rest
        const Box b = OnScreen(g.engine(), *text->newRecordBanner());
        const eng::Rect safe = g.engine().screen().safeArea();
        const eng::Rect frame = eng::ResolveUiRect(
            *g.engine().find("FinalPanel/FinalPass/Canvas/FrameImage"), g.engine().screen());
        const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_GE(b.left, safe.x) << where;
        EXPECT_LE(b.right, safe.x + safe.w) << where;
        EXPECT_LE(b.bottom, safe.y + safe.h) << where;
        EXPECT_GE(b.top, frame.y + frame.h) << where;  // clear of the panel, below it
        EXPECT_GT(b.right - b.left, frame.w * 0.5f) << where;
        // It leaves again behind the panel and is gone 5.5 s after it came.
        g.app().stepSeconds(4.5f);
        EXPECT_EQ(text->newRecordBanner(), nullptr) << where;
    }
}

TEST(RecordBanner, NoBannerWithoutANewBestTime) {
    gametest::Game g;
    g.prefs().setInt("RecordAllCount", 4);
    g.prefs().setFloat("RecordTime0_0", 11);  // faster than any game
    ASSERT_TRUE(g.playWholeGame(0));
    EXPECT_FALSE(g.play()->newBestTime());
    g.app().stepSeconds(1.0f);
    EXPECT_EQ(g.engine().find("Banners")->getComponent<TextProc>()->newRecordBanner(), nullptr);
    EXPECT_FALSE(g.app().logged("Create new record text!\n"));
    // The very first game finished on a device sets no best time, so it shows no banner either.
    gametest::Game first;
    ASSERT_TRUE(first.playWholeGame(0));
    EXPECT_FALSE(first.play()->newBestTime());
}

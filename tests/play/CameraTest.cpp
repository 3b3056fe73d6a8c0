// Camera set-up by screen shape and mode, and the board move.
#include "tests/play/PlayTestScene.h"

using playtest::PlayScene;
using playtest::SceneOptions;

// Each screen shape runs in both modes, and one frame is enough for the set-up to be readable. The
// shape is width / height, and exact limits are listed because they belong to the wider band:
// 740/1000 = 0.74 still gives 30 and 35, while 500/1000 = 0.5 already gives 31 and 39.
TEST(PlayCamera, FieldOfViewBackPanelAndOffsetByScreenShape) {
    struct Case {
        int width, height;
        float easyFov, hardFov, hardBackY, offsetZ;
    } cases[] = {
        {1440, 1920, 22, 27, -8.5f, -6},      // 0.75
        {740, 1000, 30, 35, -7.6f, -5.5f},    // exactly 0.74
        {1080, 1920, 30, 35, -7.6f, -5.5f},   // 0.5625
        {510, 1000, 30, 35, -7.6f, -5.5f},    // exactly 0.51
        {500, 1000, 31, 39, -6.95f, -5.5f},   // 0.5
        {480, 1000, 31, 39, -6.95f, -5.5f},   // exactly 0.48
        {1080, 2340, 34, 44, -6.35f, -5.5f},  // 0.4615
    };
    for (auto& c : cases)
        for (int mode : {0, 1}) {
            SceneOptions o;
            o.mode = mode;
            o.width = c.width;
            o.height = c.height;
            PlayScene s(o);
            eng::GameObject* back = s.engine().find("Background/BackPanel");
            // Read before the first frame, since easy mode must leave the panel at this height.
            eng::Vec3 before = back->position();
            s.app().step();
            eng::GameObject* cam = s.engine().find("Main Camera");
            EXPECT_FLOAT_EQ(cam->getComponent<eng::Camera>()->fieldOfView,
                            mode ? c.hardFov : c.easyFov)
                << c.width << "x" << c.height << " mode " << mode;
            EXPECT_FLOAT_EQ(back->position().y, mode ? c.hardBackY : before.y);
            for (int i = 0; i < 4; ++i) {
                // Views count from 1 but the frames from 0, so view 1 belongs to FrameDefPos[0].
                eng::Vec3 v = s.play().camDefPos(i + 1);
                eng::Vec3 want = s.shared().MakeCube.FrameDefPos[static_cast<size_t>(i)] +
                                 eng::Vec3{0, 6, c.offsetZ};
                EXPECT_EQ(v, want);
            }
            EXPECT_EQ(cam->position(), s.play().camDefPos(1));
        }
}

// The opening tour also moves the camera, so the test waits for play before asking for moves of
// its own.
TEST(PlayCamera, BoardMoveWaitsThenFliesOneSecondAndSnaps) {
    PlayScene s;
    ASSERT_TRUE(s.runToPlay());
    float dt = s.app().frameTime();
    eng::GameObject* cam = s.engine().find("Main Camera");
    // A move to the board already shown still takes the whole time.
    s.play().SetMainCameraPos(0, 1);
    float start = s.engine().time();
    ASSERT_TRUE(s.app().runUntil([&] { return s.play().changeStageFlag(); }, 500));
    // 1.05 s of waiting plus 1 s of flight; at 1/32 s a frame the tolerance is 0.0625 s.
    EXPECT_NEAR(s.engine().time() - start, 2.05f, 2 * dt);
    // To the far board: 9 units at 12 per second do not arrive in 1 s; the camera snaps.
    s.play().SetMainCameraPos(3, 1);
    // Past the wait and halfway through the flight.
    s.app().stepSeconds(1.05f + 0.5f);
    EXPECT_GT(eng::Distance(cam->position(), s.play().camDefPos(4)), 2.0f);
    ASSERT_TRUE(s.app().runUntil([&] { return s.play().changeStageFlag(); }, 500));
    EXPECT_EQ(cam->position(), s.play().camDefPos(4));
    EXPECT_TRUE(s.app().logged(" ChangeStageFlag True"));
    // An index past the last board changes nothing.
    s.play().SetMainCameraPos(4, 1);
    // The flag is still true because no move began, and the index keeps the 3 of the last move.
    EXPECT_TRUE(s.play().changeStageFlag());
    EXPECT_EQ(s.play().camPosIdx(), 3);
}

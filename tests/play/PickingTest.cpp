// Taps become "SeledObject" through the camera ray; Page Up and Page Down move the camera.
#include "tests/play/PlayTestScene.h"

using playtest::PlayScene;
using playtest::SceneOptions;

namespace {

// A tile-like object: tile -> Cards -> Card with a collider, at a world point.
eng::GameObject* PutCard(eng::Engine& e, eng::Vec3 at) {
    eng::GameObject* tile = e.createObject("MJ:1:2:2");
    tile->setPosition(at);
    eng::GameObject* cards = e.createObject("Cards", tile);
    eng::GameObject* card = e.createObject("Card", cards);
    card->addComponent<eng::BoxCollider>().size = {0.27f, 0.04f, 0.33f};
    return card;
}

eng::Vec2 ScreenOf(PlayScene& s, eng::Vec3 world) {
    eng::Camera* cam = s.play()._camPlayer->getComponent<eng::Camera>();
    eng::Vec3 p = s.engine().worldToScreenPoint(*cam, world);
    return {p.x, p.y};
}

int Selections(const PlayScene& s) {
    int n = 0;
    for (auto& m : const_cast<PlayScene&>(s).board().messages)
        n += m.name == "SeledObject";
    return n;
}

}  // namespace

TEST(PlayPicking, TapsReachTheBoardOnlyOnCards) {
    PlayScene s;
    ASSERT_TRUE(s.runToPlay());
    eng::Vec3 at = s.shared().MakeCube.FrameDefPos[0] + eng::Vec3{0, 0, -1.0f};
    PutCard(s.engine(), at);
    eng::Vec2 p = ScreenOf(s, at);
    s.app().tap(p);
    s.app().step();
    EXPECT_EQ(Selections(s), 1);
    EXPECT_TRUE(s.app().logged("sel  Card"));
    // A second tap within 0.1 s does not reach the board.
    s.app().tap(p);
    s.app().step();
    EXPECT_EQ(Selections(s), 1);
    s.app().stepSeconds(0.15f);
    s.app().tap(p);
    s.app().step();
    EXPECT_EQ(Selections(s), 2);
    // Something else in front of the card takes the ray: nothing is sent.
    eng::GameObject* cover = s.engine().createObject("Obstacle");
    cover->setPosition(at + eng::Vec3{0, 0.3f, 0});
    cover->addComponent<eng::BoxCollider>().size = {1, 0.05f, 1};
    s.app().stepSeconds(0.15f);
    s.app().tap(p);
    s.app().step();
    EXPECT_EQ(Selections(s), 2);
    EXPECT_TRUE(s.app().logged("sel  Obstacle"));
    // No picking once the board is cleared.
    s.engine().destroy(cover);
    s.app().stepSeconds(0.15f);
    s.shared().PlayScript.FinalFlag = 1;
    s.app().tap(p);
    s.app().step();
    EXPECT_EQ(Selections(s), 2);
}

TEST(PlayPicking, NoPickingBeforePlay) {
    PlayScene s;
    eng::Vec3 at = s.shared().MakeCube.FrameDefPos[0] + eng::Vec3{0, 0, -1.0f};
    PutCard(s.engine(), at);
    s.app().step();
    s.app().tap(ScreenOf(s, at));
    s.app().step();
    EXPECT_EQ(Selections(s), 0);
}

TEST(PlayKeys, PageKeysWrapOverTheBoardsOfTheMode) {
    struct Case {
        int mode;
        eng::Key key;
        int expected;
    } cases[] = {{0, eng::Key::PageDown, 2}, {1, eng::Key::PageDown, 3}, {0, eng::Key::PageUp, 1}};
    for (auto& c : cases) {
        SceneOptions o;
        o.mode = c.mode;
        PlayScene s(o);
        ASSERT_TRUE(s.runToPlay());
        s.app().key(c.key);
        s.app().step();
        EXPECT_EQ(s.play().camPosIdx(), c.expected);
        EXPECT_FALSE(s.play().changeStageFlag());
        s.app().stepSeconds(2.2f);
        EXPECT_TRUE(s.play().changeStageFlag());
        EXPECT_EQ(s.engine().find("Main Camera")->position(), s.play().camDefPos(c.expected + 1));
    }
    // From the last board Page Up wraps to board 0.
    PlayScene s;
    ASSERT_TRUE(s.runToPlay());
    for (int i = 0; i < 3; ++i) {
        s.app().key(eng::Key::PageUp);
        s.app().step();
    }
    EXPECT_EQ(s.play().camPosIdx(), 0);
}

TEST(PlayPicking, AFlickWithinOneFramePicksWhereItWentDown) {
    PlayScene s;
    ASSERT_TRUE(s.runToPlay());
    eng::Vec3 at = s.shared().MakeCube.FrameDefPos[0] + eng::Vec3{0, 0, -1.0f};
    PutCard(s.engine(), at);
    const eng::Vec2 on = ScreenOf(s, at);
    eng::Input& in = s.engine().input();
    // Down on the card, up far from it, both before the frame: the tile is picked.
    in.queuePointerDown(on);
    in.queuePointerUp({on.x + 300, on.y + 300});
    s.app().step();
    EXPECT_EQ(Selections(s), 1);
    // Down far from it, up on it: nothing.
    s.app().stepSeconds(0.15f);
    in.queuePointerDown({on.x + 300, on.y + 300});
    in.queuePointerUp(on);
    s.app().step();
    EXPECT_EQ(Selections(s), 1);
}

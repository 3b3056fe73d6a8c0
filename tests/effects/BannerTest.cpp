// Floating banners: slide in, rest, slide out; the dropping game-over text.
#include <gtest/gtest.h>

#include "effects/FinalProc.h"
#include "effects/SpecialEffectsScript.h"
#include "effects/TextProc.h"
#include "platform/headless/Headless.h"

using namespace eng;

namespace {

constexpr float kDt = 0.01f;

struct Banners : ::testing::Test {
    HeadlessApp app{[] {
        HeadlessConfig c;
        c.frameTime = kDt;
        return c;
    }()};
    Engine& e = app.engine();
    std::shared_ptr<GameObject> banner = e.createDetached("Banner");
};

}  // namespace

TEST_F(Banners, NewRecordSlidesInRestsSlidesOutAndGoes) {
    auto& text = e.createObject("Texts")->addComponent<TextProc>();
    text.NewRecordObj = banner.get();
    text.NewRecordObjStartPosition = {0, 3, -8};
    text.NewRecordObjEndPosition = {0, 0, -8};
    text.NewRecordObjSpeed = {10, -10};  // from above, downwards
    app.step();
    text.CreateNewRecord("");
    EXPECT_TRUE(app.logged("Create new record text!\n"));
    GameObject* b = text.newRecordBanner();
    ASSERT_NE(b, nullptr);

    struct Check {
        int frames;  // run this many more frames, then expect y
        float y;
    } checks[] = {
        {20, 1.0f},    // 0.2 s: 2 units down
        {30, 0.0f},    // 0.5 s: no longer above the end, put exactly on it
        {240, 0.0f},   // 2.9 s: resting
        {110, 10.0f},  // 4.0 s: sliding back at the same speed, the other way
    };
    for (const Check& c : checks) {
        app.step(c.frames);
        EXPECT_NEAR(b->position().y, c.y, 0.11f) << "age " << text.newRecordAge();
    }
    EXPECT_EQ(b->position().z, -8.0f);
    app.step(149);  // age 5.49
    EXPECT_NE(text.newRecordBanner(), nullptr);
    app.step(3);
    EXPECT_EQ(text.newRecordBanner(), nullptr);
    EXPECT_EQ(e.find("Banner"), nullptr);

    // The age is not reset: a second banner is past its life on its first frame.
    text.CreateNewRecord("");
    EXPECT_NE(text.newRecordBanner(), nullptr);
    app.step();
    EXPECT_EQ(text.newRecordBanner(), nullptr);
}

TEST_F(Banners, GameOverSlidesToItsEndAndStaysUntilDestroyed) {
    struct Case {
        Vec3 start, end;
        Vec2 speed;
        int framesToEnd;  // frames until it stands exactly on its end
    } cases[] = {
        {{0, -8, -8}, {0, -8, -8}, {10, 10}, 1},  // the defaults: at the end at once
        {{0, 2, -8}, {1, 0, -8}, {0, -10}, 21},   // 0.2 s of sliding, then put on the end
        {{0, -1, -8}, {0, 0, -8}, {0, 10}, 1},    // created below its end: put there at once
    };
    for (const Case& c : cases) {
        GameObject* holder = e.createObject("Texts");
        auto& text = holder->addComponent<TextProc>();
        text.GemaOverObj = banner.get();
        text.GemaOverObjStartPosition = c.start;
        text.GemaOverObjEndPosition = c.end;
        text.GemaOverObjSpeed = c.speed;
        app.step();
        text.CreateGameOver("");
        GameObject* b = text.gameOverBanner();
        ASSERT_NE(b, nullptr);
        if (c.framesToEnd > 1) {
            app.step(c.framesToEnd - 1);
            EXPECT_NE(b->position(), c.end);
        }
        app.step();
        EXPECT_EQ(b->position(), c.end);
        app.step(300);
        EXPECT_EQ(b->position(), c.end);
        text.DestroyGameOver("");
        app.step();
        EXPECT_EQ(text.gameOverBanner(), nullptr);
        e.destroy(holder);
        app.step();
    }
    EXPECT_TRUE(app.logged("Create game over!\n"));
}

TEST_F(Banners, GameOverTextDropsHalfTransparentAndTurnsAfterFinalTime) {
    auto tmpl = e.createDetached("text_gameover");
    tmpl->addComponent<MeshRenderer>();
    e.resources().addTemplate("Text/text_gameover", tmpl);
    auto fire = e.createDetached("Fire");
    fire->addComponent<ParticleEffect>().startLifetime = 1;
    auto spawner = e.createDetached("Spawner");
    spawner->addComponent<SpecialEffectsScript>().fireEffect = fire.get();
    e.instantiate(*spawner, {}, Quat::Identity());

    auto& fin = e.createObject("Final")->addComponent<FinalProc>();
    app.step();
    fin.CreateGameOver("");
    GameObject* t = fin.gameOverText();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->position(), Vec3(0, 7, -4.9f));
    EXPECT_EQ(t->eulerAngles(), Vec3(0, 0, 0));  // the all-zero rotation reads as none
    EXPECT_EQ(t->getComponent<MeshRenderer>()->color, (Color{1, 1, 1, 0.5f}));
    app.step(35);
    EXPECT_NEAR(t->position().y, 3.5f, 0.11f);  // 10 units per second
    app.step(40);
    EXPECT_EQ(t->position(), Vec3(0, 0, -4.9f));

    fin.CreateFinalTime("");
    GameObject* burst = e.find("Fire");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->position(), Vec3(0, 0, 0.5f));
    fin.CreateGameOver("");
    GameObject* lying = fin.gameOverText();
    Vec3 turned = lying->eulerAngles();
    EXPECT_NEAR(turned.x, 270, 0.05f);
    EXPECT_NEAR(turned.y, 180, 0.05f);
    // Turned on its back, it still drops straight down and comes to rest at height 0.
    app.step(35);
    EXPECT_NEAR(lying->position().y, 3.5f, 0.11f);
    EXPECT_NEAR(lying->position().z, -4.9f, 1e-4f);
    app.step(40);
    EXPECT_EQ(lying->position(), Vec3(0, 0, -4.9f));
    EXPECT_NEAR(lying->eulerAngles().x, 270, 0.05f);
}

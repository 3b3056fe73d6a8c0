// The style picture's flip and the title logo's tilt, and the logo of each language.
#include <gtest/gtest.h>

#include "effects/StyleAnimation.h"
#include "effects/TitleAnimation.h"
#include "menu/MenuScript.h"
#include "menu/StartScript.h"
#include "platform/headless/Headless.h"

using namespace eng;

namespace {

constexpr float kDt = 0.01f;

struct Menu : ::testing::Test {
    HeadlessApp app{[] {
        HeadlessConfig c;
        c.frameTime = kDt;
        return c;
    }()};
    Engine& e = app.engine();
    Menu() {
        for (const char* p : {"General/MyStyle0", "General/logo_en", "General/logo_zh"})
            e.resources().addSprite({p, std::string(p) + ".png", 64, 64, 64});
    }
    const Sprite* sprite(const char* p) { return e.resources().sprite(p); }
    GameObject* withSprite(const std::string& name, GameObject* parent) {
        GameObject* o = e.createObject(name, parent);
        o->addComponent<SpriteRenderer>();
        return o;
    }
    const Sprite* spriteOf(GameObject* o) { return o->getComponent<SpriteRenderer>()->sprite; }
    int logCount(const std::string& line) {
        return static_cast<int>(std::count(app.logLines().begin(), app.logLines().end(), line));
    }
};

void ExpectEuler(Vec3 got, Vec3 want, float eps = 0.05f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

}  // namespace

TEST_F(Menu, StylePictureFlipsOnceAfterItsDelay) {
    GameObject* group = e.createObject("StyleGroup");
    GameObject* pic = e.createObject("StylePicture", group);
    pic->setLocalEulerAngles({20, 0, 0});
    GameObject* face = withSprite("BFace", pic);
    GameObject* other = withSprite("Other", pic);
    GameObject* card = withSprite("Card", withSprite("Cardd", group));
    GameObject* stray = withSprite("Card", withSprite("Stray", group));
    auto& anim = pic->addComponent<StyleAnimation>();
    app.step();
    EXPECT_TRUE(app.logged("...StyleAnimation ..."));
    EXPECT_EQ(spriteOf(face), sprite("General/MyStyle0"));
    EXPECT_EQ(spriteOf(card), sprite("General/MyStyle0"));
    EXPECT_EQ(spriteOf(other), nullptr);  // not a B... child
    EXPECT_EQ(spriteOf(stray), nullptr);  // a Card outside a Cardd
    EXPECT_EQ(logCount("   ..... Card"), 1);
    EXPECT_EQ(anim.stepCount(), 200);
    EXPECT_GE(anim.delayTime() + kDt, 2.0f - 1e-4f);
    EXPECT_LE(anim.delayTime() + kDt, 3.0f + 1e-4f);

    while (anim.delayTime() > 0)
        app.step();
    ExpectEuler(pic->localEulerAngles(), {20, 0, 0});
    app.step();  // 200: the flip starts
    EXPECT_EQ(anim.stepCount(), 201);
    int edgeOn = 0;
    while (anim.stepCount() == 201 && edgeOn < 300) {
        app.step();
        ++edgeOn;
    }
    EXPECT_NEAR(edgeOn * kDt, 70.0f / 200, 2 * kDt);  // 20 to 90 at 200 degrees per second
    ExpectEuler(pic->localEulerAngles(), {90, 0, 0}, 0.5f);
    app.step(2);  // 202 swaps the sprites, 203 starts the way back
    EXPECT_EQ(logCount("   ..... Card"), 2);
    EXPECT_EQ(anim.stepCount(), 204);
    int back = 0;
    while (anim.stepCount() == 204 && back < 300) {
        app.step();
        ++back;
    }
    EXPECT_EQ(anim.stepCount(), 205);
    EXPECT_NEAR(back * kDt, 0.71f, 2 * kDt);  // 70 degrees at 100 per second, within the 0.75 s
    ExpectEuler(pic->localEulerAngles(), {20, 0, 0});

    app.step(500);  // the style did not change: no second flip
    EXPECT_EQ(anim.stepCount(), 205);
    EXPECT_EQ(logCount("   ..... Card"), 2);

    SharedState(e).MenuScript.SelStyle =
        1;  // a change restarts the machine in the frame that sees it
    app.step();
    EXPECT_EQ(anim.stepCount(), 201);
}

TEST_F(Menu, StylePictureAlreadyEdgeOnIsSetToNinetyAtOnce) {
    GameObject* pic = e.createObject("StylePicture");
    pic->setLocalEulerAngles({100, 0, 0});  // reads back as (80, 180, 180)
    auto& anim = pic->addComponent<StyleAnimation>();
    app.step();
    while (anim.stepCount() != 201)
        app.step();
    app.step();
    EXPECT_EQ(anim.stepCount(), 202);
    // (90, 180, 180) is the same turn as (90, 0, 0), which is how it reads back.
    Quat want = Quat::Euler(90, 180, 180), got = pic->localRotation();
    for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
        EXPECT_LT(Distance(got.rotate(v), want.rotate(v)), 1e-3f);
}

TEST_F(Menu, TitleTiltsInToItsRestingAngle) {
    struct Case {
        float startX;
        int framesOfTilt;  // frames after the delay until it rests at 20
    } cases[] = {
        {80, 41},  // 60 degrees at 150 per second, then the snap
        {10, 1},   // already below the rest: snaps without turning
        {355, 1},  // wrapped past 350: snaps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        GameObject* title = e.createObject("Title");
        title->setLocalEulerAngles({c.startX, 0, 0});
        auto& anim = title->addComponent<TitleAnimation>();
        app.step();
        while (anim.delayTime() > 0)
            app.step();
        int frames = 0;
        while (anim.rotTime() > 0 && frames < 200) {
            app.step();
            ++frames;
        }
        EXPECT_NEAR(frames, c.framesOfTilt, 1);
        EXPECT_EQ(anim.rotTime(), -1.0f);
        ExpectEuler(title->localEulerAngles(), {20, 0, 0});
        e.destroy(title);
        app.step();
    }
}

TEST_F(Menu, TitleComesToRestOnSlowFramesToo) {
    // Frames of a quarter second (the longest the programs give) turn it 37.5 degrees each: the
    // one that would carry it past its rest ends the tilt there.
    GameObject* title = e.createObject("Title");
    title->setLocalEulerAngles({65, 0, 0});
    auto& anim = title->addComponent<TitleAnimation>();
    app.step();
    while (anim.delayTime() > 0)
        app.stepWith(0.25f);
    for (int i = 0; i < 6; ++i)
        app.stepWith(0.25f);
    EXPECT_LT(anim.rotTime(), 0);
    ExpectEuler(title->localEulerAngles(), {20, 0, 0});
}

TEST_F(Menu, TitleShowsTheLogoOfTheDetectedLanguageAndLeavesItAlone) {
    struct Case {
        const char* language;
        const char* logo;
    } cases[] = {
        {"Chinese", "General/logo_zh"},
        {"English", "General/logo_en"},
        {"Japanese", "General/logo_en"},
        {"", "General/logo_en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SharedState(e).StartScript.Langauge = c.language;
        GameObject* title = e.createObject("Title");
        GameObject* card = withSprite("Card", title);
        GameObject* notCard = withSprite("Cardd", title);
        title->addComponent<TitleAnimation>();
        app.step(400);  // through the delay and the tilt
        EXPECT_EQ(spriteOf(card), sprite(c.logo));
        EXPECT_EQ(spriteOf(notCard), nullptr);
        EXPECT_EQ(SharedState(e).StartScript.Langauge, c.language);
        e.destroy(title);
        app.step();
    }
}

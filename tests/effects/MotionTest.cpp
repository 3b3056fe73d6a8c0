// Delayed tilts, spins, the delayed turn, the timed move, the effect spawner and visibility.
#include <gtest/gtest.h>

#include "effects/RemoveProc.h"
#include "effects/RendererExtensions.h"
#include "effects/SelfMoveToPos.h"
#include "effects/SelfRotate.h"
#include "effects/SpecialEffectsScript.h"
#include "effects/Spinners.h"
#include "platform/headless/Headless.h"

using namespace eng;

namespace {

constexpr float kDt = 0.01f;

struct Motion : ::testing::Test {
    HeadlessApp app{[] {
        HeadlessConfig c;
        c.frameTime = kDt;
        return c;
    }()};
    Engine& e = app.engine();
    Motion() {}
};

void ExpectEuler(Vec3 got, Vec3 want, float eps = 0.05f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// Runs a delayed tilt from `start`; returns the seconds of tilting until it reported done.
template <class Tilt>
float RunTilt(Motion& m, Vec3 start, Vec3 wantEnd) {
    GameObject* o = m.e.createObject("tilt");
    o->setLocalEulerAngles(start);
    auto& tilt = o->addComponent<Tilt>();
    m.app.step();
    float wait = tilt.rotTime() + kDt;  // the random wait drawn on the first frame
    EXPECT_GE(wait, 2.0f - 1e-4f);
    EXPECT_LE(wait, 3.0f + 1e-4f);
    Vec3 before = o->localEulerAngles();
    while (tilt.rotTime() - kDt > 1)
        m.app.step();
    ExpectEuler(o->localEulerAngles(), before);  // nothing moves while it waits
    int frames = 0;
    while (tilt.rotTime() > 0 && frames < 200) {
        m.app.step();
        ++frames;
    }
    EXPECT_EQ(tilt.rotTime(), -1.0f);
    ExpectEuler(o->localEulerAngles(), wantEnd);
    return frames * kDt;
}

}  // namespace

TEST_F(Motion, DelayedTiltsEndAtTheirRestingAngle) {
    struct Case {
        bool y;  // SelfRotateY (rest 20) or SelfRotate (rest 5)
        Vec3 start, end;
        float seconds;  // of tilting, at 150 degrees per second, plus the snap frame
    } cases[] = {
        {false, {70, 0, 0}, {5, 0, 0}, 65.0f / 150 + kDt},
        {true, {70, 30, 0}, {20, 30, 0}, 50.0f / 150 + kDt},
        {false, {3, 10, 0}, {5, 10, 0}, kDt},  // already below the rest: snaps at once
        {true, {-5, 0, 0}, {20, 0, 0}, kDt},   // reads 355: wrapped past 350, snaps
        {true, {20, 0, 0}, {20, 0, 0}, kDt},   // at the rest exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start x " << c.start.x);
        float t = c.y ? RunTilt<SelfRotateY>(*this, c.start, c.end)
                      : RunTilt<SelfRotate>(*this, c.start, c.end);
        EXPECT_NEAR(t, c.seconds, 2 * kDt);
    }
}

TEST_F(Motion, SpinsTurnAboutTheirOwnZAxis) {
    GameObject* uif = e.createObject("uif");
    uif->addComponent<UifRotate>();
    GameObject* cs = e.createObject("cs");
    cs->setLocalEulerAngles({30, 0, 0});
    cs->addComponent<CS_Rotator>();
    app.step(100);
    ExpectEuler(uif->localEulerAngles(), {0, 0, 350}, 0.01f);  // 10 per second backwards
    ExpectEuler(cs->localEulerAngles(), {30, 0, 5}, 0.01f);    // 5 per second, own z
}

TEST_F(Motion, RemoveProcTurnsBackToZeroAfterFourSeconds) {
    GameObject* o = e.createObject("turn");
    o->setLocalEulerAngles({10, 40, 0});
    auto& r = o->addComponent<RemoveProc>();
    app.step(399);
    ExpectEuler(o->localEulerAngles(), {10, 40, 0});
    app.step(2);
    ExpectEuler(o->localEulerAngles(), {10, 0, 0});
    EXPECT_EQ(r.rotTime(), -1.0f);

    GameObject* victim = e.createObject("victim");
    r.RemoveObject(victim);
    EXPECT_TRUE(app.logged("... victim"));
    app.step();
    EXPECT_EQ(e.find("victim"), nullptr);
}

TEST_F(Motion, TimedMoveWaitsOneSecondThenMovesForOne) {
    GameObject* o = e.createObject("mover");
    auto& m = o->addComponent<SelfMoveToPos>();
    m.NewPosition = {10, 0, 0};
    SharedState(e).SelfMoveToPos.ObjectStatus = 7;
    app.step(10);
    EXPECT_EQ(SharedState(e).SelfMoveToPos.ObjectStatus, 0);  // reset on the first frame
    EXPECT_EQ(o->position(), Vec3(0, 0, 0));                  // step 0: nothing starts the move

    SharedState(e).SelfMoveToPos.ObjectStep = 1000;
    app.step();
    EXPECT_EQ(SharedState(e).SelfMoveToPos.ObjectStep, 1001);
    app.step(101);  // the second of waiting
    EXPECT_EQ(SharedState(e).SelfMoveToPos.ObjectStep, 1002);
    EXPECT_EQ(o->position(), Vec3(0, 0, 0));
    app.step(50);
    EXPECT_NEAR(o->position().x, 2.5f, 0.06f);  // 5 units per second
    app.step(51);
    EXPECT_EQ(SharedState(e).SelfMoveToPos.ObjectStep, 1003);
    EXPECT_EQ(SharedState(e).SelfMoveToPos.ObjectStatus, 1000);
    EXPECT_EQ(o->position(), Vec3(10, 0, 0));  // put on the target when the second ran out
}

TEST_F(Motion, TimedMovesShareOneStep) {
    e.createObject("a")->addComponent<SelfMoveToPos>();
    e.createObject("b")->addComponent<SelfMoveToPos>();
    app.step();
    SharedState(e).SelfMoveToPos.ObjectStep = 1000;
    app.step();
    // The first instance sets up the wait, the second finds none running and moves on.
    EXPECT_EQ(SharedState(e).SelfMoveToPos.ObjectStep, 1002);
}

TEST_F(Motion, EffectSpawnerIsOneInstanceAndEffectsEndWithTheirLife) {
    auto tmpl = e.createDetached("Fire");
    tmpl->addComponent<ParticleEffect>().startLifetime = 0.5f;
    e.resources().addTemplate("MyParticles/FireEffect", tmpl);

    auto spawnerTmpl = e.createDetached("Spawner");
    spawnerTmpl->addComponent<SpecialEffectsScript>().fireEffect = tmpl.get();
    GameObject* first = e.instantiate(*spawnerTmpl, {}, Quat::Identity());
    EXPECT_FALSE(app.logged("Multiple instances of SpecialEffectsHelper!"));
    EXPECT_EQ(tmpl->getComponent<ParticleEffect>()->sortingLayer, "Galaxy");
    EXPECT_EQ(tmpl->getComponent<ParticleEffect>()->sortingOrder, -50);
    GameObject* second = e.instantiate(*spawnerTmpl, {}, Quat::Identity());
    EXPECT_TRUE(app.logged("Multiple instances of SpecialEffectsHelper!"));
    EXPECT_EQ(SharedState(e).SpecialEffectsScript.Instance,
              second->getComponent<SpecialEffectsScript>());

    ParticleEffect* fx = SharedState(e).SpecialEffectsScript.Instance->Explosion({1, 2, 3});
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->gameObject().position(), Vec3(1, 2, 3));
    EXPECT_EQ(fx->gameObject().localRotation().w, 1.0f);
    app.step(45);
    EXPECT_NE(e.find("Fire"), nullptr);
    app.step(10);
    EXPECT_EQ(e.find("Fire"), nullptr);

    // A spawner that goes away leaves no dangling instance behind.
    e.destroyImmediate(second);
    EXPECT_EQ(SharedState(e).SpecialEffectsScript.Instance, nullptr);
    (void)first;
}

TEST_F(Motion, VisibleWhenTheBoundingBoxMeetsTheFrustum) {
    GameObject* camObj = e.createObject("cam");
    Camera& cam = camObj->addComponent<Camera>();  // at the origin looking along +z, 60 degrees
    struct Case {
        Vec3 pos, scale;
        bool visible;
    } cases[] = {
        // Thin boxes at depth 5, where the view is 1.62 wide and 2.89 high either side.
        {{0, 0, 5}, {1, 1, 1}, true},
        {{0, 0, -5}, {1, 1, 1}, false},                 // behind the camera
        {{0, 0, 500}, {1, 1, 1}, false},                // beyond the far plane
        {{2.5f, 0, 5}, {2, 2, 0.01f}, true},            // edge at 1.5: in
        {{2.7f, 0, 5}, {2, 2, 0.01f}, false},           // edge at 1.7: out
        {{0, 3.8f, 5}, {2, 2, 0.01f}, true},            // edge at 2.8: in
        {{0, 0, 0.05f}, {0.01f, 0.01f, 0.01f}, false},  // nearer than the near plane
    };
    for (const Case& c : cases) {
        GameObject* o = e.createObject("box");
        o->setPosition(c.pos);
        o->setLocalScale(c.scale);
        auto& mesh = o->addComponent<MeshRenderer>();
        EXPECT_EQ(RendererExtensions::IsVisibleFrom(mesh, cam), c.visible)
            << c.pos.x << " " << c.pos.y << " " << c.pos.z;
    }
    // A sprite takes its sprite's size; turning the camera away hides it.
    GameObject* s = e.createObject("sprite");
    s->setPosition({0, 0, 5});
    auto& sprite = s->addComponent<SpriteRenderer>();
    sprite.sprite = &e.resources().addSprite({"p", "p.png", 100, 100, 100});
    EXPECT_TRUE(RendererExtensions::IsVisibleFrom(sprite, cam));
    camObj->setEulerAngles({0, 180, 0});
    EXPECT_FALSE(RendererExtensions::IsVisibleFrom(sprite, cam));
}

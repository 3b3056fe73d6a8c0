#include <gtest/gtest.h>
#include <memory>

#include <algorithm>
#include <set>

#include "platform/Engine.h"
#include "platform/headless/Headless.h"

using namespace eng;

namespace {

// Records the order of its steps into a shared trace.
struct Tracer : Script<Tracer> {
    std::vector<std::string>* trace = nullptr;
    std::string tag;
    void Awake() override { trace->push_back(tag + ".Awake"); }
    void Start() override { trace->push_back(tag + ".Start"); }
    void Update() override { trace->push_back(tag + ".Update"); }
    void OnGUI() override { trace->push_back(tag + ".GUI"); }
    void OnApplicationQuit() override { trace->push_back(tag + ".Quit"); }
    bool OnMessage(std::string_view name, const MsgArg& arg) override {
        if (name != "Ping") return false;
        trace->push_back(tag + ".Ping" + std::to_string(std::get<int>(arg)));
        return true;
    }
};

// Destroys every child of its object one by one by index, as board code does.
struct ChildSweeper : Script<ChildSweeper> {
    void Update() override {
        auto& o = gameObject();
        for (size_t i = 0; i < o.childCount(); ++i)
            engine().destroy(o.child(i));
    }
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Rotation, EulerReadsBackInZeroTo360) {
    struct Case {
        Vec3 set, read;
    } cases[] = {
        {{-10, 0, 0}, {350, 0, 0}},     {{20, 0, 0}, {20, 0, 0}},   {{90, 180, 0}, {90, 180, 0}},
        {{270, 180, 0}, {270, 180, 0}}, {{0, -90, 0}, {0, 270, 0}}, {{30, 40, 50}, {30, 40, 50}},
        {{100, 0, 0}, {80, 180, 180}},  // past 90 about x reads back turned about y and z
    };
    for (auto& c : cases)
        ExpectNear(Quat::Euler(c.set).euler(), c.read, 2e-3f);
}

TEST(Rotation, RotateSelfComposesInLocalSpace) {
    HeadlessApp app;
    GameObject* o = app.engine().createObject("o");
    o->setLocalEulerAngles({0, 90, 0});
    // About its own x axis, which now points along world -z.
    o->rotateSelfAxis({1, 0, 0}, 30);
    ExpectNear(o->eulerAngles(), {30, 90, 0}, 1e-3f);
    // A card lying face down turns towards face up about its own -x axis.
    o->setLocalEulerAngles({90, 180, 0});
    o->rotateSelfAxis({-1, 0, 0}, 10);
    ExpectNear(o->eulerAngles(), {80, 180, 0}, 1e-3f);
    // A tilt of 20 degrees turned back 30 about -x reads 350.
    o->setLocalEulerAngles({20, 0, 0});
    o->rotateSelfAxis({-1, 0, 0}, 30);
    ExpectNear(o->eulerAngles(), {350, 0, 0}, 1e-3f);
}

TEST(Transform, MoveTowardsNeverPassesTarget) {
    ExpectNear(MoveTowards({0, 0, 0}, {1, 0, 0}, 0.25f), {0.25f, 0, 0});
    ExpectNear(MoveTowards({0, 0, 0}, {1, 0, 0}, 5.0f), {1, 0, 0});
    ExpectNear(MoveTowards({1, 1, 1}, {1, 1, 1}, 0.5f), {1, 1, 1});
}

TEST(Transform, ParentingKeepsOrChangesWorldPosition) {
    HeadlessApp app;
    Engine& e = app.engine();
    GameObject* group = e.createObject("FrameGroup1");
    group->setLocalPosition({-1.5f, 0, -2.3f});
    GameObject* a = e.createObject("a");
    a->setPosition({1, 2, 3});
    a->setParent(group, true);
    ExpectNear(a->position(), {1, 2, 3});
    ExpectNear(a->localPosition(), {2.5f, 2, 5.3f});
    GameObject* b = e.createObject("b");
    b->setLocalPosition({1, 0, 0});
    b->setParent(group, false);
    ExpectNear(b->position(), {-0.5f, 0, -2.3f});
    // Rotated parent: own-axis translation follows the world rotation.
    group->setLocalEulerAngles({0, 90, 0});
    ExpectNear(b->position(), {-1.5f, 0, -3.3f});
    b->translateSelf({0, 0, 1});
    ExpectNear(b->position(), {-0.5f, 0, -3.3f});
}

TEST(Objects, FindByNameAndPath) {
    HeadlessApp app;
    Engine& e = app.engine();
    GameObject* panel = e.createObject("MenuPanel");
    GameObject* canvas = e.createObject("Canvas", panel);
    GameObject* time = e.createObject("TextTime", canvas);
    time->setActive(false);
    EXPECT_EQ(e.find("MenuPanel/Canvas/TextTime"), time);
    EXPECT_EQ(e.find("TextTime"), time);            // inactive objects are found
    EXPECT_EQ(e.find("Canvas/TextTime"), nullptr);  // a path starts at a root
    EXPECT_EQ(panel->find("Canvas/TextTime"), time);
    EXPECT_EQ(e.find("MenuPanel/Nothing"), nullptr);
    e.destroy(time);
    EXPECT_EQ(e.find("TextTime"), nullptr);  // marked objects are not found
}

TEST(Objects, DestroyTakesEffectAtEndOfFrameAndByIndexLoop) {
    HeadlessApp app;
    Engine& e = app.engine();
    GameObject* group = e.createObject("MastGroup");
    for (int i = 0; i < 5; ++i)
        e.createObject("t" + std::to_string(i), group);
    ObjRef first = group->child(0);
    size_t before = e.objectCount();
    group->addComponent<ChildSweeper>();
    app.step();
    EXPECT_EQ(group->childCount(), 0u);
    EXPECT_FALSE(first);
    EXPECT_EQ(e.objectCount(), before - 5);
}

TEST(Objects, DelayedDestroyWaitsForGameTime) {
    HeadlessApp app;
    app.setFrameTime(0.1f);
    ObjRef o = app.engine().createObject("effect");
    app.engine().destroy(o.get(), 0.35f);
    app.step(3);
    EXPECT_TRUE(o);
    app.step(1);
    EXPECT_FALSE(o);
}

// Game time is kept so that a delayed destroy falls due in the same frame whether the app has
// just started or has been running for days, months or a year.
TEST(Objects, DelayedDestroyIsExactToTheFrameAtAnyUptime) {
    const double day = 86400;
    for (double start : {0.0, 1.7 * day, 3.5 * day, 6.5 * day, 30 * day, 365 * day}) {
        SCOPED_TRACE(start);
        HeadlessConfig cfg;
        cfg.startTime = start;
        HeadlessApp app(cfg);  // 60 frames a second, a frame time not exact in binary
        ObjRef o = app.engine().createObject("effect");
        app.engine().destroy(o.get(), 0.5f);
        app.step(29);
        EXPECT_TRUE(o);
        app.step(1);
        EXPECT_FALSE(o);
        // Six seconds of frames read as six seconds of game time.
        const double before = app.engine().time();
        app.step(360);
        EXPECT_NEAR(app.engine().time() - before, 360 * static_cast<double>(app.frameTime()), 1e-6);
    }
}

TEST(Objects, CloneCopiesChildrenAndComponents) {
    HeadlessApp app;
    Engine& e = app.engine();
    auto tmpl = e.createDetached("Box");
    GameObject* cards = e.createObject("Cards", tmpl.get());
    GameObject* card = e.createObject("Card", cards);
    card->addComponent<BoxCollider>().size = {0.27f, 0.01f, 0.33f};
    card->addComponent<SpriteRenderer>();
    e.resources().addTemplate("BaseBox/Box", tmpl);
    EXPECT_EQ(e.objectCount(), 0u);  // templates are not in the scene

    GameObject* c = e.instantiate("BaseBox/Box", {1, 2, 3}, Quat::Euler(0, 90, 0));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(e.objectCount(), 3u);
    GameObject* cc = c->find("Cards/Card");
    ASSERT_NE(cc, nullptr);
    EXPECT_NE(cc, card);
    EXPECT_EQ(cc->getComponent<BoxCollider>()->size, (Vec3{0.27f, 0.01f, 0.33f}));
    ExpectNear(c->eulerAngles(), {0, 90, 0}, 1e-3f);
    ExpectNear(c->position(), {1, 2, 3});
    EXPECT_EQ(e.instantiate("BaseBox/Missing", {}, {}), nullptr);
}

TEST(Behaviours, StepOrderAndMessages) {
    HeadlessApp app;
    Engine& e = app.engine();
    std::vector<std::string> trace;
    GameObject* p = e.createObject("P");
    Tracer proto;
    proto.trace = &trace;
    proto.tag = "a";
    auto& a = p->addComponent<Tracer>(proto);
    (void)a;
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake"}));
    app.step();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"a.Awake", "a.Start", "a.Update", "a.GUI", "a.GUI"}));
    trace.clear();
    EXPECT_TRUE(e.sendMessage("P", "Ping", 7));
    EXPECT_FALSE(e.sendMessage("P", "NoSuchMessage", 0));
    EXPECT_FALSE(e.sendMessage("Nobody", "Ping", 1));
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Ping7"}));
    trace.clear();
    p->setActive(false);
    app.step();
    EXPECT_TRUE(trace.empty());  // inactive objects are not stepped
    e.requestQuit();
    e.runQuitSteps();
    e.runQuitSteps();  // only once
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Quit"}));
}

TEST(Objects, ActiveInHierarchyFollowsEveryFlagAndParent) {
    HeadlessApp app;
    Engine& e = app.engine();
    GameObject* root = e.createObject("Root");
    GameObject* mid = e.createObject("Mid", root);
    GameObject* leaf = e.createObject("Leaf", mid);
    GameObject* other = e.createObject("Other");
    EXPECT_TRUE(leaf->activeInHierarchy());  // asked once: what follows must not be stale
    root->setActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_FALSE(mid->activeInHierarchy());
    leaf->setParent(other);
    EXPECT_TRUE(leaf->activeInHierarchy());
    other->setActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    leaf->setParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());
    root->setActive(true);
    mid->setActive(false);
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_TRUE(e.createObject("New", root)->activeInHierarchy());
    EXPECT_FALSE(e.createObject("Under", mid)->activeInHierarchy());
}

TEST(Behaviours, ShuffledOrderChangesBetweenFrames) {
    HeadlessConfig cfg;
    cfg.shuffleSeed = 42;
    HeadlessApp app(cfg);
    std::vector<std::string> trace;
    for (int i = 0; i < 6; ++i) {
        Tracer t;
        t.trace = &trace;
        t.tag = std::to_string(i);
        app.engine().createObject("o")->addComponent<Tracer>(t);
    }
    std::set<std::vector<std::string>> orders;
    for (int f = 0; f < 5; ++f) {
        trace.clear();
        app.step();
        std::vector<std::string> updates;
        for (auto& s : trace)
            if (s.find(".Update") != std::string::npos) updates.push_back(s);
        EXPECT_EQ(updates.size(), 6u);
        orders.insert(updates);
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST(Scenes, SwitchKeepsMarkedObjectsAndBuildsNewScene) {
    HeadlessApp app;
    Engine& e = app.engine();
    int built = 0;
    e.registerScene("Menu", [&](Engine& en) {
        ++built;
        en.createObject("MenuScript");
    });
    GameObject* keep = e.createObject("Start");
    e.createObject("Child", keep);
    e.dontDestroyOnLoad(keep);
    ObjRef gone = e.createObject("Old");
    e.loadScene("Menu");
    EXPECT_EQ(built, 0);  // at the end of the frame
    EXPECT_TRUE(e.sceneStarted());
    app.step();
    EXPECT_EQ(built, 1);
    // Built, but no frame has run its first-frame steps yet: not to be drawn.
    EXPECT_FALSE(e.sceneStarted());
    app.step();
    EXPECT_TRUE(e.sceneStarted());
    EXPECT_FALSE(gone);
    EXPECT_NE(e.find("Start/Child"), nullptr);
    EXPECT_NE(e.find("MenuScript"), nullptr);
    EXPECT_EQ(e.sceneName(), "Menu");
    e.loadScene("NoSuchScene");
    app.step();
    EXPECT_EQ(e.sceneName(), "Menu");
    EXPECT_TRUE(app.logged("Scene not found: NoSuchScene"));
}

TEST(Random, RangesAndDeterminism) {
    Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        int v = a.range(0, 44);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 44);
        EXPECT_EQ(v, b.range(0, 44));
        float f = a.range(-0.1f, 0.75f);
        b.range(-0.1f, 0.75f);
        EXPECT_GE(f, -0.1f);
        EXPECT_LE(f, 0.75f);
    }
    EXPECT_EQ(a.range(5, 5), 5);  // empty range
    EXPECT_EQ(a.range(5, 2), 5);
}

TEST(Input, OnePressPerFrameAndNoneLost) {
    HeadlessApp app;
    Input& in = app.engine().input();
    app.tap({10, 20});
    app.tap({30, 40});
    app.key(Key::PageUp);
    app.key(Key::PageUp);
    app.step();
    // A tap queued whole before the frame goes down and up in it.
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerUp());
    EXPECT_EQ(in.pointerPosition(), (Vec2{10, 20}));
    EXPECT_FALSE(in.keyDown(Key::PageUp));  // events keep their order
    app.step();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_EQ(in.pointerPosition(), (Vec2{30, 40}));
    EXPECT_TRUE(in.keyDown(Key::PageUp));  // behind the second tap, in its frame
    app.step();
    EXPECT_FALSE(in.pointerDown());
    EXPECT_TRUE(in.keyDown(Key::PageUp));  // the second press of a key waits a frame
    app.step();
    EXPECT_FALSE(in.keyDown(Key::PageUp));
}

TEST(Picking, RayThroughProjectedPointHitsNearestCollider) {
    HeadlessApp app;
    Engine& e = app.engine();
    GameObject* camObj = e.createObject("Camera");
    auto& cam = camObj->addComponent<Camera>();
    cam.fieldOfView = 30;
    camObj->setPosition({-1.5f, 6, -7.8f});
    camObj->setEulerAngles({50, 0, 0});
    // Two boxes on the line of sight: the nearer one must win.
    GameObject* far = e.createObject("Far");
    far->setPosition({-1.5f, 0, -2.3f});
    far->addComponent<BoxCollider>().size = {0.27f, 0.05f, 0.33f};
    GameObject* nearObj = e.createObject("Near");
    Vec3 toFar = Normalize(far->position() - camObj->position());
    nearObj->setPosition(camObj->position() + toFar * 3.0f);
    nearObj->addComponent<BoxCollider>().size = {0.1f, 0.1f, 0.1f};

    Vec3 sp = e.worldToScreenPoint(cam, far->position());
    Ray r = e.screenPointToRay(cam, {sp.x, sp.y});
    auto hit = e.raycast(r, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, nearObj);
    e.destroy(nearObj);
    hit = e.raycast(r, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, far);
    EXPECT_FALSE(e.raycast(r, 1.0f));  // beyond the ray's length
    // A point beside the box misses it.
    Vec3 side = e.worldToScreenPoint(cam, far->position() + Vec3{0.3f, 0, 0});
    EXPECT_FALSE(e.raycast(e.screenPointToRay(cam, {side.x, side.y}), 20));
}

TEST(Picking, FollowsMovesAndNeverHitsWhatIsScaledToNothing) {
    HeadlessApp app;
    Engine& e = app.engine();
    // A collider two levels down, turned and scaled, as a tile's face lies under its tile.
    GameObject* board = e.createObject("Board");
    board->setPosition({1, 0, 2});
    GameObject* tile = e.createObject("Tile", board);
    tile->setLocalScale({2, 2, 2});
    GameObject* face = e.createObject("Face", tile);
    face->setLocalEulerAngles({90, 0, 0});
    face->addComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    const Ray down{{1, 5, 2}, {0, -1, 0}};
    const Ray beside{{1.5f, 5, 2}, {0, -1, 0}};
    auto hits = [&](const Ray& r) { return e.raycast(r, 100).has_value(); };

    auto hit = e.raycast(down, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5 - 0.2f, 1e-5f);  // the top of a 0.4 box, scaled twice
    EXPECT_FALSE(hits(beside));
    // Each move counts at once, whichever level moves, however often it is asked.
    tile->setLocalPosition({0.5f, 0, 0});
    EXPECT_FALSE(hits(down));
    EXPECT_TRUE(hits(beside));
    board->setPosition({0.5f, 0, 2});
    EXPECT_TRUE(hits(down));
    EXPECT_TRUE(hits(down));
    tile->setLocalScale({0.5f, 0.5f, 0.5f});
    hit = e.raycast(down, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5 - 0.05f, 1e-5f);
    // A tile grown from nothing cannot be hit before it has a size, nor anywhere else.
    tile->setLocalScale({0, 0, 0});
    EXPECT_FALSE(hits(down));
    EXPECT_FALSE(hits({{0, 5, 0}, {0, -1, 0}}));
    (void)tile->localToWorld();  // the same with its matrix made
    EXPECT_FALSE(hits({{0, 5, 0}, {0, -1, 0}}));
    tile->setLocalScale({1, 1, 1});
    EXPECT_TRUE(hits(down));
}

TEST(Ui, ButtonsAreHitTestedOnceAndCallTheirOperation) {
    HeadlessApp app;  // 1080 x 1920
    Engine& e = app.engine();
    std::vector<std::string> trace;
    GameObject* menu = e.createObject("Menu");
    Tracer t;
    t.trace = &trace;
    t.tag = "m";
    menu->addComponent<Tracer>(t);
    GameObject* canvas = e.createObject("Canvas");
    canvas->addComponent<UiRect>();
    GameObject* btn = e.createObject("Easy", canvas);
    auto& r = btn->addComponent<UiRect>();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.offsetMin = {-100, -50};
    r.offsetMax = {100, 50};
    auto& b = btn->addComponent<UiButton>();
    b.target = menu;
    b.operation = "Ping";
    b.argument = 3;
    app.step();
    trace.clear();
    app.tap({540, 960});
    app.step();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "m.Ping3"), 1);
    trace.clear();
    app.tap({10, 10});
    app.step();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "m.Ping3"), 0);
    Rect rr = ResolveUiRect(*btn, Screen{540, 960});  // half size screen: half size button
    EXPECT_FLOAT_EQ(rr.w, 100);
    EXPECT_FLOAT_EQ(rr.x, 220);
}

TEST(Executor, RunsQueuedWorkOnTheNextFrame) {
    HeadlessApp app;
    // The queued work owns its counter, so it stays valid whenever the executor runs it.
    auto ran = std::make_shared<int>(0);
    app.engine().executor().post([ran] { ++*ran; });
    EXPECT_EQ(*ran, 0);
    app.step();
    EXPECT_EQ(*ran, 1);
    app.step();
    EXPECT_EQ(*ran, 1);
}

TEST(Picking, MainCameraIsTheActiveOneWithTheLowestDepth) {
    HeadlessApp app;
    Engine& e = app.engine();
    EXPECT_EQ(e.mainCamera(), nullptr);
    GameObject* a = e.createObject("A");
    a->addComponent<Camera>().depth = 5;
    auto tmpl = e.createDetached("CamTemplate");
    tmpl->addComponent<Camera>().depth = 1;
    e.resources().addTemplate("Cams/Low", tmpl);
    EXPECT_EQ(&e.mainCamera()->gameObject(), a);  // templates are not in the scene
    GameObject* low = e.instantiate("Cams/Low", {}, {});
    EXPECT_EQ(&e.mainCamera()->gameObject(), low);
    low->setActive(false);
    EXPECT_EQ(&e.mainCamera()->gameObject(), a);
    low->setActive(true);
    e.destroy(low);
    EXPECT_EQ(&e.mainCamera()->gameObject(), a);
    app.step();
    e.destroy(a);
    app.step();
    EXPECT_EQ(e.mainCamera(), nullptr);
}

TEST(Objects, ParticleEffectsAgeWithGameTime) {
    HeadlessApp app;
    app.setFrameTime(0.25f);
    Engine& e = app.engine();
    auto tmpl = e.createDetached("Sparkle");
    e.createObject("Glow", tmpl.get())->addComponent<ParticleEffect>();
    e.resources().addTemplate("Fx/Sparkle", tmpl);
    GameObject* fx = e.instantiate("Fx/Sparkle", {}, {});
    app.step(2);
    EXPECT_FLOAT_EQ(fx->child(0)->getComponent<ParticleEffect>()->age, 0.5f);
    EXPECT_FLOAT_EQ(tmpl->child(0)->getComponent<ParticleEffect>()->age, 0.0f);
}

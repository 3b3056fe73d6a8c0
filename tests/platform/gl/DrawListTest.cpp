// The draw list kept from frame to frame: whatever happens on screen, it draws exactly what a
// list built afresh draws, it sends only what changed, and every change reaches it announced.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>

#include "platform/gl/DrawList.h"
#include "platform/headless/Headless.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestRegions.h"

using namespace eng;
using gltest::TestRegions;

namespace {

// The quads a list draws, in drawing order, with the batches they fall into.
struct Drawn {
    std::vector<gl::Batch> batches;
    std::vector<gl::Vertex> vertices;
};

Drawn DrawnBy(const gl::DrawList& list) {
    Drawn d{list.batches(), {}};
    for (uint32_t i : list.indices())
        d.vertices.push_back(list.vertices()[i]);
    return d;
}

// Where two lists part, or "" when they draw the same.
std::string Difference(const gl::DrawList& kept, const gl::DrawList& fresh) {
    Drawn a = DrawnBy(kept), b = DrawnBy(fresh);
    if (a.batches != b.batches)
        return "batches: " + std::to_string(a.batches.size()) + " kept, " +
               std::to_string(b.batches.size()) + " fresh";
    if (a.vertices.size() != b.vertices.size())
        return "quads: " + std::to_string(a.vertices.size() / 6) + " kept, " +
               std::to_string(b.vertices.size() / 6) + " fresh";
    for (size_t i = 0; i < a.vertices.size(); ++i)
        if (std::memcmp(&a.vertices[i], &b.vertices[i], sizeof(gl::Vertex)) != 0)
            return "quad " + std::to_string(i / 6) + " differs";
    return "";
}

// Where a list kept up to date parts from one built afresh from the same scene, or "".
std::string PartsFromFresh(const gl::DrawList& kept, Engine& e, gl::RegionSource& regions) {
    gl::DrawList fresh;
    fresh.update(e, regions);
    return Difference(kept, fresh);
}

// Plays on, frame by frame, keeping one list up to date and now and then comparing it with a
// list built afresh from the same scene.
struct Watcher {
    Engine& e;
    TestRegions regions;
    gl::DrawList kept;
    int frames = 0;
    explicit Watcher(Engine& engine) : e(engine) { kept.check(true); }
    void look() {
        kept.update(e, regions);
        if (++frames % 5 != 0) return;
        gl::DrawList fresh;
        fresh.update(e, regions);
        ASSERT_EQ(Difference(kept, fresh), "")
            << "frame " << e.frameCount() << ", scene " << e.sceneName();
    }
};

}  // namespace

TEST(DrawList, KeptOverWholeGamesItDrawsWhatAFreshListDraws) {
    for (int mode : {0, 1}) {
        gametest::GameOptions o;
        o.seed = 11 + static_cast<uint64_t>(mode);
        o.width = 1080;
        o.height = 2340;
        gametest::Game g(o);
        Watcher w(g.engine());
        auto watched = [&](int frames, const std::function<bool()>& done) {
            for (int i = 0; i < frames && !HasFatalFailure(); ++i) {
                g.player().beforeFrame(g.app().frameTime());
                g.app().step();
                w.look();
                if (done && done()) return true;
            }
            return !done;
        };
        ASSERT_TRUE(watched(600, [&] { return g.engine().sceneName() == "Menu"; }));
        watched(120, nullptr);  // the menu settles
        // The help picture shown and hidden again, then the game of this mode.
        eng::GameObject* help = g.engine().find("MenuGroup/Canvas/HelpImage");
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(g.player().tapUi("MenuGroup/Canvas/PbHelp"));
        watched(60, nullptr);
        EXPECT_TRUE(help->activeInHierarchy());
        g.app().tap({40, 40});  // any tap away from the buttons closes it
        watched(60, nullptr);
        EXPECT_FALSE(help->activeInHierarchy());
        ASSERT_TRUE(g.player().tapUi(mode ? "MenuGroup/Canvas/PbHard" : "MenuGroup/Canvas/PbEasy"));
        ASSERT_TRUE(watched(10, [&] { return g.engine().sceneName() == "MainGame"; }));
        // A turn of the phone halfway through the first board, and back.
        watched(60 * 12, nullptr);
        g.engine().screen() = {2340, 1080};
        watched(60, nullptr);
        g.engine().screen() = {1080, 2340};
        ASSERT_TRUE(
            watched(60 * 60 * 20, [&] { return g.play() && g.play()->gameOverType() == 2900; }));
        EXPECT_GT(g.player().pairsRemoved(), 30);
        // Other boards looked at, then the bonus game, a card opened.
        g.engine().input().queueKeyDown(Key::PageUp);
        watched(120, nullptr);
        g.engine().loadScene("Bonus");
        watched(90, nullptr);
        if (Camera* cam = g.engine().mainCamera()) {
            Vec3 p = g.engine().worldToScreenPoint(*cam, {0, 0, 0});
            g.app().tap({p.x, p.y});
        }
        watched(90, nullptr);
        EXPECT_EQ(w.kept.unannounced(), std::vector<std::string>{}) << "mode " << mode;
    }
}

TEST(DrawList, SendsOnlyWhatChanged) {
    HeadlessApp app;
    Engine& e = app.engine();
    GameObject* camObj = e.createObject("Camera");
    camObj->addComponent<Camera>();
    camObj->setPosition({0, 0, -5});
    Sprite pic{"Pic", "pic.png", 64, 64, 64};
    GameObject* a = e.createObject("A");
    auto& sa = a->addComponent<SpriteRenderer>();
    sa.sprite = &pic;
    GameObject* b = e.createObject("B");
    b->setPosition({1, 0, 0});
    b->addComponent<MeshRenderer>();
    GameObject* label = e.createObject("Label");
    auto& text = label->addComponent<UiText>();
    text.text = "12:34";
    app.step();

    TestRegions regions;
    gl::DrawList list;
    list.check(true);
    auto sent = [&] {
        list.update(e, regions);
        uint32_t quads = 0;
        for (const gl::QuadRange& r : list.changedQuads())
            quads += r.count;
        bool order = list.indicesChanged();
        list.sent();
        EXPECT_EQ(PartsFromFresh(list, e, regions), "");
        return std::pair{quads, order};
    };
    sent();
    const uint32_t boxFaces = 6, letters = 5;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::pair<uint32_t, bool> expected;  // quads sent, new order of drawing
    };
    const Case cases[] = {
        {"nothing", [] {}, {0, false}},
        {"a colour",
         [&] {
             sa.color = {1, 0, 0, 1};
             sa.changed();
         },
         {1, false}},
        {"a move",
         [&] {
             a->setPosition({0, 0, 1});
         },
         {1, false}},  // sorted by its distance again, into the place it had
        {"a turn of the box",
         [&] {
             b->setEulerAngles({0, 90, 0});
         },
         {boxFaces, true}},
        {"the same text",
         [&] {
             text.text = "12:34";
             text.changed();
         },
         {0, false}},
        {"another text",
         [&] {
             text.text = "12:35";
             text.changed();
         },
         {letters, false}},
        {"a longer text",
         [&] {
             text.text = "112:35";
             text.changed();
         },
         {letters + 1, true}},
        {"switched off", [&] { a->setActive(false); }, {0, true}},
        {"switched on", [&] { a->setActive(true); }, {0, true}},  // its quads were kept
        // Each edge of the safe area on its own moves the label ("112:35"), which stands inside
        // it.
        {"the safe area's top", [&] { e.screen().safe.top = 40; }, {letters + 1, false}},
        {"the safe area's right", [&] { e.screen().safe.right = 30; }, {letters + 1, false}},
        {"the safe area's bottom", [&] { e.screen().safe.bottom = 20; }, {letters + 1, false}},
        {"the safe area's left", [&] { e.screen().safe.left = 10; }, {letters + 1, false}},
        {"the eye moves",
         [&] {
             camObj->setPosition({0, 0.5f, -5});
         },
         {0, true}},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(sent(), c.expected) << c.what;
    }
    EXPECT_EQ(list.unannounced(), std::vector<std::string>{});

    // A field written without telling: the checking list names it, and draws it all the same.
    sa.color = {0, 1, 0, 1};
    sent();
    EXPECT_EQ(list.unannounced(), std::vector<std::string>{"A"});
}

// A phone-sized screen with an eye 5 units before the origin and one sprite, `pic`, on an
// object of its own: what the frame tests below turn, colour and look at.
struct OrnamentScene {
    explicit OrnamentScene(float pixelsPerUnit) : pic{"Pic", "pic.png", 64, 64, pixelsPerUnit} {
        e.screen() = {780, 1688};
        camObj->setPosition({0, 0, -5});
        sprite.sprite = &pic;
        sprite.color = {1, 1, 1, 1};
    }
    HeadlessApp app;
    Engine& e = app.engine();
    GameObject* camObj = e.createObject("Camera");
    Camera& cam = camObj->addComponent<Camera>();
    Sprite pic;
    GameObject* ornament = e.createObject("Ornament");
    SpriteRenderer& sprite = ornament->addComponent<SpriteRenderer>();
};

// A frame is drawn for what an eye can see: a slow turn of a fraction of a pixel a frame waits
// until its moves add up to a pixel, while a new colour, a new text, a move of the eye or a new
// screen are drawn at once; nothing new, nothing drawn.
TEST(DrawList, AsksForAFrameOnlyForWhatAnEyeCanSee) {
    OrnamentScene scene(64);  // a unit wide
    auto& [app, e, camObj, cam, pic, ornament, sprite] = scene;
    GameObject* label = e.createObject("Label");
    auto& text = label->addComponent<UiText>();
    text.text = "12:34";
    app.step();

    TestRegions regions;
    gl::DrawList list;
    auto look = [&] {
        list.update(e, regions);
        return list.visiblyChanged();
    };
    EXPECT_TRUE(look()) << "the first frame";
    list.sent();
    EXPECT_FALSE(look()) << "nothing changed";

    // How far the sprite's corner lies from its centre on the screen, in pixels.
    const Vec3 centre = e.worldToScreenPoint(cam, ornament->position());
    const Vec3 corner = e.worldToScreenPoint(
        cam, ornament->localToWorld().transformPoint(
                 {pic.width / 2.0f / pic.pixelsPerUnit, pic.height / 2.0f / pic.pixelsPerUnit, 0}));
    const float radius = std::hypot(corner.x - centre.x, corner.y - centre.y);
    ASSERT_GT(radius, 20);
    // A turn about its own axis by a third of a pixel at the corner, frame after frame.
    const float step = (1.0f / 3.0f) / radius * 180.0f / 3.14159265f;
    int framesDrawn = 0, frames = 0;
    for (; frames < 60; ++frames) {
        ornament->rotateSelfAxis({0, 0, 1}, step);
        if (!look()) continue;
        ++framesDrawn;
        if (framesDrawn == 1) {
            EXPECT_GE(frames, 2) << "drawn before its moves made a pixel";
        }
        // Drawn as a move of a pixel, and nothing else.
        const gl::DrawList::Seen seen = list.seen();
        EXPECT_TRUE(seen.movesOnly);
        EXPECT_GE(seen.largestMove, 1.0f);
        EXPECT_LT(seen.largestMove, 1.0f + 1.0f / 3.0f + 0.01f);
        list.sent();
    }
    EXPECT_GE(framesDrawn, 60 / 4);  // every third or fourth frame
    EXPECT_LE(framesDrawn, 60 / 3 + 1);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case seen[] = {
        {"a colour",
         [&] {
             sprite.color = {1, 1, 1, 0.99f};
             sprite.changed();
         }},
        {"a text",
         [&] {
             text.text = "12:35";
             text.changed();
         }},
        {"the eye moves",
         [&] {
             camObj->setPosition({0, 0.001f, -5});
         }},
        {"the clear colour",
         [&] {
             cam.clearColor = {0.1f, 0.2f, 0.3f, 1};
         }},
        {"a new screen",
         [&] {
             e.screen() = {1688, 780};
         }},
        {"a drawable goes", [&] { label->setActive(false); }},
    };
    for (const Case& c : seen) {
        c.change();
        EXPECT_TRUE(look()) << c.what;
        EXPECT_FALSE(list.seen().movesOnly) << c.what;
        list.sent();
        EXPECT_FALSE(look()) << "after " << c.what;
    }
}

// What changed lies in the rectangles of the screen, the quads where they were and where they
// are: a frame that draws them again shows the whole new picture. Two changes far apart get a
// rectangle each, two close together share one. A move of the eye, a new order or a new screen
// has the whole screen drawn.
TEST(DrawList, TheChangedAreasHoldTheQuadsBeforeAndAfter) {
    OrnamentScene scene(128);  // half a unit wide
    auto& [app, e, camObj, cam, pic, ornament, sprite] = scene;
    ornament->setPosition({0.5f, 0.8f, 0});
    GameObject* other = e.createObject("Other");
    other->addComponent<SpriteRenderer>().sprite = &pic;
    app.step();

    TestRegions regions;
    gl::DrawList list;
    list.update(e, regions);
    gl::DrawList::Areas areas;
    EXPECT_FALSE(list.changedAreas(areas)) << "the first frame is drawn whole";
    list.sent();

    // Where a sprite's corners lie on the screen now.
    auto corners = [&](GameObject* o) {
        std::vector<Vec3> out;
        for (float x : {-0.25f, 0.25f})
            for (float y : {-0.25f, 0.25f})
                out.push_back(
                    e.worldToScreenPoint(cam, o->localToWorld().transformPoint({x, y, 0})));
        return out;
    };
    auto inside = [](Vec3 p, const gl::DrawList::PixelRect& r) {
        return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
    };
    auto pixels = [&] {
        int sum = 0;
        for (int i = 0; i < areas.count; ++i)
            sum += areas.rects[i].w * areas.rects[i].h;
        return sum;
    };
    std::vector<Vec3> before = corners(ornament);
    ornament->rotateSelfAxis({0, 0, 1}, 30);
    std::vector<Vec3> after = corners(ornament);
    list.update(e, regions);
    ASSERT_TRUE(list.changedAreas(areas));
    ASSERT_EQ(areas.count, 1);
    for (const std::vector<Vec3>* set : {&before, &after})
        for (Vec3 p : *set)
            EXPECT_TRUE(inside(p, areas.rects[0])) << p.x << "," << p.y;
    EXPECT_LT(pixels(), 780 * 1688 / 8) << "a small part of the screen";
    list.sent();

    // Two sprites turning far apart: a rectangle each, together far smaller than the one that
    // would hold both; then side by side: one.
    struct Case {
        Vec3 otherAt;
        int areas;
    };
    for (const Case c : {Case{{-0.5f, -0.8f, 0}, 2}, Case{{0.5f, 0.7f, 0}, 1}}) {
        other->setPosition(c.otherAt);
        list.update(e, regions);
        list.sent();
        std::vector<Vec3> was = corners(other);
        ornament->rotateSelfAxis({0, 0, 1}, 5);
        other->rotateSelfAxis({0, 0, 1}, 5);
        std::vector<Vec3> now = corners(other);
        list.update(e, regions);
        ASSERT_TRUE(list.changedAreas(areas));
        EXPECT_EQ(areas.count, c.areas);
        for (const std::vector<Vec3>* set : {&was, &now})
            for (Vec3 p : *set) {
                bool found = false;
                for (int i = 0; i < areas.count; ++i)
                    found = found || inside(p, areas.rects[i]);
                EXPECT_TRUE(found) << p.x << "," << p.y;
            }
        if (c.areas == 2) {
            // The rectangle that would hold both.
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (GameObject* o : {ornament, other})
                for (Vec3 p : corners(o)) {
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                }
            EXPECT_LT(pixels(), (x1 - x0) * (y1 - y0) / 2);
            // A frame clipped to one of them draws the one sprite there, not the other.
            for (int i = 0; i < areas.count; ++i) {
                uint32_t quads = 0;
                for (const gl::Batch& b : list.batchesMeeting(areas.rects[i]))
                    quads += b.quadCount;
                EXPECT_EQ(quads, 1u) << "area " << i;
            }
        }
        list.sent();
    }

    camObj->setPosition({0, 0.2f, -5});
    list.update(e, regions);
    EXPECT_FALSE(list.changedAreas(areas)) << "the eye moved";
    list.sent();
    e.screen() = {1688, 780};
    list.update(e, regions);
    EXPECT_FALSE(list.changedAreas(areas)) << "a new screen";
}

TEST(DrawList, AMoveReachesItWhateverTheGameAskedOfTheObjectsBefore) {
    // A parent and its drawn, tappable child. Whatever the game asked of them before a move (their
    // place, a ray through them, the way back into them), every move reaches the list.
    struct Case {
        const char* what;
        std::function<void(Engine&, GameObject& parent, GameObject& child)> ask;
    };
    const Case cases[] = {
        {"nothing", [](Engine&, GameObject&, GameObject&) {}},
        {"the child's place", [](Engine&, GameObject&, GameObject& c) { (void)c.position(); }},
        {"a ray through the child",
         [](Engine& e, GameObject&, GameObject&) {
             const Camera& cam = *e.mainCamera();
             Vec3 p = e.worldToScreenPoint(cam, {0.5f, 0, 0});
             (void)e.raycast(e.screenPointToRay(cam, {p.x, p.y}), 100);
         }},
        {"the way back into the child",
         [](Engine&, GameObject&, GameObject& c) { (void)c.worldToLocal(); }},
        {"the parent's place and a ray",
         [](Engine& e, GameObject& p, GameObject&) {
             (void)p.localToWorld();
             const Camera& cam = *e.mainCamera();
             (void)e.raycast(e.screenPointToRay(cam, {320, 240}), 100);
         }},
    };
    for (const Case& c : cases) {
        HeadlessConfig cfg;
        cfg.width = 640;
        cfg.height = 480;
        HeadlessApp app(cfg);
        Engine& e = app.engine();
        e.createObject("Camera")->addComponent<Camera>().gameObject().setPosition({0, 0, -5});
        Sprite pic{"Pic", "pic.png", 64, 64, 64};
        GameObject* parent = e.createObject("Parent");
        GameObject* child = e.createObject("Child", parent);
        child->setLocalPosition({0.5f, 0, 0});
        child->addComponent<SpriteRenderer>().sprite = &pic;
        child->addComponent<BoxCollider>();
        app.step();
        TestRegions regions;
        gl::DrawList list;
        list.check(true);
        // The list draws as a fresh one, and the child's picture where it stands now.
        auto drawsAsAFreshList = [&] {
            list.update(e, regions);
            const Drawn d = DrawnBy(list);
            Vec3 centre{};
            for (const gl::Vertex& v : d.vertices)
                centre += Vec3{v.x, v.y, v.z} / static_cast<float>(d.vertices.size());
            const Vec3 place = parent->localPosition() + child->localPosition();
            if (Distance(centre, place) > 1e-4f) return std::string("the picture is elsewhere");
            return PartsFromFresh(list, e, regions);
        };
        ASSERT_EQ(drawsAsAFreshList(), "") << c.what;
        for (int move = 0; move < 3; ++move) {
            c.ask(e, *parent, *child);
            parent->setPosition({0.1f * static_cast<float>(move + 1), 0, 0});
            c.ask(e, *parent, *child);
            child->setLocalPosition({0.5f, 0.2f * static_cast<float>(move + 1), 0});
            c.ask(e, *parent, *child);
            EXPECT_EQ(drawsAsAFreshList(), "") << c.what << ", move " << move;
        }
        EXPECT_EQ(list.unannounced(), std::vector<std::string>{}) << c.what;
    }
}

TEST(DrawList, APictureStillArrivingIsAskedForEveryUpdateAndOneMissingForGoodIsNot) {
    // Pictures whose presence the test decides, counting how often each is asked for; one not
    // there is the same transparent spot, as the texture store has it.
    struct Pictures : TestRegions {
        std::map<std::string, gl::Presence> presence;
        std::map<std::string, int> asked;
        gl::Region sprite(const Sprite& s) override {
            ++asked[s.file];
            const gl::Presence p = presence[s.file];
            if (p == gl::Presence::There) return TestRegions::sprite(s);
            return {0, 0.95f, 0.95f, 0.96f, 0.96f, 8, 8, p};
        }
    };
    HeadlessApp app;
    Engine& e = app.engine();
    e.createObject("Camera")->addComponent<Camera>().gameObject().setPosition({0, 0, -5});
    Sprite late{"Late", "late.png", 64, 64, 64}, gone{"Gone", "gone.png", 64, 64, 64};
    GameObject* a = e.createObject("A");
    a->addComponent<SpriteRenderer>().sprite = &late;
    GameObject* b = e.createObject("B");
    b->setPosition({1, 0, 0});
    auto& sb = b->addComponent<SpriteRenderer>();
    sb.sprite = &gone;
    app.step();

    Pictures pictures;
    pictures.presence = {{"late.png", gl::Presence::Arriving}, {"gone.png", gl::Presence::Missing}};
    gl::DrawList list;
    list.check(true);
    for (int i = 0; i < 5; ++i) {
        list.update(e, pictures);
        list.sent();
    }
    EXPECT_EQ(list.picturesArriving(), 1);
    EXPECT_EQ(pictures.asked["late.png"], 5);  // every update
    EXPECT_EQ(pictures.asked["gone.png"], 1);  // once

    // It arrives: drawn from then on, and no longer asked for.
    pictures.presence["late.png"] = gl::Presence::There;
    list.update(e, pictures);
    EXPECT_EQ(list.picturesArriving(), 0);
    EXPECT_FALSE(list.changedQuads().empty());
    list.sent();
    for (int i = 0; i < 3; ++i)
        list.update(e, pictures);
    EXPECT_EQ(pictures.asked["late.png"], 6);
    EXPECT_EQ(PartsFromFresh(list, e, pictures), "");

    // The drawable of the missing one changes: its picture is looked for again, once.
    sb.color = {1, 0, 0, 1};
    sb.changed();
    list.update(e, pictures);
    list.update(e, pictures);
    EXPECT_EQ(pictures.asked["gone.png"], 3);  // the fresh list's, and this change's
    EXPECT_EQ(list.unannounced(), std::vector<std::string>{});
}

TEST(DrawList, TextsDrawnBeforeTheFontArrivedGetTheirLettersWhenItDoes) {
    // No letters until the font is there; its arrival changes the regions' version, as the
    // texture store's does.
    struct LateFont : TestRegions {
        bool there = false;
        uint64_t arrivals = 0;
        const gl::Glyph* glyph(uint32_t cp) override {
            return there ? TestRegions::glyph(cp) : nullptr;
        }
        uint64_t version() const override { return arrivals; }
    };
    HeadlessApp app;
    Engine& e = app.engine();
    GameObject* label = e.createObject("Label");
    label->addComponent<UiText>().text = "Easy";
    GameObject* other = e.createObject("Other");
    other->addComponent<UiText>().text = "12:34";
    app.step();

    LateFont font;
    gl::DrawList list;
    list.check(true);
    for (int i = 0; i < 3; ++i) {
        list.update(e, font);
        list.sent();
    }
    EXPECT_TRUE(DrawnBy(list).vertices.empty());  // a text without letters draws nothing

    font.there = true;
    ++font.arrivals;
    list.update(e, font);
    EXPECT_FALSE(list.changedQuads().empty());
    list.sent();
    EXPECT_EQ(DrawnBy(list).vertices.size(), (4u + 5u) * 6u);  // both texts, every letter
    EXPECT_EQ(PartsFromFresh(list, e, font), "");
    EXPECT_EQ(list.unannounced(), std::vector<std::string>{});
}

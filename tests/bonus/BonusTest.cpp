// The prize-card game: decks by mode, the deal and its names, the slide, opening and turning back,
// and the bonus scene played by taps.
#include <gtest/gtest.h>

#include <algorithm>

#include "bonus/BonusScript.h"
#include "menu/MenuScript.h"
#include "platform/headless/Headless.h"
#include "scenes/Scenes.h"

using namespace eng;

namespace {

// Frame counts below follow from this: 10 steps are 0.1 s, and 50 steps cover the slide of 0.5 s.
constexpr float kDt = 0.01f;

struct Bonus : ::testing::Test {
    // The fixed seed makes each run deal the same cards.
    HeadlessApp app{[] {
        HeadlessConfig c;
        c.frameTime = kDt;
        c.seed = 42;
        return c;
    }()};
    // Members are initialised in the order they are declared, so app has to stay above this
    // reference to its engine.
    Engine& e = app.engine();
    Bonus() {
        // Bare objects are enough as templates, because these tests look at names and transforms.
        // The six kinds match the six entries of KindCounts.
        for (const char* kind : {"BonusCard01", "BonusCard02", "BonusCard03", "BonusCard04",
                                 "BonusCard10", "BonusCard20"})
            e.resources().addTemplate(std::string("Bonus/") + kind, e.createDetached(kind));
    }
    BonusScript& start(int mode) {
        // The mode goes into the shared state before the script exists, so it holds from the
        // script's first frame on. Dealing is left to the caller, through BonusStart1.
        SharedState(e).MenuScript.SelLevel = mode;
        auto& b = e.createObject("Bonus")->addComponent<BonusScript>();
        app.step();
        return b;
    }
    int countCards() {
        int n = 0;
        // rfind with position 0 tests for a prefix. The underscore matters: the script's own
        // object is called "Bonus" and must not be counted.
        e.forEachObject([&](GameObject& o) { n += o.name().rfind("Bonus_", 0) == 0; });
        return n;
    }
};

std::array<int, 6> KindCounts(const std::vector<int>& deck) {
    std::array<int, 6> n{};
    // The kind is used as an index without a check, so a deck may hold just the values 0 to 5.
    for (int k : deck)
        ++n[k];
    return n;
}

// Angles are compared as plain numbers: 270 and -90 are the same turn but would fail here.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(Bonus, EachModeShufflesOnlyItsOwnDeckAndDealsFromIt) {
    struct Case {
        // The counts add up to decks of 20, 23 and 27 cards.
        int mode, swaps;
        std::array<int, 6> counts;
    } cases[] = {
        {0, 200, {8, 4, 2, 1, 3, 2}},
        {1, 300, {10, 5, 3, 1, 2, 2}},
        {2, 400, {13, 6, 3, 1, 2, 2}},
        {7, 0, {13, 6, 3, 1, 2, 2}},  // an unknown mode deals the third deck unshuffled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        BonusScript& b = start(c.mode);
        std::vector<int>* decks[] = {&b.TabDefInit1, &b.TabDefInit2, &b.TabDefInit3};
        // Modes above 2 share the third deck: mode 7 gives min(7, 2) = 2.
        std::vector<int>& deck = *decks[std::min(c.mode, 2)];
        // This is a copy taken before the deal, while the deck is still in its sorted starting
        // order; the swaps below work on the copy.
        std::vector<int> expected = deck;
        EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end()));
        // The same swaps, drawn from a generator in the engine's state.
        Random r = e.random();
        // Each swap takes two draws, first a and then bb, so 200 swaps use 400 numbers. A changed
        // order, or a draw between copying the generator and BonusStart1, would make the two decks
        // differ.
        for (int s = 0; s < c.swaps; ++s) {
            int a = r.range(0, static_cast<int>(expected.size()));
            int bb = r.range(0, static_cast<int>(expected.size()));
            std::swap(expected[a], expected[bb]);
        }
        b.BonusStart1("ignored");
        EXPECT_EQ(deck, expected);
        EXPECT_EQ(KindCounts(deck), c.counts);
        for (auto* other : decks)
            if (other != &deck) {
                EXPECT_TRUE(std::is_sorted(other->begin(), other->end()));
            }
        EXPECT_TRUE(app.logged("BounsStart1 ....... "));
        EXPECT_TRUE(app.logged("InitRandomCard " + std::to_string(c.mode)));
        // The row is the first four entries of the shuffled deck. A card's name gives mode, place
        // and kind: kind 5 in place 2 of mode 0 is Bonus_0_2_5.
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(
                app.logged("InitRandomCard " + std::to_string(i) + " " + std::to_string(deck[i])));
            GameObject* card = SharedState(e).BonusScript.childCubeObj[i].get();
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->name(), "Bonus_" + std::to_string(c.mode) + "_" + std::to_string(i) +
                                        "_" + std::to_string(deck[i]));
        }
        // The array has room for more than four cards; the deal must leave the next place empty.
        EXPECT_EQ(SharedState(e).BonusScript.childCubeObj[4].get(), nullptr);
        // Each mode begins in an emptied scene, so neither the old script nor its cards carry
        // over. The references b and deck must not be used from here on.
        e.destroy(&b.gameObject());
        e.forEachObject([&](GameObject& o) { e.destroy(&o); });
        app.step();
    }
}

TEST_F(Bonus, ScreenOffsetFollowsTheAspectRatio) {
    struct Case {
        float aspect, offset;
    } cases[] = {{0.8f, -0.015f},  {0.74f, -0.015f}, {0.7f, 0.03f}, {0.63f, 0.03f},
                 {0.5625f, 0.15f}, {0.51f, 0.15f},   {0.46f, 0.07f}};
    // The offset does not simply grow as screens get narrower: 0.5625, which is 1080 x 1920, gives
    // 0.15, but 0.46 drops back to 0.07.
    for (const Case& c : cases)
        EXPECT_EQ(BonusScript::ScreenOffsetFor(c.aspect), c.offset);
}

TEST_F(Bonus, CardsSlideFaceDownFromTheStartPointIntoARow) {
    BonusScript& b = start(0);  // 1080 x 1920: offset 0.15
    EXPECT_EQ(b.ScreenOffsetY, 0.15f);
    b.BonusStart1("");
    const Vec3 startPoint{-0.057f, 0, -0.61875f + 0.15f};
    // Neighbours are 0.57 apart, and card 0 lies at the largest x.
    const float xs[] = {0.855f, 0.285f, -0.285f, -0.855f};
    for (int i = 0; i < 4; ++i) {
        GameObject* card = SharedState(e).BonusScript.childCubeObj[i].get();
        ExpectNear(card->position(), startPoint);
        ExpectNear(card->eulerAngles(), {90, 180, 0}, 1e-3f);
        EXPECT_EQ(card->localScale(), Vec3(1.75f, 1.75f, 0.6f));
        // The time is longer than the way needs. Card 0 has the farthest to go, about 1.45 units,
        // which takes some 0.29 s at 5 units per second.
        EXPECT_EQ(b.childCubeObjMoveTime[i], 0.5f);
    }
    app.step(10);  // 0.1 s at 5 units per second
    GameObject* first = SharedState(e).BonusScript.childCubeObj[0].get();
    EXPECT_NEAR(Distance(first->position(), startPoint), 0.5f, 1e-3f);
    app.step(40);
    for (int i = 0; i < 4; ++i)
        ExpectNear(SharedState(e).BonusScript.childCubeObj[i]->position(),
                   {xs[i], 0, 0.50625f + 0.15f});

    // A second start leaves the first row in place and slides four new cards.
    std::vector<ObjRef> firstRow(SharedState(e).BonusScript.childCubeObj.begin(),
                                 SharedState(e).BonusScript.childCubeObj.begin() + 4);
    // The new cards take over places 0 to 3, so the old ones can be reached just through the
    // copied references.
    b.BonusStart1("");
    app.step(50);
    EXPECT_EQ(countCards(), 8);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(SharedState(e).BonusScript.childCubeObj[i], firstRow[i]);
        // The old row must not move again, although the new cards slide to the same points.
        ExpectNear(firstRow[i]->position(), {xs[i], 0, 0.50625f + 0.15f});
        ExpectNear(SharedState(e).BonusScript.childCubeObj[i]->position(),
                   {xs[i], 0, 0.50625f + 0.15f});
    }
}

TEST_F(Bonus, SelectedCardOpensForHalfASecondThenLiesFaceUp) {
    BonusScript& b = start(0);
    b.BonusStart1("");
    app.step(50);
    GameObject* card = SharedState(e).BonusScript.childCubeObj[1].get();
    // Setting the card and the delay by hand starts the opening without a tap or a camera.
    b.SeledCardObject = card;
    // Nine frames leave 0.005 s and the tenth goes below zero. The half step keeps rounding from
    // shifting the end of the delay by a frame.
    b.SeledDelayTime = 0.095f;
    app.step(10);
    EXPECT_FALSE(SharedState(e).BonusScript.SeledCardOpened);
    EXPECT_EQ(b.SeledRotTime, 0.5f);  // the delay ran out: nothing else that frame
    ExpectNear(card->eulerAngles(), {90, 180, 0}, 1e-3f);
    // 25 frames are 0.25 s, which at 320 degrees per second is 80 degrees: from 90 down to 10.
    app.step(25);
    ExpectNear(card->eulerAngles(), {10, 180, 0}, 0.05f);  // 320 degrees per second about -x
    EXPECT_FALSE(SharedState(e).BonusScript.SeledCardOpened);
    app.step(26);  // 0.5 s counted down in steps of 0.01 (the last one may fall just short)
    EXPECT_TRUE(SharedState(e).BonusScript.SeledCardOpened);
    // Half a second of turning gives 160 degrees, from 90 to -70. The snap covers the rest to -90,
    // read here as 270.
    ExpectNear(card->eulerAngles(), {270, 180, 0}, 1e-3f);  // snapped face up
    ExpectNear(SharedState(e).BonusScript.childCubeObj[0]->eulerAngles(), {90, 180, 0}, 1e-3f);

    // Turning back: every card turns about +x for half a second and lands face down.
    b.StartToBackground();
    b.UpdateRotateToBackGround(0.02f);
    EXPECT_TRUE(app.logged("UpdateRotateToBackGround 3"));
    // With the call above this makes 26 calls of 0.02 s, or 0.52 s, enough to pass the half second
    // even with rounding.
    for (int i = 0; i < 25; ++i)
        b.UpdateRotateToBackGround(0.02f);
    // Card 1 starts from 270 and the others from 90, so one equal turn cannot bring them all to
    // 90; the landing has to set the angle.
    for (int i = 0; i < 4; ++i)
        ExpectNear(SharedState(e).BonusScript.childCubeObj[i]->eulerAngles(), {90, 180, 0}, 1e-3f);

    // A new start closes the opened state again.
    b.BonusStart1("");
    EXPECT_FALSE(SharedState(e).BonusScript.SeledCardOpened);
}

TEST_F(Bonus, BonusScenePlaysByTaps) {
    RegisterBonusScene(e);
    e.loadSceneNow("Bonus");
    app.step();
    // The test has not called BonusStart1: the scene deals its first row by itself.
    ASSERT_NE(SharedState(e).BonusScript.childCubeObj[0].get(), nullptr);
    EXPECT_EQ(countCards(), 4);
    app.step(60);  // the row is in place
    GameObject* card = SharedState(e).BonusScript.childCubeObj[2].get();
    Camera* cam = e.mainCamera();
    ASSERT_NE(cam, nullptr);
    // The tap point is worked out from the card's place in the world, so it has to be taken after
    // the slide has ended.
    Vec3 p = e.worldToScreenPoint(*cam, card->position());
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, 1080);
    app.tap({p.x, p.y});
    app.step();
    auto* bonus = e.findBehaviour<BonusScript>();
    EXPECT_EQ(bonus->SeledCardObject.get(), card);
    // One second covers the delay after the tap and the half second of turning.
    app.stepSeconds(1.0f);
    EXPECT_TRUE(SharedState(e).BonusScript.SeledCardOpened);
    ExpectNear(card->eulerAngles(), {270, 180, 0}, 1e-3f);

    // A tap beside the row opens nothing; "Deal" replaces the row.
    app.tap({540, 1700});
    app.step();
    // The earlier card stays selected and its delay stays used up, so the tap has not started
    // another opening.
    EXPECT_EQ(bonus->SeledCardObject.get(), card);
    EXPECT_LE(bonus->SeledDelayTime, 0.0f);
    e.sendMessage("BonusGame", "Deal");
    app.step();
    // "Deal" clears the old row first; BonusStart1 alone would leave 8 cards, as in the slide
    // test.
    EXPECT_EQ(countCards(), 4);
    EXPECT_FALSE(SharedState(e).BonusScript.SeledCardOpened);
}

TEST(BonusScene, TheWholeRowIsOnEveryScreenShape) {
    struct Size {
        int w, h;
        float height;  // of the camera; 0: higher than the scene's 4
    } sizes[] = {{1080, 1920, 4}, {1536, 2048, 4}, {2048, 1536, 4},
                 {1080, 2340, 0}, {1080, 2400, 0}, {1080, 2520, 0}};
    for (const Size& s : sizes) {
        // The screen size is part of the configuration, so each shape needs an app of its own.
        HeadlessConfig c;
        c.width = s.w;
        c.height = s.h;
        HeadlessApp app(c);
        Engine& e = app.engine();
        RegisterBonusScene(e);
        e.loadSceneNow("Bonus");
        app.stepSeconds(1.0f);  // dealt and slid into the row
        Camera* cam = e.mainCamera();
        ASSERT_NE(cam, nullptr);
        const float y = cam->gameObject().position().y;
        if (s.height > 0)
            EXPECT_FLOAT_EQ(y, s.height) << s.w << "x" << s.h;
        else
            EXPECT_GT(y, 4.0f) << s.w << "x" << s.h;
        for (int i = 0; i < 4; ++i) {
            GameObject* card =
                SharedState(e).BonusScript.childCubeObj[static_cast<size_t>(i)].get();
            ASSERT_NE(card, nullptr);
            const Mat4 m = card->localToWorld();
            // The collider gives the card's extent. Testing its corners catches a card whose
            // centre is on the screen but whose edge is cut off.
            const BoxCollider* box = card->getComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            for (float sx : {-0.5f, 0.5f})
                for (float sy : {-0.5f, 0.5f}) {
                    // Half the size to each side gives the corners in the card's own space; the
                    // matrix then applies its scale, turn and position.
                    Vec3 corner = m.transformPoint({box->size.x * sx, box->size.y * sy, 0});
                    Vec3 p = e.worldToScreenPoint(*cam, corner);
                    // Just x is checked, so this covers the width of the row, not its height on
                    // the screen.
                    EXPECT_GE(p.x, 0) << s.w << "x" << s.h << " card " << i;
                    EXPECT_LE(p.x, s.w) << s.w << "x" << s.h << " card " << i;
                }
        }
    }
}

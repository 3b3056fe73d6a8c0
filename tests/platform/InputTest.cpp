// The input snapshot: presses and releases of the pointer, the pad's buttons and stick, the
// directions asked for, and a lost focus.
#include <gtest/gtest.h>

#include "platform/headless/Headless.h"

using namespace eng;

TEST(Input, PressHeldOverFramesIsReleasedInTheFrameItLifts) {
    HeadlessApp app;
    Input& in = app.engine().input();
    in.queuePointerDown({5, 6});
    app.step();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_FALSE(in.pointerUp());
    EXPECT_TRUE(in.pointerHeld());
    in.queuePointerMove({50, 60});
    app.step();
    EXPECT_FALSE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pressPosition(), (Vec2{5, 6}));
    EXPECT_EQ(in.pointerPosition(), (Vec2{50, 60}));
    in.queuePointerUp({70, 80});
    app.step();
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), (Vec2{70, 80}));
    // A release with no press seen before it is no tap.
    in.queuePointerUp({1, 1});
    app.step();
    EXPECT_FALSE(in.pointerUp());
}

TEST(Input, PadButtonsGoDownOncePerPressAndEachPressIsSeen) {
    HeadlessApp app;
    Input& in = app.engine().input();
    app.pad(PadButton::A);
    app.pad(PadButton::A);
    app.step();
    EXPECT_TRUE(in.padDown(PadButton::A));
    EXPECT_FALSE(in.padHeld(PadButton::A));
    app.step();
    EXPECT_TRUE(in.padDown(PadButton::A));  // the second press, one frame later
    app.step();
    EXPECT_FALSE(in.padDown(PadButton::A));

    // A poller reports the pad as it is; only changes become presses.
    Input::PadState s;
    s.buttons[static_cast<int>(PadButton::Start)] = true;
    in.reportPad(s);
    app.step();
    EXPECT_TRUE(in.padDown(PadButton::Start));
    in.reportPad(s);
    app.step();
    EXPECT_FALSE(in.padDown(PadButton::Start));
    EXPECT_TRUE(in.padHeld(PadButton::Start));
    in.reportPad(Input::PadState{});
    app.step();
    EXPECT_FALSE(in.padHeld(PadButton::Start));
}

TEST(Input, DirectionsFromKeysDpadAndStick) {
    struct Case {
        const char* what;
        std::function<void(HeadlessApp&)> press;
        Dir expected;
    };
    const Case cases[] = {
        {"arrow key", [](HeadlessApp& a) { a.key(Key::Left); }, Dir::Left},
        {"d-pad", [](HeadlessApp& a) { a.pad(PadButton::Down); }, Dir::Down},
        {"stick right",
         [](HeadlessApp& a) {
             a.stick({0.9f, 0.2f});
         },
         Dir::Right},
        {"stick up (y grows downwards)",
         [](HeadlessApp& a) {
             a.stick({0.1f, -0.8f});
         },
         Dir::Up},
        {"stick barely leaning",
         [](HeadlessApp& a) {
             a.stick({0.45f, 0});
         },
         Dir::None},
        {"other keys", [](HeadlessApp& a) { a.key(Key::Enter); }, Dir::None},
    };
    for (const Case& c : cases) {
        HeadlessApp app;
        c.press(app);
        app.step();
        EXPECT_EQ(app.engine().input().move(), c.expected) << c.what;
        app.step();
        EXPECT_EQ(app.engine().input().move(), Dir::None) << c.what << ": once only";
    }
}

TEST(Input, HeldPadDirectionRepeatsAndTheStickNeedsToComeBack) {
    HeadlessApp app;  // 60 frames a second
    Input& in = app.engine().input();
    auto movesOver = [&](float seconds) {
        int n = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            app.step();
            n += in.move() == Dir::Right;
        }
        return n;
    };
    in.queuePadButton(PadButton::Right, true);
    // One at once, then one after the delay and one each interval.
    const float held = 1.0f;
    const int expected =
        1 + 1 + static_cast<int>((held - Input::kRepeatDelay) / Input::kRepeatInterval + 1e-3f);
    EXPECT_NEAR(movesOver(held), expected, 1);
    in.queuePadButton(PadButton::Right, false);
    EXPECT_EQ(movesOver(0.5f), 0);

    // The stick leans, eases back a little (still past the release line) and leans again, all
    // within the repeat delay: one move only.
    app.stick({0.8f, 0});
    app.step();
    EXPECT_EQ(in.move(), Dir::Right);
    app.stick({0.4f, 0});
    EXPECT_EQ(movesOver(0.1f), 0);
    app.stick({0.8f, 0});
    EXPECT_EQ(movesOver(0.1f), 0);
    // Back to the middle, and out again: a new move.
    app.stick({0.1f, 0});
    app.step();
    app.stick({0.8f, 0});
    app.step();
    EXPECT_EQ(in.move(), Dir::Right);
}

TEST(Input, FocusLostIsSeenInOneFrame) {
    HeadlessApp app;
    app.engine().input().queueFocusLost();
    app.step();
    EXPECT_TRUE(app.engine().input().focusLost());
    app.step();
    EXPECT_FALSE(app.engine().input().focusLost());
}

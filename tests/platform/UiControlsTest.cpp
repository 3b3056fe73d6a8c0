// UI buttons: presses that act on release, the focus moved with keys and the pad, modal panels,
// back, and the pause of the game's time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/headless/Headless.h"

using namespace eng;

namespace {

// Receives the buttons' operations and counts its frame steps.
struct Receiver : Script<Receiver> {
    std::vector<std::string> calls;
    int updates = 0;
    void Update() override { ++updates; }
    bool OnMessage(std::string_view name, const MsgArg& arg) override {
        const int* i = std::get_if<int>(&arg);
        calls.push_back(std::string(name) + (i ? std::to_string(*i) : ""));
        return true;
    }
};

// A panel of buttons on a 1080 x 1920 screen, one per entry of `rects` (reference pixels from the
// top-left corner), each sending "Press" with its index.
struct Panel {
    HeadlessApp app;
    Engine& e = app.engine();
    GameObject* receiverObj = e.createObject("Receiver");
    Receiver& receiver = receiverObj->addComponent<Receiver>();
    GameObject* canvas = e.createObject("Canvas");
    std::vector<GameObject*> buttons;

    explicit Panel(std::vector<Rect> rects, GameObject* parent = nullptr) {
        canvas->addComponent<UiRect>();
        for (const Rect& r : rects)
            buttons.push_back(AddButton(parent ? parent : canvas, r));
        app.step();
    }
    GameObject* AddButton(GameObject* parent, Rect r) {
        GameObject* b = e.createObject("B" + std::to_string(buttons.size()), parent);
        auto& ui = b->addComponent<UiRect>();
        ui.anchorMin = ui.anchorMax = {0, 0};
        ui.offsetMin = {r.x, r.y};
        ui.offsetMax = {r.x + r.w, r.y + r.h};
        b->addComponent<UiImage>().color = {1, 1, 1, 1};
        auto& button = b->addComponent<UiButton>();
        button.target = receiverObj;
        button.operation = "Press";
        button.argument = static_cast<int>(buttons.size());
        return b;
    }
    std::vector<std::string> take() {
        auto c = receiver.calls;
        receiver.calls.clear();
        return c;
    }
    static Vec2 centre(Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(UiButtons, ActOnReleaseInsideAndNotWhenTheFingerSlidesOff) {
    const Rect a{100, 100, 300, 200}, b{600, 100, 300, 200};
    Panel p({a, b});
    Input& in = p.e.input();

    // Held for a while: nothing until it lifts, then once; the image is shaded while held.
    in.queuePointerDown(Panel::centre(a));
    p.app.step(5);
    EXPECT_EQ(p.take(), Calls{});
    EXPECT_LT(p.buttons[0]->getComponent<UiImage>()->color.r, 1.0f);
    in.queuePointerUp(Panel::centre(a));
    p.app.step();
    EXPECT_EQ(p.take(), Calls{"Press0"});
    EXPECT_EQ(p.buttons[0]->getComponent<UiImage>()->color.r, 1.0f);

    // Slides off onto nothing, or onto another button: nothing.
    for (Vec2 to : {Vec2{500, 900}, Panel::centre(b)}) {
        in.queuePointerDown(Panel::centre(a));
        p.app.step();
        in.queuePointerMove(to);
        p.app.step();
        EXPECT_EQ(p.buttons[0]->getComponent<UiImage>()->color.r, 1.0f) << "unshaded once off";
        in.queuePointerUp(to);
        p.app.step();
        EXPECT_EQ(p.take(), Calls{});
    }
    // Off and back on before it lifts: it acts.
    in.queuePointerDown(Panel::centre(a));
    in.queuePointerMove({500, 900});
    p.app.step(2);
    in.queuePointerMove(Panel::centre(a));
    in.queuePointerUp(Panel::centre(a));
    p.app.step();
    EXPECT_EQ(p.take(), Calls{"Press0"});

    // A tap within one frame acts in that frame, once in all the frame's passes.
    p.app.tap(Panel::centre(b));
    p.app.step();
    EXPECT_EQ(p.take(), Calls{"Press1"});
    p.app.step(3);
    EXPECT_EQ(p.take(), Calls{});

    // A button switched off while held does not act.
    in.queuePointerDown(Panel::centre(b));
    p.app.step();
    p.buttons[1]->setActive(false);
    in.queuePointerUp(Panel::centre(b));
    p.app.step();
    EXPECT_EQ(p.take(), Calls{});
}

TEST(UiButtons, ModalPanelKeepsPressesFromButtonsOutsideIt) {
    const Rect under{100, 100, 800, 800}, inside{300, 1200, 400, 200};
    Panel p({under});
    GameObject* cover = p.e.createObject("Cover");
    cover->addComponent<UiRect>();
    auto& group = cover->addComponent<UiFocusGroup>();
    group.modal = true;
    p.buttons.push_back(p.AddButton(cover, inside));
    p.app.step();
    p.app.tap(Panel::centre(under));
    p.app.step();
    EXPECT_EQ(p.take(), Calls{});
    p.app.tap(Panel::centre(inside));
    p.app.step();
    EXPECT_EQ(p.take(), Calls{"Press1"});
    // Not modal: the button beneath takes presses again.
    group.modal = false;
    p.app.tap(Panel::centre(under));
    p.app.step();
    EXPECT_EQ(p.take(), Calls{"Press0"});
}

TEST(UiFocus, KeysAndPadMoveTheFocusAndPressTheButtonInFocus) {
    // A column of three, and a row of two below it.
    const Rect top{390, 300, 300, 150}, middle{390, 550, 300, 150}, bottom{390, 800, 300, 150};
    const Rect left{190, 1100, 300, 150}, right{590, 1100, 300, 150};
    Panel p({top, middle, bottom, left, right});
    p.canvas->addComponent<UiFocusGroup>();
    p.app.step();
    UiControls& ui = p.e.ui();
    EXPECT_FALSE(ui.focusShown());

    struct Step {
        std::function<void(HeadlessApp&)> input;
        int focused;  // index of the button in focus afterwards
        Calls calls;
    };
    const Step steps[] = {
        {[](HeadlessApp& a) { a.key(Key::Down); }, 0, {}},  // the first key shows the focus
        {[](HeadlessApp& a) { a.key(Key::Down); }, 1, {}},
        {[](HeadlessApp& a) { a.pad(PadButton::Down); }, 2, {}},
        {[](HeadlessApp& a) {
             a.stick({0, 1});
         },
         3,
         {}},  // nearest below, the left one first
        {[](HeadlessApp& a) {
             a.stick({0, 0});
         },
         3,
         {}},
        {[](HeadlessApp& a) { a.key(Key::Right); }, 4, {}},
        {[](HeadlessApp& a) { a.key(Key::Enter); }, 4, {"Press4"}},
        {[](HeadlessApp& a) { a.key(Key::Down); }, 0, {}},  // nothing below: on round to the first
        {[](HeadlessApp& a) { a.key(Key::Up); }, 4, {}},    // nothing above: back to the last
        {[](HeadlessApp& a) { a.key(Key::Left); }, 3, {}},
        {[](HeadlessApp& a) { a.key(Key::Up); }, 2, {}},
        {[](HeadlessApp& a) { a.pad(PadButton::A); }, 2, {"Press2"}},
        {[](HeadlessApp& a) { a.key(Key::Space); }, 2, {"Press2"}},
    };
    int n = 0;
    for (const Step& s : steps) {
        s.input(p.app);
        p.app.step();
        EXPECT_EQ(ui.focused(), p.buttons[static_cast<size_t>(s.focused)]) << "step " << n;
        EXPECT_EQ(p.take(), s.calls) << "step " << n;
        ++n;
    }
    // The focus frame stands around the button in focus; a press of the pointer hides it.
    EXPECT_TRUE(ui.focusShown());
    GameObject* frame = p.buttons[2]->find("FocusFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->activeInHierarchy());
    p.app.tap({10, 1800});
    p.app.step();
    EXPECT_FALSE(ui.focusShown());
    EXPECT_FALSE(frame->activeInHierarchy());
    // The keys the panel used are taken from the snapshot; those it did not are left.
    p.app.key(Key::Enter);
    p.app.key(Key::PageUp);
    p.app.step();
    EXPECT_FALSE(p.e.input().keyDown(Key::Enter));
    EXPECT_TRUE(p.e.input().keyDown(Key::PageUp));
}

TEST(UiFocus, TopmostPanelHasTheFocusAndBackSendsItsOperation) {
    const Rect menuButton{390, 300, 300, 150}, dialogButton{390, 1200, 300, 150};
    Panel p({menuButton});
    p.canvas->addComponent<UiFocusGroup>();
    GameObject* dialog = p.e.createObject("Dialog");
    dialog->addComponent<UiRect>();
    auto& g = dialog->addComponent<UiFocusGroup>();
    g.backTarget = p.receiverObj;
    g.backOperation = "Back";
    p.buttons.push_back(p.AddButton(dialog, dialogButton));
    dialog->setActive(false);
    p.app.step();
    UiControls& ui = p.e.ui();

    p.app.key(Key::Enter);
    p.app.step();
    EXPECT_EQ(p.take(), Calls{"Press0"});
    // Without a back operation, Escape is left to the behaviours (the menu quits on it).
    p.app.key(Key::Escape);
    p.app.step();
    EXPECT_TRUE(p.e.input().keyDown(Key::Escape));
    // A dialog opens on top while the keys are in use: its first button takes the focus at once.
    dialog->setActive(true);
    p.app.step();
    EXPECT_EQ(ui.focusGroup(), dialog);
    EXPECT_EQ(ui.focused(), p.buttons[1]);
    p.app.key(Key::Up);
    p.app.step();
    EXPECT_EQ(ui.focused(), p.buttons[1]) << "the menu below is out of reach";
    for (auto back : {+[](HeadlessApp& a) { a.key(Key::Escape); },
                      +[](HeadlessApp& a) { a.pad(PadButton::B); }}) {
        back(p.app);
        p.app.step();
        EXPECT_EQ(p.take(), Calls{"Back"});
        EXPECT_FALSE(p.e.input().keyDown(Key::Escape));
    }
    dialog->setActive(false);
    p.app.step();
    EXPECT_EQ(ui.focusGroup(), p.canvas);
    EXPECT_EQ(ui.focused(), p.buttons[0]);
}

TEST(UiFocus, NoPanelLeavesEveryKeyToTheBehaviours) {
    Panel p({{390, 300, 300, 150}});
    for (Key k : {Key::Down, Key::Enter, Key::Escape}) {
        p.app.key(k);
        p.app.step();
        EXPECT_TRUE(p.e.input().keyDown(k));
        EXPECT_EQ(p.take(), Calls{});
    }
    EXPECT_FALSE(p.e.ui().focusShown());
}

TEST(Pause, GameTimeStandsStillWhileTheUiGoesOn) {
    const Rect resume{390, 900, 300, 150};
    Panel p({resume});
    Engine& e = p.e;
    GameObject* fx = e.createObject("Burst");
    auto& burst = fx->addComponent<ParticleEffect>();
    GameObject* doomed = e.createObject("Doomed");
    e.destroy(doomed, 0.5f);
    p.app.step(6);  // 0.1 s
    const double t = e.time();
    const int updates = p.receiver.updates;
    const float age = burst.age;

    e.setPaused(true);
    p.app.step(600);  // ten seconds of frames
    EXPECT_EQ(e.time(), t);
    EXPECT_EQ(e.deltaTime(), 0.0f);
    EXPECT_EQ(p.receiver.updates, updates);
    EXPECT_EQ(burst.age, age);
    EXPECT_NE(e.find("Doomed"), nullptr) << "a delayed destroy waits for the game's time";
    // Buttons still take presses while the game's time stands still.
    p.app.tap(Panel::centre(resume));
    p.app.step();
    EXPECT_EQ(p.take(), Calls{"Press0"});

    e.setPaused(false);
    p.app.step(30);
    EXPECT_NEAR(e.time(), t + 0.5, 1e-6);
    EXPECT_EQ(p.receiver.updates, updates + 30);
    EXPECT_EQ(e.find("Doomed"), nullptr);
    EXPECT_GT(burst.age, age);

    // A scene switch ends a pause.
    e.registerScene("Other", [](Engine&) {});
    e.setPaused(true);
    e.loadScene("Other");
    p.app.step();
    EXPECT_FALSE(e.paused());
}

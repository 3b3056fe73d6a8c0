// Pointer, key and gamepad input of the page. Touch and mouse come from emscripten's html5
// callbacks on the canvas, and each is reported as exactly one press at the place it happened: a
// handled touch is not turned into a second, synthesized mouse press by the browser. Positions are
// CSS pixels scaled to drawing-buffer pixels.
//
// Pads are read only once one has said it is there (the browser's "gamepadconnected", which
// comes with the first press of a pad's button), and looked for only while the program asks:
// a page that listens for pads has the browser poll the system's pads about 60 times a second,
// which a phone pays for even when none is there.
#pragma once

#include <functional>

#include "platform/Input.h"

namespace eng::web {

class WebInput {
  public:
    // Size of the canvas on the page and of its drawing buffer, kept current by the caller.
    struct Scale {
        float cssWidth = 1, cssHeight = 1;
        int pixelWidth = 1, pixelHeight = 1;
    };

    explicit WebInput(Input& input) : input_(input) {}
    // Registers the callbacks on "#canvas" (pointer) and the window (keys, and pads).
    void install();
    // Whether to look for pads (listen to their coming and going). A pad connected is read
    // whatever this says; it is listened to until it goes.
    void watchPads(bool watch);
    // Called after every touch, mouse event and game key, so that a loop that waits runs the
    // next frame at once.
    void setWake(std::function<void()> wake) { wake_ = std::move(wake); }
    // A finger or the mouse button is down (what it does next sends no event while it rests).
    bool holding() const { return touchId_ >= 0 || mouseHeld_; }
    // A pad said it is connected and has not gone: its buttons send no events, so it is read
    // every frame.
    bool padConnected() const { return padsConnected_ > 0; }
    void setScale(const Scale& s) { scale_ = s; }

    // The callbacks' work, in CSS pixels relative to the canvas.
    void touchStart(int id, Vec2 css);
    void touchMove(int id, Vec2 css);
    void touchEnd(int id, Vec2 css);
    void mouseDown(Vec2 css);
    void mouseMove(Vec2 css);
    void mouseUp(Vec2 css);
    // True when the key is one of the game's keys (the browser then does nothing else with it).
    // A key held down repeats only where it is an arrow.
    bool keyDown(const char* key, bool repeat = false);
    // Reads the first gamepad of the page (the Gamepad API) while one is connected; once a frame.
    void pollPad();
    // A pad came (true) or went.
    void padConnection(bool connected);
    // The page was hidden: the game is told when it runs again.
    void pageHidden() { input_.queueFocusLost(); }

  private:
    Vec2 toBuffer(Vec2 css) const;
    void woke() {
        if (wake_) wake_();
    }

    Input& input_;
    Scale scale_;
    int touchId_ = -1;  // the one touch followed; others are ignored
    bool mouseHeld_ = false;
    int padsConnected_ = 0;
    bool watchingPads_ = false;
    std::function<void()> wake_;
};

}  // namespace eng::web

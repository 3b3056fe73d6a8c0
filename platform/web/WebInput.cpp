/*
 * Turns browser events into entries of the game's input queue. install() registers free functions
 * that get the WebInput back through the user pointer; they drop what is of no interest and pass
 * the rest to its methods, which convert the position, queue it and wake the loop. Touch and mouse
 * share a single pointer, with touchId_ and mouseHeld_ deciding whose events count. Pads take
 * another path: connection events only keep a count, and pollPad() samples the buttons and stick
 * while that count is above zero.
 */
#include "platform/web/WebInput.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

#include "platform/web/CanvasLayout.h"

namespace eng::web {
namespace {

constexpr const char* kCanvas = "#canvas";

Vec2 TouchPos(const EmscriptenTouchPoint& t) {
    return {static_cast<float>(t.targetX), static_cast<float>(t.targetY)};
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto& in = *static_cast<WebInput*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that did not change. Without this test, lifting a second
        // finger would end the press of the first, which is still down.
        if (!t.isChanged) continue;
        // A cancelled touch takes the last branch and ends like a lifted one, so the press is not
        // left open.
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            in.touchStart(t.identifier, TouchPos(t));
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            in.touchMove(t.identifier, TouchPos(t));
        else
            in.touchEnd(t.identifier, TouchPos(t));
    }
    return EM_TRUE;  // no synthesized mouse press, no scroll, no zoom
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto& in = *static_cast<WebInput*>(user);
    const Vec2 p{static_cast<float>(e->targetX), static_cast<float>(e->targetY)};
    // Handled before the button test, since a move carries no pressed button of its own; the
    // browser keeps its default action.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        in.mouseMove(p);
        return EM_FALSE;
    }
    // Only the main button plays; the others stay with the browser, its context menu included.
    if (e->button != 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        in.mouseDown(p);
    else
        in.mouseUp(p);
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
    // Shortcuts stay with the browser: Ctrl+R reloads the page and does not reach Key::R. Shift is
    // let through, which is why keyDown() lists its letters in both cases.
    if (e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
    return static_cast<WebInput*>(user)->keyDown(e->key, e->repeat != 0) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnPad(int type, const EmscriptenGamepadEvent*, void* user) {
    static_cast<WebInput*>(user)->padConnection(type == EMSCRIPTEN_EVENT_GAMEPADCONNECTED);
    return EM_FALSE;
}

}  // namespace

void WebInput::watchPads(bool watch) {
    // A counted pad overrides a false request: were the listeners removed, its disconnection would
    // go unheard and padsConnected_ would stay above zero.
    watch = watch || padsConnected_ > 0;
    if (watch == watchingPads_) return;
    watchingPads_ = watch;
    // Without a callback the listeners go, and with them the browser's polling.
    emscripten_set_gamepadconnected_callback(this, EM_FALSE, watch ? OnPad : nullptr);
    emscripten_set_gamepaddisconnected_callback(this, EM_FALSE, watch ? OnPad : nullptr);
}

void WebInput::padConnection(bool connected) {
    // Clamped at zero, so a disconnection whose connection was never counted cannot make the next
    // pad count as none.
    padsConnected_ = connected ? padsConnected_ + 1 : std::max(0, padsConnected_ - 1);
    woke();
}

// The browser keeps the raw this pointer, so the object must stay at its address while the
// callbacks are registered.
void WebInput::install() {
    emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, this, EM_FALSE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
    watchPads(true);
}

Vec2 WebInput::toBuffer(Vec2 css) const {
    return CssToBufferPixels(css, scale_.cssWidth, scale_.cssHeight, scale_.pixelWidth,
                             scale_.pixelHeight);
}

void WebInput::touchStart(int id, Vec2 css) {
    // A second finger is ignored for its whole life: if the first lifts, touchId_ becomes -1 and
    // the second's moves still do not match.
    if (touchId_ >= 0) return;
    touchId_ = id;
    input_.queuePointerDown(toBuffer(css));
    woke();
}

void WebInput::touchMove(int id, Vec2 css) {
    if (id != touchId_) return;
    input_.queuePointerMove(toBuffer(css));
    woke();
}

void WebInput::touchEnd(int id, Vec2 css) {
    if (id != touchId_) return;
    touchId_ = -1;
    input_.queuePointerUp(toBuffer(css));
    woke();
}

void WebInput::mouseDown(Vec2 css) {
    if (touchId_ >= 0) return;
    // A release outside the canvas is never seen: end that press before this one.
    if (mouseHeld_) input_.queuePointerUp(toBuffer(css));
    mouseHeld_ = true;
    input_.queuePointerDown(toBuffer(css));
    woke();
}

void WebInput::mouseMove(Vec2 css) {
    if (touchId_ >= 0) return;
    input_.queuePointerMove(toBuffer(css));
    woke();
}

void WebInput::mouseUp(Vec2 css) {
    // Drops the release of a press that was never queued, such as one begun outside the canvas.
    if (!mouseHeld_) return;
    mouseHeld_ = false;
    input_.queuePointerUp(toBuffer(css));
    woke();
}

bool WebInput::keyDown(const char* key, bool repeat) {
    static constexpr struct {
        const char* name;
        Key key;
    } kKeys[] = {{"Escape", Key::Escape},
                 {"PageUp", Key::PageUp},
                 {"PageDown", Key::PageDown},
                 {" ", Key::Space},
                 {"Enter", Key::Enter},
                 {"ArrowUp", Key::Up},
                 {"ArrowDown", Key::Down},
                 {"ArrowLeft", Key::Left},
                 {"ArrowRight", Key::Right},
                 {"h", Key::H},
                 {"H", Key::H},
                 {"r", Key::R},
                 {"R", Key::R},
                 {"m", Key::M},
                 {"M", Key::M},
                 {"p", Key::P},
                 {"P", Key::P}};
    for (const auto& k : kKeys) {
        if (std::strcmp(key, k.name) != 0) continue;
        // The arrows repeat while held, as the system repeats them; the other keys act once.
        const bool arrow =
            k.key == Key::Up || k.key == Key::Down || k.key == Key::Left || k.key == Key::Right;
        // A swallowed repeat still returns true below, so holding Space does not scroll the page.
        if (!repeat || arrow) input_.queueKeyDown(k.key);
        woke();
        return true;
    }
    return false;
}

void WebInput::pollPad() {
    // The first pad in the standard layout (buttons 0 A, 1 B, 9 Start, 12 to 15 the d-pad; axes
    // 0 and 1 the left stick, y down); without one, a pad with nothing pressed.
    Input::PadState pad;
    // Sampling comes first because the count and status calls below read the snapshot it takes.
    if (padsConnected_ > 0 && emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        const int n = emscripten_get_num_gamepads();
        for (int i = 0; i < n; ++i) {
            EmscriptenGamepadEvent g{};
            // Index 15 and axis 1 are the highest read below, hence at least 16 buttons and 2
            // axes.
            if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected ||
                std::strcmp(g.mapping, "standard") != 0 || g.numButtons < 16 || g.numAxes < 2)
                continue;
            static constexpr struct {
                PadButton button;
                int index;
            } kButtons[] = {{PadButton::A, 0},     {PadButton::B, 1},     {PadButton::Start, 9},
                            {PadButton::Up, 12},   {PadButton::Down, 13}, {PadButton::Left, 14},
                            {PadButton::Right, 15}};
            for (const auto& b : kButtons)
                pad.buttons[static_cast<int>(b.button)] = g.digitalButton[b.index] != 0;
            pad.stick = {static_cast<float>(g.axis[0]), static_cast<float>(g.axis[1])};
            break;
        }
    }
    // Reported on every path, so a pad that vanishes with a button down is followed by an empty
    // state.
    input_.reportPad(pad);
}

}  // namespace eng::web

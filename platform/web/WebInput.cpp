#include "platform/web/WebInput.h"

#include <emscripten/html5.h>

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
        if (!t.isChanged) continue;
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
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        in.mouseMove(p);
        return EM_FALSE;
    }
    if (e->button != 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        in.mouseDown(p);
    else
        in.mouseUp(p);
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
    if (e->repeat || e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
    return static_cast<WebInput*>(user)->keyDown(e->key) ? EM_TRUE : EM_FALSE;
}

}  // namespace

void WebInput::install() {
    emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, this, EM_FALSE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
}

Vec2 WebInput::toBuffer(Vec2 css) const {
    return CssToBufferPixels(css, scale_.cssWidth, scale_.cssHeight, scale_.pixelWidth,
                             scale_.pixelHeight);
}

void WebInput::touchStart(int id, Vec2 css) {
    if (touchId_ >= 0) return;
    touchId_ = id;
    input_.queuePointerDown(toBuffer(css));
}

void WebInput::touchMove(int id, Vec2 css) {
    if (id == touchId_) input_.queuePointerMove(toBuffer(css));
}

void WebInput::touchEnd(int id, Vec2 css) {
    if (id != touchId_) return;
    touchId_ = -1;
    input_.queuePointerUp(toBuffer(css));
}

void WebInput::mouseDown(Vec2 css) {
    if (touchId_ >= 0) return;
    // A release outside the canvas is never seen: end that press before this one.
    if (mouseHeld_) input_.queuePointerUp(toBuffer(css));
    mouseHeld_ = true;
    input_.queuePointerDown(toBuffer(css));
}

void WebInput::mouseMove(Vec2 css) {
    if (touchId_ < 0) input_.queuePointerMove(toBuffer(css));
}

void WebInput::mouseUp(Vec2 css) {
    if (!mouseHeld_) return;
    mouseHeld_ = false;
    input_.queuePointerUp(toBuffer(css));
}

bool WebInput::keyDown(const char* key) {
    static constexpr struct {
        const char* name;
        Key key;
    } kKeys[] = {{"Escape", Key::Escape},
                 {"PageUp", Key::PageUp},
                 {"PageDown", Key::PageDown},
                 {" ", Key::Space},
                 {"Enter", Key::Enter}};
    for (const auto& k : kKeys) {
        if (std::strcmp(key, k.name) == 0) {
            input_.queueKeyDown(k.key);
            return true;
        }
    }
    return false;
}

}  // namespace eng::web

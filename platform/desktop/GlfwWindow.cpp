/*
 * Opens one GLFW window with its graphics context and passes what the system reports about it to
 * the engine. open() must succeed before polling or swapping. From then on pollEvents() drives the
 * input side: GLFW runs the callbacks set in open(), which find their object through the window's
 * user pointer and queue events, and then the gamepad is read. The framebuffer size kept by
 * updateSize() feeds both the engine's screen and the scaling in cursor(). The destructor undoes
 * as much of open() as was reached.
 */
#include "platform/desktop/GlfwWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace desk {

GlfwWindow::GlfwWindow(eng::Engine& engine) : engine_(engine) {}

// The two steps are guarded apart because open() can stop between them: with GLFW started but no
// window made, only glfwTerminate() runs.
GlfwWindow::~GlfwWindow() {
    if (window_) glfwDestroyWindow(window_);
    if (glfwReady_) glfwTerminate();
}

// Works only once open() has stored the pointer. The window keeps the object's bare address, so
// the object must stay where it is while the window lives.
GlfwWindow& GlfwWindow::of(GLFWwindow* w) {
    return *static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
}

bool GlfwWindow::open(const Options& o) {
    if (!glfwInit()) {
        engine_.log("No display: the window cannot open");
        return false;
    }
    glfwReady_ = true;
    // Hints act on windows created after them, so they must all come before glfwCreateWindow().
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, o.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    if (!o.windowClass.empty()) {
        glfwWindowHintString(GLFW_X11_CLASS_NAME, o.windowClass.c_str());
        glfwWindowHintString(GLFW_X11_INSTANCE_NAME, o.windowClass.c_str());
    }
    window_ = glfwCreateWindow(o.width, o.height, o.title.c_str(), nullptr, nullptr);
    if (!window_) {
        engine_.log("No OpenGL ES 3.0 context: the window cannot open");
        return false;
    }
    // Must come before the callbacks are set, since each of them reaches its object through of().
    glfwSetWindowUserPointer(window_, this);
    glfwMakeContextCurrent(window_);
    // Acts on the current context, so it follows glfwMakeContextCurrent(). With 1, a swap waits
    // for the next screen refresh.
    glfwSwapInterval(1);

    glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int, int) { of(w).updateSize(); });
    glfwSetWindowRefreshCallback(window_, [](GLFWwindow* w) { of(w).refresh_ = true; });
    glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) return;
        GlfwWindow& self = of(w);
        if (action == GLFW_PRESS)
            self.engine_.input().queuePointerDown(self.cursor());
        else if (action == GLFW_RELEASE)
            self.engine_.input().queuePointerUp(self.cursor());
    });
    glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double, double) {
        GlfwWindow& self = of(w);
        self.engine_.input().queuePointerMove(self.cursor());
    });
    glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) {
        static constexpr struct {
            int glfw;
            eng::Key key;
        } kKeys[] = {{GLFW_KEY_ESCAPE, eng::Key::Escape},
                     {GLFW_KEY_PAGE_UP, eng::Key::PageUp},
                     {GLFW_KEY_PAGE_DOWN, eng::Key::PageDown},
                     {GLFW_KEY_SPACE, eng::Key::Space},
                     {GLFW_KEY_ENTER, eng::Key::Enter},
                     {GLFW_KEY_KP_ENTER, eng::Key::Enter},
                     {GLFW_KEY_UP, eng::Key::Up},
                     {GLFW_KEY_DOWN, eng::Key::Down},
                     {GLFW_KEY_LEFT, eng::Key::Left},
                     {GLFW_KEY_RIGHT, eng::Key::Right},
                     {GLFW_KEY_H, eng::Key::H},
                     {GLFW_KEY_R, eng::Key::R},
                     {GLFW_KEY_M, eng::Key::M},
                     {GLFW_KEY_P, eng::Key::P}};
        // Count means "no match" here: a key missing from the table leaves it in place and is
        // dropped below.
        eng::Key k = eng::Key::Count;
        for (const auto& entry : kKeys)
            if (entry.glfw == key) k = entry.key;
        if (k == eng::Key::Count) return;
        // The arrows repeat while held, as the system repeats them; the other keys act once.
        const bool arrow =
            k == eng::Key::Up || k == eng::Key::Down || k == eng::Key::Left || k == eng::Key::Right;
        if (action == GLFW_PRESS || (action == GLFW_REPEAT && arrow))
            of(w).engine_.input().queueKeyDown(k);
    });
    glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) {
        if (!focused) of(w).engine_.input().queueFocusLost();
    });
    // The size callback tells only of changes, so the first size is read here; until then cursor()
    // would scale by 0.
    updateSize();
    return true;
}

// The stored size does become 0 x 0 while iconified; only the engine's screen keeps the earlier
// one.
void GlfwWindow::updateSize() {
    glfwGetFramebufferSize(window_, &fbWidth_, &fbHeight_);
    // An iconified window reports 0 x 0; the game keeps its last layout then.
    if (fbWidth_ > 0 && fbHeight_ > 0) engine_.screen() = {fbWidth_, fbHeight_};
}

// The cursor in framebuffer pixels (the window may be scaled on high-density screens).
eng::Vec2 GlfwWindow::cursor() const {
    double x = 0, y = 0;
    glfwGetCursorPos(window_, &x, &y);
    int ww = 1, wh = 1;
    glfwGetWindowSize(window_, &ww, &wh);
    // GLFW gives the cursor in window units. With a 540 x 960 window on a 1080 x 1920 framebuffer
    // both factors are 2, so (100, 50) becomes (200, 100). A window side of 0 would divide by
    // zero, hence the factor 1.
    double sx = ww > 0 ? static_cast<double>(fbWidth_) / ww : 1.0;
    double sy = wh > 0 ? static_cast<double>(fbHeight_) / wh : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(y * sy)};
}

// The callbacks run inside glfwPollEvents(), so pointer and key events are queued before the pad's
// state is reported.
void GlfwWindow::pollEvents() {
    glfwPollEvents();
    pollPad();
}

void GlfwWindow::pollPad() {
    // The first joystick the system knows as a gamepad (GLFW maps it to the standard layout);
    // none connected reads as a pad with nothing pressed.
    eng::Input::PadState pad;
    GLFWgamepadstate state;
    for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid) {
        // Other joysticks are passed over, and so is a pad whose state cannot be read, so a
        // gamepad in a later slot is still found.
        if (!glfwJoystickIsGamepad(jid) || !glfwGetGamepadState(jid, &state)) continue;
        auto set = [&](eng::PadButton b, int glfwButton) {
            pad.buttons[static_cast<int>(b)] = state.buttons[glfwButton] == GLFW_PRESS;
        };
        set(eng::PadButton::A, GLFW_GAMEPAD_BUTTON_A);
        set(eng::PadButton::B, GLFW_GAMEPAD_BUTTON_B);
        set(eng::PadButton::Start, GLFW_GAMEPAD_BUTTON_START);
        set(eng::PadButton::Up, GLFW_GAMEPAD_BUTTON_DPAD_UP);
        set(eng::PadButton::Down, GLFW_GAMEPAD_BUTTON_DPAD_DOWN);
        set(eng::PadButton::Left, GLFW_GAMEPAD_BUTTON_DPAD_LEFT);
        set(eng::PadButton::Right, GLFW_GAMEPAD_BUTTON_DPAD_RIGHT);
        // Up is -1 on GLFW's y axis, as on the screen.
        pad.stick = {state.axes[GLFW_GAMEPAD_AXIS_LEFT_X], state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]};
        break;
    }
    // Reported on every poll, even with no pad found, so a button held while the pad is unplugged
    // does not stay down.
    engine_.input().reportPad(pad);
}
void GlfwWindow::swap() {
    glfwSwapBuffers(window_);
}
// GLFW only raises a flag when the user closes the window; the window itself stays until the
// destructor runs.
bool GlfwWindow::closeRequested() const {
    return glfwWindowShouldClose(window_);
}
bool GlfwWindow::iconified() const {
    return glfwGetWindowAttrib(window_, GLFW_ICONIFIED) != 0;
}
// Seconds since GLFW was started, so it needs a successful glfwInit() but no particular window.
double GlfwWindow::now() {
    return glfwGetTime();
}

}  // namespace desk

#if defined(__linux__)
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
unsigned long desk::GlfwWindow::nativeId() const {
    return window_ ? static_cast<unsigned long>(glfwGetX11Window(window_)) : 0;
}
#else
unsigned long desk::GlfwWindow::nativeId() const {
    return 0;
}
#endif

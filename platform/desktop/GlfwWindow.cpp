#include "platform/desktop/GlfwWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace desk {

GlfwWindow::GlfwWindow(eng::Engine& engine) : engine_(engine) {}

GlfwWindow::~GlfwWindow() {
    if (window_) glfwDestroyWindow(window_);
    if (glfwReady_) glfwTerminate();
}

GlfwWindow& GlfwWindow::of(GLFWwindow* w) {
    return *static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
}

bool GlfwWindow::open(const Options& o) {
    if (!glfwInit()) {
        engine_.log("No display: the window cannot open");
        return false;
    }
    glfwReady_ = true;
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
    glfwSetWindowUserPointer(window_, this);
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(1);

    glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int, int) { of(w).updateSize(); });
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
        if (action != GLFW_PRESS) return;
        eng::Input& in = of(w).engine_.input();
        if (key == GLFW_KEY_ESCAPE) in.queueKeyDown(eng::Key::Escape);
        if (key == GLFW_KEY_PAGE_UP) in.queueKeyDown(eng::Key::PageUp);
        if (key == GLFW_KEY_PAGE_DOWN) in.queueKeyDown(eng::Key::PageDown);
        if (key == GLFW_KEY_SPACE) in.queueKeyDown(eng::Key::Space);
        if (key == GLFW_KEY_ENTER) in.queueKeyDown(eng::Key::Enter);
    });
    updateSize();
    return true;
}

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
    double sx = ww > 0 ? static_cast<double>(fbWidth_) / ww : 1.0;
    double sy = wh > 0 ? static_cast<double>(fbHeight_) / wh : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(y * sy)};
}

void GlfwWindow::pollEvents() {
    glfwPollEvents();
}
void GlfwWindow::swap() {
    glfwSwapBuffers(window_);
}
bool GlfwWindow::closeRequested() const {
    return glfwWindowShouldClose(window_);
}
bool GlfwWindow::iconified() const {
    return glfwGetWindowAttrib(window_, GLFW_ICONIFIED) != 0;
}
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

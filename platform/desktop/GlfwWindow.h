// The desktop window: GLFW with an OpenGL ES 3.0 context. Mouse presses, releases and moves (in
// framebuffer pixels), the keys the game uses, the first gamepad (GLFW's gamepad mapping, polled
// with the events) and the loss of the window's focus go to the engine's input queue; the
// framebuffer size is the engine's screen.
#pragma once

#include <string>

#include "platform/Engine.h"

struct GLFWwindow;

namespace desk {

class GlfwWindow {
  public:
    struct Options {
        int width = 540, height = 960;
        std::string title = "Twinpath";
        bool visible = true;
        // The window's class, by which a desktop shows it with its menu entry and icon (the
        // entry's StartupWMClass); empty: GLFW's own.
        std::string windowClass;
    };
    explicit GlfwWindow(eng::Engine& engine);
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    // Opens the window; false (with a log line) when there is no display or no context.
    bool open(const Options& options);
    void pollEvents();
    void swap();
    bool closeRequested() const;
    bool iconified() const;
    // Whether the window lost what it showed (it was uncovered, say) since the last ask, so that
    // the next frame must be drawn even if the game shows nothing new.
    bool takeRefresh() {
        const bool r = refresh_;
        refresh_ = false;
        return r;
    }
    int framebufferWidth() const { return fbWidth_; }
    int framebufferHeight() const { return fbHeight_; }
    // Window id of the X11 window, for test tools (0 where unknown).
    unsigned long nativeId() const;
    static double now();

  private:
    static GlfwWindow& of(GLFWwindow* w);
    void updateSize();
    void pollPad();
    eng::Vec2 cursor() const;

    eng::Engine& engine_;
    GLFWwindow* window_ = nullptr;
    int fbWidth_ = 0, fbHeight_ = 0;
    bool glfwReady_ = false;
    bool refresh_ = true;
};

}  // namespace desk

// What the desktop loop needs of the window and of the renderer. The program hands it the GLFW
// window and the OpenGL renderer (DesktopProgram.cpp); a benchmark can run the same loop with
// stand-ins for them, without a display or a GPU.
#pragma once

#include <string>

#include "platform/Engine.h"

namespace app {

class LoopWindow {
  public:
    virtual ~LoopWindow() = default;
    virtual void pollEvents() = 0;
    virtual bool closeRequested() const = 0;
    virtual bool iconified() const = 0;
    virtual int framebufferWidth() const = 0;
    virtual int framebufferHeight() const = 0;
    virtual void swap() = 0;
    // Whether the window lost what it showed (it was uncovered, say) since the last ask, so that
    // the next frame is drawn even if the game shows nothing new.
    virtual bool takeRefresh() { return false; }
    // The window's X11 id (0 where unknown).
    virtual unsigned long nativeId() const = 0;
    // Seconds of a steady clock.
    virtual double now() const = 0;
};

class LoopRenderer {
  public:
    virtual ~LoopRenderer() = default;
    // Brings the frame's lists up to date with the scene (CPU only).
    virtual void build(eng::Engine& engine) = 0;
    // Whether a frame drawn now would show something the last one did not; the loop draws no
    // other frame (the window keeps showing the last one).
    virtual bool needsDrawing(int width, int height) const {
        (void)width;
        (void)height;
        return true;
    }
    // Draws the lists into the window; `send` false draws what the last submit sent again.
    virtual void submit(int width, int height, bool send) = 0;
    // Writes what the window shows to a PNG file; false when it could not (having said why).
    virtual bool screenshot(const std::string& path, int width, int height) = 0;
    virtual int drawCalls() const = 0;
};

}  // namespace app

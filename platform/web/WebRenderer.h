// The canvas' WebGL2 context and the game's OpenGL ES renderer drawing into it.
#pragma once

#include <memory>
#include <string>

#include "platform/Engine.h"

namespace gl {
class GlRenderer;
}

namespace eng::web {

class WebRenderer {
  public:
    // nullptr when the browser gives no WebGL2 context or the shaders do not build.
    static std::unique_ptr<WebRenderer> Create(const char* canvas, const std::string& assetDir,
                                               Log& log);
    ~WebRenderer();
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    // Draws the scene into the canvas' drawing buffer of the engine's screen size.
    void draw(Engine& engine);

  private:
    WebRenderer() = default;
    std::unique_ptr<gl::GlRenderer> gl_;
};

}  // namespace eng::web

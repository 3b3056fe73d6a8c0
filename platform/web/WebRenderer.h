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
    // nullptr when the browser gives no WebGL2 context.
    static std::unique_ptr<WebRenderer> Create(const char* canvas, const std::string& assetDir,
                                               Log& log);
    ~WebRenderer();
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    // What a frame showed: whether it was drawn and, when it was, whether only quads moved
    // (nothing new, no new colour, text, picture or eye) and the farthest one went, in pixels.
    struct Shown {
        bool drawn = false;
        bool movesOnly = true;
        float largestMove = 0;
    };
    // Draws the scene into the canvas' drawing buffer of the engine's screen size, unless that
    // would show nothing new (then the canvas keeps its picture).
    Shown draw(Engine& engine);
    // Sets the shaders to compile and makes the texture store, which a first frame with nothing
    // to draw does not need (the first frame that draws something does it itself otherwise).
    void prepare();
    // Readies what the first frames do not need yet (the UI font's letters).
    void prepareText();
    // Whether the last frame drew every picture and letter it will ever show: none was still
    // arriving, nor was the font (one missing for good never comes).
    bool drewEveryPicture() const;
    // Whether the shaders failed to build (then nothing can be drawn); asking waits for them.
    bool failed();

  private:
    WebRenderer() = default;
    std::unique_ptr<gl::GlRenderer> gl_;
};

}  // namespace eng::web

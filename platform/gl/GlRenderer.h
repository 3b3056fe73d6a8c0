// Draws the engine's scene with OpenGL ES 3.0: the world through the main camera (solid shapes
// first, then sprites, lines and particles back to front), then the UI on top. The context must
// be current on the calling thread for the renderer's whole life.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/gl/DrawList.h"
#include "platform/gl/Gl.h"
#include "platform/gl/TextureStore.h"

namespace gl {

class GlRenderer {
  public:
    GlRenderer(const std::string& assetDir, TextureStore::LogFn log);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the shaders did not build; the reason went to the log. Asking waits for the
    // shader compiler (and sets it to work first, when prepare() did not); drawing asks when it
    // first has something to draw.
    bool ok();
    // Sets the shader compiler to work and makes the texture store, without waiting for either:
    // what the first frame that draws something needs, done earlier when the program has a
    // frame to spare. Drawing does it itself when it was not done; a frame with nothing to draw
    // needs neither.
    void prepare();

    // Brings the frame's lists up to date with the scene (CPU only).
    void build(eng::Engine& engine);
    // Sends what changed in the lists to the GPU and draws them into the current framebuffer of
    // `width` x `height`. `send` false draws what the last submit sent again, as it is (a
    // measuring run's yardstick: the same quads drawn from buffers that stay on the GPU).
    // With `areas`, only those rectangles of the framebuffer are drawn again (the rest is kept
    // as the last frame left it, which the framebuffer must preserve).
    void submit(int width, int height, bool send = true, const DrawList::Areas* areas = nullptr);
    // Whether a frame submitted now would show something the last one submitted into a
    // framebuffer of `width` x `height` did not (DrawList::visiblyChanged, or a texture page
    // changed). A program that submits nothing keeps showing the last frame.
    bool needsDrawing(int width, int height) const;
    // Builds the lists and submits them when that shows something new; true when it did. Into
    // a framebuffer that keeps its pixels from frame to frame (`kept`), a frame in which only a
    // few quads changed draws only the rectangles they cover.
    bool draw(eng::Engine& engine, int width, int height, bool kept = false);
    // What the last draw() saw change (a frame it drew for a new screen size or new pictures
    // counts as more than moves).
    const DrawList::Seen& lastSeen() const { return shown_; }

    // Writes the current framebuffer to a PNG file, top row first: empty, or why it could not.
    std::string screenshot(const std::string& path, int width, int height) const;
    // Reads one pixel of the current framebuffer (top-left origin), RGBA.
    std::array<unsigned char, 4> pixel(int x, int y, int height) const;

    int drawCalls() const { return drawCalls_; }
    const DrawList& list() const { return list_; }
    // The texture store, made when first asked for.
    TextureStore& textures();

  private:
    class Regions;
    void compileShaders();
    bool texturesChanged() const { return textures_ && textures_->changed(); }
    // Sends the list's changes since the last time: the store's quads that changed (all of it
    // when it outgrew the buffer) and the indices when they changed.
    void upload();
    // Clears the framebuffer (within the scissor, when on) and draws `batches`.
    void clearAndDraw(bool drawing, const std::vector<Batch>& batches);

    std::string assetDir_;
    TextureStore::LogFn log_;
    std::unique_ptr<TextureStore> textures_;  // made when first asked for
    std::unique_ptr<Regions> regions_;
    DrawList list_;
    GLuint vertexShader_ = 0, fragmentShader_ = 0, program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    int linked_ = -1;  // not asked yet
    GLint uMvp_ = -1, uTex_ = -1;
    size_t vboBytes_ = 0, iboBytes_ = 0;
    int drawCalls_ = 0;
    int drawnWidth_ = 0, drawnHeight_ = 0;  // of the last frame submitted; 0 before the first
    DrawList::Seen shown_;
};

}  // namespace gl

// Draws the engine's scene with OpenGL ES 3.0: the world through the main camera (solid shapes
// first, then sprites, lines and particles back to front), then the UI on top. The context must
// be current on the calling thread for the renderer's whole life.
#pragma once

#include <memory>
#include <string>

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

    // False when the shaders did not build; the reason went to the log.
    bool ok() const { return program_ != 0; }

    // Builds the frame's lists from the scene (CPU only).
    void build(const eng::Engine& engine);
    // Sends the built lists to the GPU into the current framebuffer of `width` x `height`.
    // `upload` false draws the vertices the last submit sent again, as they are (a measuring
    // run's yardstick: the same quads drawn from a buffer that stays on the GPU).
    void submit(int width, int height, bool upload = true);
    void draw(const eng::Engine& engine, int width, int height) {
        build(engine);
        submit(width, height);
    }

    // Writes the current framebuffer to a PNG file, top row first.
    bool screenshot(const std::string& path, int width, int height) const;
    // Reads one pixel of the current framebuffer (top-left origin), RGBA.
    std::array<unsigned char, 4> pixel(int x, int y, int height) const;

    int drawCalls() const { return drawCalls_; }
    const DrawList& list() const { return list_; }
    TextureStore& textures() { return *textures_; }

  private:
    void ensureIndices(uint32_t quads);

    TextureStore::LogFn log_;
    std::unique_ptr<TextureStore> textures_;
    DrawList list_;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLint uMvp_ = -1, uTex_ = -1;
    uint32_t indexQuads_ = 0;
    size_t vboBytes_ = 0;
    int drawCalls_ = 0;
};

}  // namespace gl

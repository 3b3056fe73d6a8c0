#include "platform/gl/GlRenderer.h"

#include "platform/gl/PngFile.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace gl {
namespace {

const char* const kVertexShader = R"(#version 300 es
uniform mat4 uMvp;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    if (c.a < 0.004) discard;
    oColor = c;
}
)";

GLuint Compile(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// Why a shader did not compile, or "" when it did.
std::string CompileError(GLuint shader) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return "";
    char buf[1024] = {};
    glGetShaderInfoLog(shader, sizeof buf, nullptr, buf);
    return buf[0] ? buf : "(no reason given)";
}

// Pixel coordinates (top-left origin) to clip space.
eng::Mat4 PixelProjection(int w, int h) {
    eng::Mat4 m = eng::Mat4::Identity();
    m.m[0][0] = 2.0f / static_cast<float>(w);
    m.m[1][1] = -2.0f / static_cast<float>(h);
    m.m[3][0] = -1.0f;
    m.m[3][1] = 1.0f;
    return m;
}

}  // namespace

// The store the draw list asks for pictures, letters and texels: the renderer's texture store,
// made when something first asks for one. A scene with nothing to draw asks for none, so a
// first frame that shows nothing makes no texture page.
class GlRenderer::Regions final : public RegionSource {
  public:
    explicit Regions(GlRenderer& r) : r_(r) {}
    Region sprite(const eng::Sprite& s) override { return r_.textures().sprite(s); }
    Region white() override { return r_.textures().white(); }
    Region dot() override { return r_.textures().dot(); }
    const Glyph* glyph(uint32_t codepoint) override { return r_.textures().glyph(codepoint); }
    float bakedSize() const override { return r_.textures().bakedSize(); }
    float ascent() const override { return r_.textures().ascent(); }
    float descent() const override { return r_.textures().descent(); }
    uint64_t version() const override { return r_.textures_ ? r_.textures_->version() : 0; }

  private:
    GlRenderer& r_;
};

GlRenderer::GlRenderer(const std::string& assetDir, TextureStore::LogFn log)
    : assetDir_(assetDir), log_(std::move(log)), regions_(std::make_unique<Regions>(*this)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
}

void GlRenderer::compileShaders() {
    if (program_ != 0) return;
    // Compiled and linked now, asked how that went only when something is first drawn: the
    // answer waits for the compiler, which need not hold up the program meanwhile (in a browser
    // the GPU process compiles while the page goes on).
    vertexShader_ = Compile(GL_VERTEX_SHADER, kVertexShader);
    fragmentShader_ = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vertexShader_);
    glAttachShader(program_, fragmentShader_);
    glLinkProgram(program_);
}

void GlRenderer::prepare() {
    compileShaders();
    (void)textures();
}

TextureStore& GlRenderer::textures() {
    if (!textures_) textures_ = std::make_unique<TextureStore>(assetDir_, log_);
    return *textures_;
}

bool GlRenderer::ok() {
    if (linked_ >= 0) return linked_ == 1;
    compileShaders();
    for (GLuint s : {vertexShader_, fragmentShader_})
        if (std::string why = CompileError(s); !why.empty() && log_) log_("Shader error: " + why);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok && log_) log_("Shader link error");
    linked_ = ok ? 1 : 0;
    glDeleteShader(vertexShader_);
    glDeleteShader(fragmentShader_);
    vertexShader_ = fragmentShader_ = 0;
    if (ok) {
        uMvp_ = glGetUniformLocation(program_, "uMvp");
        uTex_ = glGetUniformLocation(program_, "uTex");
    }
    return ok != 0;
}

GlRenderer::~GlRenderer() {
    textures_.reset();
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    if (vertexShader_) glDeleteShader(vertexShader_);
    if (fragmentShader_) glDeleteShader(fragmentShader_);
    if (program_) glDeleteProgram(program_);
}

void GlRenderer::build(eng::Engine& engine) {
    if (textures_) textures_->lookForFont();
    list_.update(engine, *regions_);
}

void GlRenderer::upload() {
    const std::vector<Vertex>& vertices = list_.vertices();
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices.size() * sizeof(Vertex);
    if (bytes > vboBytes_) {
        vboBytes_ = std::max<size_t>(bytes * 2, 4096 * 4 * sizeof(Vertex));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    } else {
        // Changed quads that follow each other closely (the list makes them in about the order
        // they lie) go in one call: a few stale quads between them cost less than another call.
        constexpr uint32_t kJoinGap = 64;
        auto send = [&](const QuadRange& r) {
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(r.first) * 4 * sizeof(Vertex),
                            static_cast<GLsizeiptr>(r.count) * 4 * sizeof(Vertex),
                            vertices.data() + static_cast<size_t>(r.first) * 4);
        };
        QuadRange run{};
        for (const QuadRange& r : list_.changedQuads()) {
            if (run.count > 0 && r.first >= run.first &&
                r.first <= run.first + run.count + kJoinGap) {
                run.count = std::max(run.first + run.count, r.first + r.count) - run.first;
                continue;
            }
            if (run.count > 0) send(run);
            run = r;
        }
        if (run.count > 0) send(run);
    }
    const std::vector<uint32_t>& indices = list_.indices();
    const size_t indexBytes = indices.size() * sizeof(uint32_t);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    if (indexBytes > iboBytes_) {
        iboBytes_ = std::max<size_t>(indexBytes * 2, 4096 * 6 * sizeof(uint32_t));
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes_), nullptr,
                     GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                        indices.data());
    } else if (list_.indicesChanged() && indexBytes > 0) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                        indices.data());
    }
    list_.sent();
}

bool GlRenderer::needsDrawing(int width, int height) const {
    return width != drawnWidth_ || height != drawnHeight_ || list_.visiblyChanged() ||
           texturesChanged();
}

bool GlRenderer::draw(eng::Engine& engine, int width, int height, bool kept) {
    build(engine);
    shown_ = list_.seen();
    if (width != drawnWidth_ || height != drawnHeight_ || texturesChanged()) {
        shown_.visible = true;
        shown_.movesOnly = false;
    }
    if (!shown_.visible) return false;
    DrawList::Areas areas;
    const bool part = kept && width == drawnWidth_ && height == drawnHeight_ &&
                      !texturesChanged() && list_.changedAreas(areas);
    submit(width, height, true, part ? &areas : nullptr);
    return true;
}

void GlRenderer::submit(int width, int height, bool send, const DrawList::Areas* areas) {
    drawCalls_ = 0;
    drawnWidth_ = width;
    drawnHeight_ = height;
    const bool drawing = list_.quadCount() > 0 && ok();
    // What changed goes to the GPU before the frame's first command: a driver may have to finish
    // the commands before a buffer write (a software rasteriser would clear the whole screen
    // there and then, rather than tile by tile with the drawing). Buffers too small for the list
    // are filled whatever was asked.
    if (drawing) {
        textures().prepare();
        glBindVertexArray(vao_);
        if (send || list_.vertices().size() * sizeof(Vertex) > vboBytes_ ||
            list_.indices().size() * sizeof(uint32_t) > iboBytes_)
            upload();
    }
    glViewport(0, 0, width, height);
    if (!areas) {
        clearAndDraw(drawing, list_.batches());
    } else {
        // Each area is cleared and drawn on its own, clipped to it (OpenGL counts its rows from
        // the bottom); the rest of the framebuffer keeps what the last frame left there.
        glEnable(GL_SCISSOR_TEST);
        for (int i = 0; i < areas->count; ++i) {
            const DrawList::PixelRect& r = areas->rects[static_cast<size_t>(i)];
            glScissor(r.x, height - r.y - r.h, r.w, r.h);
            clearAndDraw(drawing, list_.batchesMeeting(r));
        }
        glDisable(GL_SCISSOR_TEST);
    }
    if (drawing) glBindVertexArray(0);
}

void GlRenderer::clearAndDraw(bool drawing, const std::vector<Batch>& batches) {
    eng::Color c = list_.hasCamera ? list_.clear : eng::Color{0, 0, 0, 1};
    glClearColor(c.r, c.g, c.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!drawing) return;

    glUseProgram(program_);
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);

    eng::Mat4 ui = PixelProjection(list_.width, list_.height);
    int boundPage = -1;
    int state = -1;
    for (const Batch& b : batches) {
        int want = static_cast<int>(b.pass);
        if (want != state) {
            state = want;
            if (b.pass == Pass::Ui) {
                glDisable(GL_DEPTH_TEST);
                glUniformMatrix4fv(uMvp_, 1, GL_FALSE, &ui.m[0][0]);
            } else {
                glEnable(GL_DEPTH_TEST);
                glDepthMask(b.pass == Pass::Opaque ? GL_TRUE : GL_FALSE);
                glUniformMatrix4fv(uMvp_, 1, GL_FALSE, &list_.viewProjection.m[0][0]);
            }
        }
        if (b.page != boundPage) {
            glBindTexture(GL_TEXTURE_2D, textures().texture(b.page));
            boundPage = b.page;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstQuad) * 6 *
                                                     sizeof(uint32_t)));
        ++drawCalls_;
    }
    glDepthMask(GL_TRUE);
}

std::string GlRenderer::screenshot(const std::string& path, int width, int height) const {
    std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // OpenGL's rows run bottom to top; a PNG's top to bottom.
    std::vector<unsigned char> flipped(px.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&px[static_cast<size_t>(height - 1 - y) * row], row,
                    &flipped[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    return WritePngFile(path, width, height, flipped.data());
}

std::array<unsigned char, 4> GlRenderer::pixel(int x, int y, int height) const {
    std::array<unsigned char, 4> p{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

}  // namespace gl

// The yardstick of the web measurement: the smallest page that emscripten makes with the game's
// link flags, a WebGL2 canvas cleared once a frame. It reports its first frame as the game does.
//
// With "?quads=N&w=W&h=H" it is the yardstick of the game's frames instead: a drawing buffer of
// W x H pixels (the game's) into which it draws N textured, blended quads every animation frame
// (the game's count), laid out in a grid over the whole canvas, with nothing else to do.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <vector>

// clang-format off
EM_JS(void, tp_first_frame_shown, (), {
    window.twinpathFirstFrameMs = performance.now();
});
// The page address's number `name`, or `fallback`.
EM_JS(int, tp_query_number, (const char* name, int fallback), {
    var v = new URLSearchParams(location.search).get(UTF8ToString(name));
    return v === null || isNaN(Number(v)) ? fallback : Number(v);
});
// clang-format on

namespace {

bool g_shown = false;
int g_quads = 0;
GLuint g_program = 0;
GLsizei g_indexCount = 0;

const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
in vec2 vUv;
out vec4 oColor;
void main() {
    oColor = texture(uTex, vUv) * vec4(1.0, 1.0, 1.0, 0.9);
}
)";

GLuint Shader(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// The quads in a grid of about square cells over the canvas, their texture a 256 x 256
// picture with mipmaps, as the game's pictures have.
void SetUpQuads(int width, int height) {
    g_program = glCreateProgram();
    glAttachShader(g_program, Shader(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(g_program, Shader(GL_FRAGMENT_SHADER, kFragmentShader));
    glLinkProgram(g_program);
    const int columns = std::max(
        1, static_cast<int>(std::lround(std::sqrt(g_quads * static_cast<double>(width) / height))));
    const int rows = (g_quads + columns - 1) / columns;
    std::vector<float> vertices;
    std::vector<GLuint> indices;
    for (int q = 0; q < g_quads; ++q) {
        const float x0 = -1 + 2.0f * static_cast<float>(q % columns) / columns;
        const float y0 = 1 - 2.0f * static_cast<float>(q / columns) / rows;
        const float x1 = x0 + 2.0f / columns, y1 = y0 - 2.0f / rows;
        const GLuint v = static_cast<GLuint>(vertices.size() / 4);
        for (float c : {x0, y0, 0.f, 0.f, x1, y0, 1.f, 0.f, x1, y1, 1.f, 1.f, x0, y1, 0.f, 1.f})
            vertices.push_back(c);
        for (GLuint i : {v, v + 1, v + 2, v, v + 2, v + 3})
            indices.push_back(i);
    }
    g_indexCount = static_cast<GLsizei>(indices.size());
    GLuint vao = 0, vbo = 0, ibo = 0, tex = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    std::vector<unsigned char> picture(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            unsigned char* p = &picture[(y * 256 + x) * 4];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = ((x / 32 + y / 32) % 2) ? 220 : 60;
            p[3] = 255;
        }
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glUseProgram(g_program);
    glUniform1i(glGetUniformLocation(g_program, "uTex"), 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
}

void Frame() {
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (g_quads > 0) glDrawElements(GL_TRIANGLES, g_indexCount, GL_UNSIGNED_INT, nullptr);
    if (!g_shown) {
        g_shown = true;
        tp_first_frame_shown();
    }
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    g_quads = std::max(0, tp_query_number("quads", 0));
    if (g_quads > 0) {
        // The game's context: no alpha, a depth buffer, no multisampling on a dense screen.
        attrs.alpha = EM_FALSE;
        attrs.depth = EM_TRUE;
        attrs.antialias = EM_FALSE;
        const int w = std::max(1, tp_query_number("w", 780));
        const int h = std::max(1, tp_query_number("h", 1688));
        emscripten_set_canvas_element_size("#canvas", w, h);
    }
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context("#canvas", &attrs);
    if (context <= 0) return 1;
    emscripten_webgl_make_context_current(context);
    if (g_quads > 0) {
        int w = 0, h = 0;
        emscripten_get_canvas_element_size("#canvas", &w, &h);
        SetUpQuads(w, h);
    }
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

// The yardstick of the web measurement: the smallest page that emscripten makes with the game's
// link flags, a WebGL2 canvas cleared once a frame. It reports its first frame as the game does.
//
// With "?quads=N&w=W&h=H" it is the yardstick of the game's frames instead: a drawing buffer of
// W x H pixels (the game's) into which it draws N textured, blended quads every animation frame
// (the game's count), laid out in a grid over the whole canvas, with nothing else to do.
//
// With "?areas=X,Y,W,H;X,Y,W,H...&rate=R&w=W&h=H" it is the yardstick of a still screen whose
// ornaments turn: the least a page does to show them. It draws one picture over the whole
// buffer once, into a canvas that keeps its pixels, and then R times a second, from a timer
// (no animation frames asked for), draws each area again: the picture and, over it, a quad a
// step further round, clipped to the area, as the game draws its ornaments' steps.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <emscripten/eventloop.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// clang-format off
EM_JS(void, tp_first_frame_shown, (), {
    window.twinpathFirstFrameMs = performance.now();
});
// The page address's number `name`, or `fallback`.
EM_JS(double, tp_query_number, (const char* name, double fallback), {
    var v = new URLSearchParams(location.search).get(UTF8ToString(name));
    return v === null || isNaN(Number(v)) ? fallback : Number(v);
});
// The page address's areas, "X,Y,W,H;..." as numbers into `out` (at most `max` of them); how many.
EM_JS(int, tp_query_areas, (int* out, int max), {
    var v = new URLSearchParams(location.search).get("areas") || "";
    var n = 0;
    v.split(";").forEach(function(a) {
        a.split(",").forEach(function(x) {
            if (n < max && x !== "" && !isNaN(Number(x))) HEAP32[(out >> 2) + n++] = Number(x);
        });
    });
    return n;
});
// clang-format on

namespace {

bool g_shown = false;
int g_quads = 0;
GLuint g_program = 0;
GLsizei g_indexCount = 0;
// The ornaments' mode: the areas (x, y, w, h from the top left), the steps a second, the buffer.
std::vector<int> g_areas;
double g_rate = 0;
int g_width = 0, g_height = 0;
GLuint g_vbo = 0;
float g_turn = 0;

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

// The program, and buffers holding `vertices` (x, y, u, v each, in clip space) and `indices`.
void SetUpBuffers(const std::vector<float>& vertices, const std::vector<GLuint>& indices) {
    g_program = glCreateProgram();
    glAttachShader(g_program, Shader(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(g_program, Shader(GL_FRAGMENT_SHADER, kFragmentShader));
    glLinkProgram(g_program);
    g_indexCount = static_cast<GLsizei>(indices.size());
    GLuint vao = 0, ibo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &g_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_DYNAMIC_DRAW);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
}

// Adds a quad from (x0, y0) to (x1, y1) in clip space, its picture whole.
void AddQuad(std::vector<float>& vertices, std::vector<GLuint>& indices, float x0, float y0,
             float x1, float y1) {
    const GLuint v = static_cast<GLuint>(vertices.size() / 4);
    for (float c : {x0, y0, 0.f, 0.f, x1, y0, 1.f, 0.f, x1, y1, 1.f, 1.f, x0, y1, 0.f, 1.f})
        vertices.push_back(c);
    for (GLuint i : {v, v + 1, v + 2, v, v + 2, v + 3})
        indices.push_back(i);
}

// The texture of every quad: a 256 x 256 picture with mipmaps, as the game's pictures have,
// drawn blended.
void SetUpPicture() {
    std::vector<unsigned char> picture(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            unsigned char* p = &picture[(y * 256 + x) * 4];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = ((x / 32 + y / 32) % 2) ? 220 : 60;
            p[3] = 255;
        }
    GLuint tex = 0;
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
}

// The quads in a grid of about square cells over the canvas.
void SetUpQuads(int width, int height) {
    const int columns = std::max(
        1, static_cast<int>(std::lround(std::sqrt(g_quads * static_cast<double>(width) / height))));
    const int rows = (g_quads + columns - 1) / columns;
    std::vector<float> vertices;
    std::vector<GLuint> indices;
    for (int q = 0; q < g_quads; ++q) {
        const float x0 = -1 + 2.0f * static_cast<float>(q % columns) / columns;
        const float y0 = 1 - 2.0f * static_cast<float>(q / columns) / rows;
        AddQuad(vertices, indices, x0, y0, x0 + 2.0f / columns, y0 - 2.0f / rows);
    }
    SetUpBuffers(vertices, indices);
    SetUpPicture();
    glViewport(0, 0, width, height);
}

// Each area drawn again: the picture clipped to it and over it the ornament, a quad turned a
// step further about the area's centre; then the next step is set.
void OrnamentStep(void*) {
    g_turn += 0.02f;
    glEnable(GL_SCISSOR_TEST);
    glBindBuffer(GL_ARRAY_BUFFER, g_vbo);
    for (size_t i = 0; i + 3 < g_areas.size(); i += 4) {
        const float x = static_cast<float>(g_areas[i]), y = static_cast<float>(g_areas[i + 1]);
        const float w = static_cast<float>(g_areas[i + 2]), h = static_cast<float>(g_areas[i + 3]);
        glScissor(g_areas[i], g_height - g_areas[i + 1] - g_areas[i + 3], g_areas[i + 2],
                  g_areas[i + 3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        const float cx = (x + w / 2) / g_width * 2 - 1, cy = 1 - (y + h / 2) / g_height * 2;
        const float rx = w * 0.35f / g_width * 2, ry = h * 0.35f / g_height * 2;
        const float c = std::cos(g_turn), sn = std::sin(g_turn);
        const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        float v[16];
        for (int k = 0; k < 4; ++k) {
            const float px = corners[k][0], py = corners[k][1];
            v[k * 4] = cx + (px * c - py * sn) * rx;
            v[k * 4 + 1] = cy + (px * sn + py * c) * ry;
            v[k * 4 + 2] = (px + 1) / 2;
            v[k * 4 + 3] = (1 - py) / 2;
        }
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(sizeof(v)), sizeof(v), v);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(6 * sizeof(GLuint)));
    }
    glDisable(GL_SCISSOR_TEST);
    emscripten_set_timeout(OrnamentStep, 1000.0 / g_rate, nullptr);
}

// The picture over the whole buffer, once; the ornaments' steps from a timer.
void StartOrnaments(int width, int height) {
    g_width = width;
    g_height = height;
    std::vector<float> vertices;
    std::vector<GLuint> indices;
    AddQuad(vertices, indices, -1, 1, 1, -1);  // the picture
    AddQuad(vertices, indices, 0, 0, 0, 0);    // the ornament, placed at each step
    SetUpBuffers(vertices, indices);
    SetUpPicture();
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    tp_first_frame_shown();
    if (g_rate > 0) emscripten_set_timeout(OrnamentStep, 1000.0 / g_rate, nullptr);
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
    g_quads = std::max(0, static_cast<int>(tp_query_number("quads", 0)));
    int areas[4 * 16];
    g_areas.assign(areas, areas + tp_query_areas(areas, 4 * 16));
    g_rate = tp_query_number("rate", 0);
    const bool ornaments = tp_query_number("rate", -1) >= 0;
    if (ornaments) {
        // The game's context with its kept pixels.
        attrs.alpha = EM_FALSE;
        attrs.depth = EM_TRUE;
        attrs.antialias = EM_FALSE;
        attrs.preserveDrawingBuffer = EM_TRUE;
    }
    if (g_quads > 0 || ornaments) {
        // The game's context: no alpha, a depth buffer, no multisampling on a dense screen.
        attrs.alpha = EM_FALSE;
        attrs.depth = EM_TRUE;
        attrs.antialias = EM_FALSE;
        const int w = std::max(1, static_cast<int>(tp_query_number("w", 780)));
        const int h = std::max(1, static_cast<int>(tp_query_number("h", 1688)));
        emscripten_set_canvas_element_size("#canvas", w, h);
    }
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context("#canvas", &attrs);
    if (context <= 0) return 1;
    emscripten_webgl_make_context_current(context);
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    if (ornaments) {
        StartOrnaments(w, h);
        return 0;
    }
    if (g_quads > 0) SetUpQuads(w, h);
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

/*
 * Turns sprites, meshes, lines, particle effects and UI pictures and text into textured, coloured
 * quads appended to a Made. A builder with nothing to show returns before Made::begin; otherwise
 * it looks up its region first, since begin takes the texture page, and then pushes corners
 * through Made::quad. World drawables are stored already transformed to world space, while UI
 * quads stay in the coordinates of their rectangle. Lines and particles are also shaped by the
 * View, so their quads suit only the eye they were built for. FacesTowards and OutsideView work
 * the other way, reading finished vertices back to tell which quads matter to a camera.
 */
#include "platform/gl/DrawQuads.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace gl {
namespace {

using eng::Color;
using eng::Mat4;
using eng::Vec3;

uint8_t Channel(float v) {
    // Clamping comes first because converting an out-of-range float to uint8_t is undefined.
    // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    v = std::clamp(v, 0.0f, 1.0f);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

std::array<uint8_t, 4> Pack(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// A picture quad in the local x-y plane of `m`, centred, `w` x `h` local units.
std::array<Vec3, 4> LocalQuad(const Mat4& m, float w, float h) {
    float hx = w * 0.5f, hy = h * 0.5f;
    // Top left, top right, bottom right, bottom left. Made::quad hands out texture corners by this
    // position, so another order would turn or mirror the picture.
    return {m.transformPoint({-hx, hy, 0}), m.transformPoint({hx, hy, 0}),
            m.transformPoint({hx, -hy, 0}), m.transformPoint({-hx, -hy, 0})};
}

Vec3 Corner(const Vertex& v) {
    return {v.x, v.y, v.z};
}

// Decodes one UTF-8 character and moves `i` past it. `i` must be below s.size() on entry; at least
// one byte is consumed, so loops over a string end.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The mask drops the length bits of the lead byte. For C3 A9, extra is 1 and C3 & 1F = 3, then
    // 3 << 6 | 29 (hex) gives E9, which is é.
    uint32_t cp = c & (0x3F >> extra);
    // The size check stops a sequence cut off at the end of the text from reading past it.
    for (int k = 0; k < extra && i < s.size(); ++k)
        cp = (cp << 6) | (s[i++] & 0x3F);
    return cp;
}

// Same corner order as LocalQuad, with (x0, y0) receiving the texture's u0, v0. In the UI y grows
// downwards, so that is the top left corner.
std::array<Vec3, 4> Rect2(float x0, float y0, float x1, float y1) {
    return {Vec3{x0, y0, 0}, Vec3{x1, y0, 0}, Vec3{x1, y1, 0}, Vec3{x0, y1, 0}};
}

// A picture's region; a picture still arriving is noted so that the list asks again.
Region PictureOf(Made& out, RegionSource& rs, const eng::Sprite& s) {
    Region r = rs.sprite(s);
    // Or-ed in, so a later picture that is there cannot clear the mark left by an earlier one
    // still arriving.
    out.pictureArriving = out.pictureArriving || r.presence == Presence::Arriving;
    return r;
}

// A picture whose edge bands keep their size: nine quads, the corners unstretched, the edges
// stretched along their length, the middle both ways. A band never takes more than half the
// rectangle.
void MakeFramedImage(Made& out, const eng::Rect& rc, const eng::UiImage& img, float uiScale,
                     const Region& r) {
    // The caller has checked that img.sprite is set. The lower limit of 1 keeps the divisions
    // below from dividing by zero.
    const float pw = static_cast<float>(std::max(img.sprite->width, 1));
    const float ph = static_cast<float>(std::max(img.sprite->height, 1));
    // The border counts picture pixels: on the screen it is scaled by uiScale, in the texture it
    // is a share of the picture's size. A border of 10 at scale 2 in a rectangle 30 wide and 100
    // high is cut from 20 to 15, leaving the middle column no width.
    const float band = std::min({img.border * uiScale, rc.w * 0.5f, rc.h * 0.5f});
    const float bu = std::min(img.border / pw, 0.5f), bv = std::min(img.border / ph, 0.5f);
    const float xs[4] = {rc.x, rc.x + band, rc.x + rc.w - band, rc.x + rc.w};
    const float ys[4] = {rc.y, rc.y + band, rc.y + rc.h - band, rc.y + rc.h};
    const float us[4] = {0, bu, 1 - bu, 1}, vs[4] = {0, bv, 1 - bv, 1};
    out.begin(Pass::Ui, 0, 0, r.page);
    const auto colour = Pack(img.color);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Region part = r;
            // us and vs are fractions of the picture, remapped here into the part of the page that
            // the picture occupies.
            part.u0 = r.u0 + (r.u1 - r.u0) * us[col];
            part.u1 = r.u0 + (r.u1 - r.u0) * us[col + 1];
            part.v0 = r.v0 + (r.v1 - r.v0) * vs[row];
            part.v1 = r.v0 + (r.v1 - r.v0) * vs[row + 1];
            out.quad(Rect2(xs[col], ys[row], xs[col + 1], ys[row + 1]), part, colour);
        }
}

}  // namespace

// Appends exactly four vertices, so quad `i` of a Made starts at vertex i * 4. c0 colours corners
// 0 and 3, c1 corners 1 and 2, which gives lines their gradient along the segment.
void Made::quad(const std::array<Vec3, 4>& p, const Region& r, std::array<uint8_t, 4> c0,
                std::array<uint8_t, 4> c1) {
    const float us[4] = {r.u0, r.u1, r.u1, r.u0};
    const float vs[4] = {r.v0, r.v0, r.v1, r.v1};
    for (int i = 0; i < 4; ++i) {
        auto& c = (i == 0 || i == 3) ? c0 : c1;
        vertices.push_back({p[i].x, p[i].y, p[i].z, us[i], vs[i], c[0], c[1], c[2], c[3]});
    }
}

void MakeSprite(Made& out, const Mat4& m, const eng::SpriteRenderer& s, RegionSource& rs) {
    if (!s.sprite || s.color.a <= 0) return;
    // The sprite's own world size is used only when both sizes are zero. If just one is set, the
    // pair is taken as it stands.
    eng::Vec2 size = (s.size.x != 0 || s.size.y != 0) ? s.size : s.sprite->worldSize();
    Region r = PictureOf(out, rs, *s.sprite);
    out.begin(Pass::Transparent, SortingLayerRank(s.sortingLayer), s.sortingOrder, r.page);
    out.centre = m.transformPoint({0, 0, 0});
    out.quad(LocalQuad(m, size.x, size.y), r, Pack(s.color));
}

void MakeMesh(Made& out, const Mat4& m, const eng::MeshRenderer& mr, RegionSource& rs) {
    if (mr.color.a <= 0) return;
    // An untextured shape uses the white texel, so its vertex colour comes out unchanged and it
    // can go through the same textured path.
    Region r = mr.texture ? PictureOf(out, rs, *mr.texture) : rs.white();
    // A textured shape may carry transparency in its picture: it is sorted with the sprites.
    bool opaque = mr.color.a >= 0.999f && !mr.texture;
    out.begin(opaque ? Pass::Opaque : Pass::Transparent, SortingLayerRank(mr.sortingLayer),
              mr.sortingOrder, r.page);
    out.centre = m.transformPoint({0, 0, 0});
    if (mr.shape == eng::MeshRenderer::Shape::Quad) {
        out.quad(LocalQuad(m, 1, 1), r, Pack(mr.color));
        return;
    }
    // A unit box: six faces, shaded by a fixed light from above and slightly in front so the
    // sides read as sides. The far faces of a solid box are always hidden behind its near ones:
    // the list leaves them out for the eye of the moment, which spares the rasteriser a good half
    // of the board's triangles. A see-through box keeps all six.
    struct Face {
        // `n` points outwards and places the face half a unit from the centre; `u` and `w` span
        // it. The shade belongs to the box's own face, so it turns with the box.
        Vec3 n, u, w;
        float shade;
    };
    // The order of the faces is part of the contract with FacesTowards, whose result `i` speaks of
    // the i-th quad pushed here.
    static const Face faces[6] = {
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 1.0f},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, 0.45f},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 0.8f}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, 0.6f},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.7f},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.7f},
    };
    out.solid = opaque;
    for (const Face& f : faces) {
        Vec3 c = f.n * 0.5f, hu = f.u * 0.5f, hw = f.w * 0.5f;
        std::array<Vec3, 4> p = {m.transformPoint(c - hu + hw), m.transformPoint(c + hu + hw),
                                 m.transformPoint(c + hu - hw), m.transformPoint(c - hu - hw)};
        // Only red, green and blue are shaded; alpha stays, so a see-through box is equally
        // see-through on each side. Full white on the bottom face becomes 0.45 * 255, stored as
        // 115.
        Color col = mr.color;
        col.r *= f.shade;
        col.g *= f.shade;
        col.b *= f.shade;
        out.quad(p, r, Pack(col));
    }
}

// `faces` must hold the 24 world-space vertices of one box as MakeMesh pushed them, and `centre`
// the box's centre in the same space.
std::array<bool, 6> FacesTowards(const Vertex* faces, Vec3 centre, Vec3 eye) {
    std::array<bool, 6> facing{};
    for (size_t i = 0; i < 6; ++i) {
        const Vertex* q = faces + i * 4;
        Vec3 p0 = Corner(q[0]), p1 = Corner(q[1]), p2 = Corner(q[2]), p3 = Corner(q[3]);
        // The face's outward normal in the world, whatever the matrix does to handedness.
        Vec3 mid = (p0 + p2) * 0.5f;
        Vec3 n = eng::Cross(p1 - p0, p3 - p0);
        // The cross product may point inwards, for instance under a mirroring matrix. Comparing it
        // with the direction from the box's centre to the face turns it outwards.
        if (eng::Dot(n, mid - centre) < 0) n = n * -1.0f;
        Vec3 toEye = eye - mid;
        // The test is on the cosine without normalising: a face counts as facing down to -0.02,
        // about one degree past edge-on, so rounding does not drop a face seen almost from the
        // side.
        facing[i] = eng::Dot(n, toEye) > -0.02f * eng::Length(n) * eng::Length(toEye);
    }
    return facing;
}

bool OutsideView(const Mat4& viewProjection, const Vertex* quad) {
    // One bit for each clip plane. A bit survives only if all four corners lie beyond that plane:
    // codes 5, 1, 1 and 9 leave 1, so the quad is outside, while 1 and 2 leave 0. A quad that
    // misses the view without being wholly beyond one plane is reported as not outside, which
    // costs a needless draw but never loses a visible quad.
    unsigned all = 0x3F;
    for (int i = 0; i < 4; ++i) {
        const Vertex& v = quad[i];
        std::array<float, 4> c = viewProjection.transform4({v.x, v.y, v.z, 1});
        // Compared with w before any perspective division, so a corner with zero or negative w
        // needs no special case.
        unsigned out = (c[0] < -c[3] ? 1u : 0u) | (c[0] > c[3] ? 2u : 0u) |
                       (c[1] < -c[3] ? 4u : 0u) | (c[1] > c[3] ? 8u : 0u) |
                       (c[2] < -c[3] ? 16u : 0u) | (c[2] > c[3] ? 32u : 0u);
        all &= out;
        if (!all) return false;
    }
    return true;
}

void MakeLine(Made& out, const View& v, const eng::GameObject& o, const eng::LineRenderer& lr,
              RegionSource& rs) {
    if (lr.points.size() < 2 || (lr.startWidth <= 0 && lr.endWidth <= 0)) return;
    // The corners, kept in the quads' own storage while the points are turned into segments.
    const size_t n = lr.points.size();
    float total = 0;
    auto point = [&](size_t i) {
        return lr.useWorldSpace ? lr.points[i] : o.localToWorld().transformPoint(lr.points[i]);
    };
    for (size_t i = 1; i < n; ++i)
        total += eng::Distance(point(i - 1), point(i));
    // Points that all coincide make no line, and the divisions by `total` below need it positive.
    if (total <= 0) return;
    Vec3 mid = (point(0) + point(n - 1)) * 0.5f;
    Region white = rs.white();
    out.begin(Pass::Transparent, SortingLayerRank(""), 0, white.page);
    out.centre = mid;
    float run = 0;
    for (size_t i = 1; i < n; ++i) {
        Vec3 a = point(i - 1), c = point(i);
        float len = eng::Distance(a, c);
        // A repeated point gives a segment without direction, from which no side vector could be
        // made.
        if (len <= 0) continue;
        // Width and colour follow the length covered, not the point's index. With points at 0, 1
        // and 4 along a line the first segment runs from 0 to 0.25, so a width going from 0.4 to 0
        // is 0.3 at its end.
        float ta = run / total, tc = (run + len) / total;
        run += len;
        // At right angles to both the segment and the direction to the eye, so the flat strip
        // turns its broad side to the viewer.
        Vec3 side = eng::Normalize(eng::Cross(c - a, v.pos - (a + c) * 0.5f));
        float wa = lr.startWidth + (lr.endWidth - lr.startWidth) * ta;
        float wc = lr.startWidth + (lr.endWidth - lr.startWidth) * tc;
        // Corners 0 and 3 lie at the segment's start, 1 and 2 at its end.
        std::array<Vec3, 4> p = {a - side * (wa * 0.5f), c - side * (wc * 0.5f),
                                 c + side * (wc * 0.5f), a + side * (wa * 0.5f)};
        out.quad(p, white, Pack(Lerp(lr.startColor, lr.endColor, ta)),
                 Pack(Lerp(lr.startColor, lr.endColor, tc)));
    }
}

void MakeParticles(Made& out, const View& v, const eng::GameObject& o,
                   const eng::ParticleEffect& fx, RegionSource& rs) {
    // Also ends an effect with zero lifetime at age 0, before the fade is worked out.
    if (fx.age >= fx.startLifetime || fx.particleCount <= 0) return;
    // Only the object's position is used; its rotation and scale do not affect the particles.
    Vec3 origin = o.position();
    Region dot = rs.dot();
    out.begin(Pass::Transparent, SortingLayerRank(fx.sortingLayer), fx.sortingOrder, dot.page);
    out.centre = origin;
    float life = fx.startLifetime > 0 ? fx.age / fx.startLifetime : 1.0f;
    Color c = fx.color;
    // Fades linearly: at age 1 of a lifetime of 4, an alpha of 0.8 has become 0.6.
    c.a *= 1.0f - life;
    auto col = Pack(c);
    float h = fx.startSize * 0.5f;
    // Half-size steps along the camera's right and up axes, shared by all particles, keep the
    // spots facing the viewer.
    Vec3 r = v.right * h, u = v.up * h;
    for (int i = 0; i < fx.particleCount; ++i) {
        Vec3 p = origin + ParticleOffset(fx, i);
        out.quad({p - r + u, p + r + u, p + r - u, p - r - u}, dot, col);
    }
}

void MakeUiImage(Made& out, const eng::Rect& rc, const eng::UiImage& img, float uiScale,
                 RegionSource& rs) {
    if (img.color.a <= 0) return;
    Region r = img.sprite ? PictureOf(out, rs, *img.sprite) : rs.white();
    // Keeping the aspect takes precedence over the border: with both set, the picture is drawn as
    // one quad.
    if (img.sprite && img.border > 0 && !img.preserveAspect) {
        MakeFramedImage(out, rc, img, uiScale, r);
        return;
    }
    float x = rc.x, y = rc.y, w = rc.w, h = rc.h;
    if (img.sprite && img.preserveAspect && r.width > 0 && r.height > 0 && w > 0 && h > 0) {
        float aspect =
            static_cast<float>(img.sprite->width) / static_cast<float>(img.sprite->height);
        // The rectangle is wider than the picture, so height decides and the spare width is split
        // left and right; otherwise width decides. A 200 x 100 picture in a 100 x 100 rectangle
        // becomes 100 x 50, moved down by 25.
        if (w / h > aspect) {
            float nw = h * aspect;
            x += (w - nw) * 0.5f;
            w = nw;
        } else {
            float nh = w / aspect;
            y += (h - nh) * 0.5f;
            h = nh;
        }
    }
    out.begin(Pass::Ui, 0, 0, r.page);
    out.quad(Rect2(x, y, x + w, y + h), r, Pack(img.color));
}

void MakeUiText(Made& out, const eng::Rect& rc, const eng::UiText& t, float uiScale,
                RegionSource& rs) {
    if (t.text.empty() || t.color.a <= 0) return;
    float px = t.fontSize * uiScale;
    float k = px / rs.bakedSize();
    float lineH = (rs.ascent() + rs.descent()) * k * 1.1f;
    std::string_view text = t.text;
    // Captures `k` by reference: the first pass measures at the wanted size, and calls after the
    // fit below measure at the reduced one, so alignment agrees with what is drawn.
    auto lineWidth = [&](std::string_view s) {
        float width = 0;
        for (size_t i = 0; i < s.size();)
            if (const Glyph* g = rs.glyph(NextCodepoint(s, i))) width += g->advance * k;
        return width;
    };
    // A line wider than its rectangle is drawn smaller, so text never spills out of its box.
    size_t lineCount = 0;
    float widest = 0;
    // `<=` lets a trailing newline count as one more, empty line: "a\n" has two. The drawing loop
    // below must split in the same way, or the block would be centred for the wrong number of
    // lines.
    for (size_t start = 0; start <= text.size(); ++lineCount) {
        size_t nl = std::min(text.find('\n', start), text.size());
        widest = std::max(widest, lineWidth(text.substr(start, nl - start)));
        start = nl + 1;
    }
    // One factor for the whole text, taken from its widest line, so the lines keep a common size:
    // a widest line of 200 in a box of 100 halves them all.
    if (widest > rc.w && rc.w > 0) {
        float fit = rc.w / widest;
        k *= fit;
        lineH *= fit;
    }
    float total = lineH * static_cast<float>(lineCount);
    float top = rc.y + (rc.h - total) * 0.5f;
    auto col = Pack(t.color);
    size_t li = 0;
    for (size_t start = 0; start <= text.size(); ++li) {
        size_t nl = std::min(text.find('\n', start), text.size());
        std::string_view s = text.substr(start, nl - start);
        start = nl + 1;
        float width = lineWidth(s);
        float x = rc.x;
        if (t.align == eng::UiText::Align::Center) x += (rc.w - width) * 0.5f;
        if (t.align == eng::UiText::Align::Right) x += rc.w - width;
        // The line's spare height is shared above and below the glyphs. With ascent 8, descent 2
        // and k = 1, lineH is 11 and the first baseline lies at top + 0.5 + 8.
        float base = top + lineH * static_cast<float>(li) +
                     (lineH - (rs.ascent() + rs.descent()) * k) * 0.5f + rs.ascent() * k;
        for (size_t i = 0; i < s.size();) {
            const Glyph* g = rs.glyph(NextCodepoint(s, i));
            if (!g) continue;
            // A glyph without width, such as a space, only moves the pen. Text made of nothing
            // else never reaches begin.
            if (g->x1 > g->x0) {
                if (!out.begun) out.begin(Pass::Ui, 0, 0, g->region.page);
                out.quad(Rect2(x + g->x0 * k, base + g->y0 * k, x + g->x1 * k, base + g->y1 * k),
                         g->region, col);
            }
            x += g->advance * k;
        }
    }
}

// Names match exactly. The rank is the place in the table, 0 to 7; names not listed share 8 and so
// come after "Foreground".
int SortingLayerRank(const std::string& layer) {
    static constexpr std::string_view known[] = {"Background", "",        "Default", "Ground",
                                                 "Tiles",      "Effects", "Galaxy",  "Foreground"};
    for (int i = 0; i < static_cast<int>(std::size(known)); ++i)
        if (layer == known[i]) return i;
    return static_cast<int>(std::size(known));
}

// Depends only on the seed, the index and the age, so particles need no stored state and a rebuilt
// list puts them in the same places.
Vec3 ParticleOffset(const eng::ParticleEffect& fx, int i) {
    // A small integer hash gives each particle a fixed direction on the sphere and a speed
    // between 60% and 100% of the start speed.
    auto hash = [](uint32_t x) {
        x ^= x >> 16;
        x *= 0x7feb352dU;
        x ^= x >> 15;
        x *= 0x846ca68bU;
        x ^= x >> 16;
        return x;
    };
    // The hash maps 0 to 0; the added 1 keeps seed 0 with particle 0 off that input.
    uint32_t h1 = hash(fx.seed * 9781u + static_cast<uint32_t>(i) * 6271u + 1u);
    uint32_t h2 = hash(h1 ^ 0x9e3779b9u);
    uint32_t h3 = hash(h2 + 0x632be5abu);
    // Picking the height evenly between -1 and 1 and then an angle around the axis spreads
    // directions evenly over the sphere. Despite its name, `z` becomes the y component of `dir`.
    float z = static_cast<float>(h1 & 0xFFFF) / 65535.0f * 2.0f - 1.0f;
    float a = static_cast<float>(h2 & 0xFFFF) / 65535.0f * 2.0f * eng::kPi;
    // The radius of the sphere's circle at that height; the max keeps rounding from giving sqrt a
    // negative number.
    float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    float speed = fx.startSpeed * (0.6f + 0.4f * static_cast<float>(h3 & 0xFFFF) / 65535.0f);
    Vec3 dir{s * std::cos(a), z, s * std::sin(a)};
    float t = fx.age;
    // Gravity works as a multiple of the earth's pull: negative values lift.
    return dir * (speed * t) + Vec3{0, -0.5f * 9.81f * fx.gravity * t * t, 0};
}

}  // namespace gl

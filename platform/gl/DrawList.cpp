#include "platform/gl/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <typeinfo>

namespace gl {
namespace {

using eng::Color;
using eng::Mat4;
using eng::Vec3;

struct Item {
    Pass pass;
    int layer;
    int order;
    float depth;  // distance along the view; farther transparent things draw first
    int page;
    uint32_t firstVertex;
    uint32_t quadCount;
    uint32_t sequence;  // tree order, keeps ties stable
};

uint8_t Channel(float v) {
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

// Collects the quads of one frame item by item, then orders and merges them into batches.
class Builder {
  public:
    Builder(const eng::Engine& engine, RegionSource& regions, DrawList& out)
        : engine_(engine), regions_(regions), out_(out) {
        scratch_.clear();
        items_.clear();
    }

    // Quads of the world wholly outside the view are left out: the GPU would clip them anyway.
    void cullWith(const Mat4& viewProjection) {
        viewProjection_ = viewProjection;
        cull_ = true;
    }

    void begin(Pass pass, int layer, int order, float depth, int page) {
        items_.push_back({pass, layer, order, depth, page, static_cast<uint32_t>(scratch_.size()),
                          0, static_cast<uint32_t>(items_.size())});
    }

    // A quad of four corners in drawing order (a fan: 0-1-2, 0-2-3).
    void quad(const std::array<Vec3, 4>& p, const Region& r, std::array<uint8_t, 4> c0,
              std::array<uint8_t, 4> c1) {
        if (cull_ && items_.back().pass != Pass::Ui && outsideView(p)) return;
        const float us[4] = {r.u0, r.u1, r.u1, r.u0};
        const float vs[4] = {r.v0, r.v0, r.v1, r.v1};
        for (int i = 0; i < 4; ++i) {
            auto& c = (i == 0 || i == 3) ? c0 : c1;
            scratch_.push_back({p[i].x, p[i].y, p[i].z, us[i], vs[i], c[0], c[1], c[2], c[3]});
        }
        items_.back().quadCount++;
    }
    void quad(const std::array<Vec3, 4>& p, const Region& r, std::array<uint8_t, 4> c) {
        quad(p, r, c, c);
    }

    void finish() {
        // Ties end in the tree order (`sequence` is unique), so a plain sort gives the same
        // order a stable one would, without a stable sort's scratch buffer every frame.
        std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            if (a.pass != b.pass) return a.pass < b.pass;
            switch (a.pass) {
                case Pass::Opaque:
                    if (a.page != b.page) return a.page < b.page;
                    return a.sequence < b.sequence;
                case Pass::Transparent:
                    if (a.layer != b.layer) return a.layer < b.layer;
                    if (a.order != b.order) return a.order < b.order;
                    if (a.depth != b.depth) return a.depth > b.depth;
                    return a.sequence < b.sequence;
                case Pass::Ui:
                    return a.sequence < b.sequence;
            }
            return false;
        });
        out_.vertices.reserve(scratch_.size());
        for (const Item& it : items_) {
            if (it.quadCount == 0) continue;
            uint32_t first = out_.quadCount();
            out_.vertices.insert(out_.vertices.end(), scratch_.begin() + it.firstVertex,
                                 scratch_.begin() + it.firstVertex + it.quadCount * 4);
            if (!out_.batches.empty() && out_.batches.back().pass == it.pass &&
                out_.batches.back().page == it.page)
                out_.batches.back().quadCount += it.quadCount;
            else
                out_.batches.push_back({it.pass, it.page, first, it.quadCount});
        }
    }

    RegionSource& regions() { return regions_; }
    const eng::Engine& engine() const { return engine_; }

  private:
    // True when all four corners lie beyond the same clipping plane.
    bool outsideView(const std::array<Vec3, 4>& p) const {
        unsigned all = 0x3F;
        for (const Vec3& v : p) {
            std::array<float, 4> c = viewProjection_.transform4({v.x, v.y, v.z, 1});
            unsigned out = (c[0] < -c[3] ? 1u : 0u) | (c[0] > c[3] ? 2u : 0u) |
                           (c[1] < -c[3] ? 4u : 0u) | (c[1] > c[3] ? 8u : 0u) |
                           (c[2] < -c[3] ? 16u : 0u) | (c[2] > c[3] ? 32u : 0u);
            all &= out;
            if (!all) return false;
        }
        return true;
    }

    Mat4 viewProjection_ = Mat4::Identity();
    bool cull_ = false;
    const eng::Engine& engine_;
    RegionSource& regions_;
    DrawList& out_;
    static inline thread_local std::vector<Vertex> scratch_;
    static inline thread_local std::vector<Item> items_;
};

struct View {
    Vec3 pos, forward, right, up;
    float depth(Vec3 p) const { return eng::Dot(p - pos, forward); }
};

// A picture quad in the local x-y plane of `m`, centred, `w` x `h` local units.
std::array<Vec3, 4> LocalQuad(const Mat4& m, float w, float h) {
    float hx = w * 0.5f, hy = h * 0.5f;
    return {m.transformPoint({-hx, hy, 0}), m.transformPoint({hx, hy, 0}),
            m.transformPoint({hx, -hy, 0}), m.transformPoint({-hx, -hy, 0})};
}

void AddSprite(Builder& b, const View& v, const Mat4& m, const eng::SpriteRenderer& s) {
    if (!s.sprite || s.color.a <= 0) return;
    eng::Vec2 size = (s.size.x != 0 || s.size.y != 0) ? s.size : s.sprite->worldSize();
    Region r = b.regions().sprite(*s.sprite);
    b.begin(Pass::Transparent, SortingLayerRank(s.sortingLayer), s.sortingOrder,
            v.depth(m.transformPoint({0, 0, 0})), r.page);
    b.quad(LocalQuad(m, size.x, size.y), r, Pack(s.color));
}

void AddMesh(Builder& b, const View& v, const Mat4& m, const eng::MeshRenderer& mr) {
    if (mr.color.a <= 0) return;
    Region r = mr.texture ? b.regions().sprite(*mr.texture) : b.regions().white();
    // A textured shape may carry transparency in its picture: it is sorted with the sprites.
    bool opaque = mr.color.a >= 0.999f && !mr.texture;
    b.begin(opaque ? Pass::Opaque : Pass::Transparent, SortingLayerRank(mr.sortingLayer),
            mr.sortingOrder, v.depth(m.transformPoint({0, 0, 0})), r.page);
    if (mr.shape == eng::MeshRenderer::Shape::Quad) {
        b.quad(LocalQuad(m, 1, 1), r, Pack(mr.color));
        return;
    }
    // A unit box: six faces, shaded by a fixed light from above and slightly in front so the
    // sides read as sides.
    struct Face {
        Vec3 n, u, w;
        float shade;
    };
    static const Face faces[6] = {
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 1.0f},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, 0.45f},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 0.8f}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, 0.6f},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.7f},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.7f},
    };
    std::array<std::array<Vec3, 4>, 6> corners;
    std::array<bool, 6> facing;
    bool anyFacing = false;
    Vec3 centre = m.transformPoint({0, 0, 0});
    for (int i = 0; i < 6; ++i) {
        const Face& f = faces[i];
        Vec3 c = f.n * 0.5f, hu = f.u * 0.5f, hw = f.w * 0.5f;
        std::array<Vec3, 4>& p = corners[static_cast<size_t>(i)];
        p = {m.transformPoint(c - hu + hw), m.transformPoint(c + hu + hw),
             m.transformPoint(c + hu - hw), m.transformPoint(c - hu - hw)};
        // The face's outward normal in the world, whatever the matrix does to handedness.
        Vec3 mid = (p[0] + p[2]) * 0.5f;
        Vec3 n = eng::Cross(p[1] - p[0], p[3] - p[0]);
        if (eng::Dot(n, mid - centre) < 0) n = n * -1.0f;
        // A face seen nearly edge-on still covers the odd pixel along the box's outline: it
        // is kept unless it is turned clearly away.
        Vec3 toEye = v.pos - mid;
        facing[static_cast<size_t>(i)] =
            eng::Dot(n, toEye) > -0.02f * eng::Length(n) * eng::Length(toEye);
        anyFacing = anyFacing || facing[static_cast<size_t>(i)];
    }
    for (int i = 0; i < 6; ++i) {
        // The far faces of a solid box are always hidden behind its near ones: they are left
        // out, which spares the rasteriser a good half of the board's triangles. A see-through
        // box, or a camera inside one, keeps all six.
        if (opaque && anyFacing && !facing[static_cast<size_t>(i)]) continue;
        const Face& f = faces[i];
        const std::array<Vec3, 4>& p = corners[static_cast<size_t>(i)];
        Color col = mr.color;
        col.r *= f.shade;
        col.g *= f.shade;
        col.b *= f.shade;
        b.quad(p, r, Pack(col));
    }
}

void AddLine(Builder& b, const View& v, const eng::GameObject& o, const eng::LineRenderer& lr) {
    if (lr.points.size() < 2 || (lr.startWidth <= 0 && lr.endWidth <= 0)) return;
    static thread_local std::vector<Vec3> pts;
    pts = lr.points;
    if (!lr.useWorldSpace) {
        const Mat4& m = o.localToWorld();
        for (Vec3& p : pts)
            p = m.transformPoint(p);
    }
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i)
        total += eng::Distance(pts[i - 1], pts[i]);
    if (total <= 0) return;
    Vec3 mid = (pts.front() + pts.back()) * 0.5f;
    Region white = b.regions().white();
    b.begin(Pass::Transparent, SortingLayerRank(""), 0, v.depth(mid), white.page);
    float run = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        Vec3 a = pts[i - 1], c = pts[i];
        float len = eng::Distance(a, c);
        if (len <= 0) continue;
        float ta = run / total, tc = (run + len) / total;
        run += len;
        Vec3 side = eng::Normalize(eng::Cross(c - a, v.pos - (a + c) * 0.5f));
        float wa = lr.startWidth + (lr.endWidth - lr.startWidth) * ta;
        float wc = lr.startWidth + (lr.endWidth - lr.startWidth) * tc;
        // Corners 0 and 3 lie at the segment's start, 1 and 2 at its end.
        std::array<Vec3, 4> p = {a - side * (wa * 0.5f), c - side * (wc * 0.5f),
                                 c + side * (wc * 0.5f), a + side * (wa * 0.5f)};
        b.quad(p, white, Pack(Lerp(lr.startColor, lr.endColor, ta)),
               Pack(Lerp(lr.startColor, lr.endColor, tc)));
    }
}

void AddParticles(Builder& b, const View& v, const eng::GameObject& o,
                  const eng::ParticleEffect& fx) {
    if (fx.age >= fx.startLifetime || fx.particleCount <= 0) return;
    Vec3 origin = o.position();
    Region dot = b.regions().dot();
    b.begin(Pass::Transparent, SortingLayerRank(fx.sortingLayer), fx.sortingOrder, v.depth(origin),
            dot.page);
    float life = fx.startLifetime > 0 ? fx.age / fx.startLifetime : 1.0f;
    Color c = fx.color;
    c.a *= 1.0f - life;
    auto col = Pack(c);
    float h = fx.startSize * 0.5f;
    Vec3 r = v.right * h, u = v.up * h;
    for (int i = 0; i < fx.particleCount; ++i) {
        Vec3 p = origin + ParticleOffset(fx, i);
        b.quad({p - r + u, p + r + u, p + r - u, p - r - u}, dot, col);
    }
}

// ---- UI ----

uint32_t NextCodepoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra && i < s.size(); ++k)
        cp = (cp << 6) | (s[i++] & 0x3F);
    return cp;
}

std::array<Vec3, 4> Rect2(float x0, float y0, float x1, float y1) {
    return {Vec3{x0, y0, 0}, Vec3{x1, y0, 0}, Vec3{x1, y1, 0}, Vec3{x0, y1, 0}};
}

void AddUiImage(Builder& b, const eng::Rect& rc, const eng::UiImage& img) {
    if (img.color.a <= 0) return;
    Region r = img.sprite ? b.regions().sprite(*img.sprite) : b.regions().white();
    float x = rc.x, y = rc.y, w = rc.w, h = rc.h;
    if (img.sprite && img.preserveAspect && r.width > 0 && r.height > 0 && w > 0 && h > 0) {
        float aspect =
            static_cast<float>(img.sprite->width) / static_cast<float>(img.sprite->height);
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
    b.begin(Pass::Ui, 0, 0, 0, r.page);
    b.quad(Rect2(x, y, x + w, y + h), r, Pack(img.color));
}

void AddUiText(Builder& b, const eng::Rect& rc, const eng::UiText& t, float uiScale) {
    if (t.text.empty() || t.color.a <= 0) return;
    RegionSource& rs = b.regions();
    float px = t.fontSize * uiScale;
    float k = px / rs.bakedSize();
    float lineH = (rs.ascent() + rs.descent()) * k * 1.1f;
    static thread_local std::vector<std::string_view> lines;
    lines.clear();
    std::string_view rest = t.text;
    for (size_t nl; (nl = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(nl + 1))
        lines.push_back(rest.substr(0, nl));
    lines.push_back(rest);
    // A line wider than its rectangle is drawn smaller, so text never spills out of its box.
    float widest = 0;
    for (std::string_view s : lines) {
        float width = 0;
        for (size_t i = 0; i < s.size();)
            if (const Glyph* g = rs.glyph(NextCodepoint(s, i))) width += g->advance * k;
        widest = std::max(widest, width);
    }
    if (widest > rc.w && rc.w > 0) {
        float fit = rc.w / widest;
        k *= fit;
        lineH *= fit;
    }
    float total = lineH * static_cast<float>(lines.size());
    float top = rc.y + (rc.h - total) * 0.5f;
    auto col = Pack(t.color);
    bool begun = false;
    for (size_t li = 0; li < lines.size(); ++li) {
        std::string_view s = lines[li];
        float width = 0;
        for (size_t i = 0; i < s.size();)
            if (const Glyph* g = rs.glyph(NextCodepoint(s, i))) width += g->advance * k;
        float x = rc.x;
        if (t.align == eng::UiText::Align::Center) x += (rc.w - width) * 0.5f;
        if (t.align == eng::UiText::Align::Right) x += rc.w - width;
        float base = top + lineH * static_cast<float>(li) +
                     (lineH - (rs.ascent() + rs.descent()) * k) * 0.5f + rs.ascent() * k;
        for (size_t i = 0; i < s.size();) {
            const Glyph* g = rs.glyph(NextCodepoint(s, i));
            if (!g) continue;
            if (g->x1 > g->x0) {
                if (!begun) {
                    b.begin(Pass::Ui, 0, 0, 0, g->region.page);
                    begun = true;
                }
                b.quad(Rect2(x + g->x0 * k, base + g->y0 * k, x + g->x1 * k, base + g->y1 * k),
                       g->region, col);
            }
            x += g->advance * k;
        }
    }
}

// What the list makes of a component, by its exact type. Comparing type_info objects can cost
// a string comparison per type, so each type's answer is kept by the address of its type_info.
enum class Kind { None, Sprite, Mesh, Line, Particles, UiImage, UiText };

Kind KindOf(const eng::Component& c) {
    struct Known {
        const std::type_info* type;
        Kind kind;
    };
    static thread_local std::vector<Known> known;
    const std::type_info& t = typeid(c);
    for (const Known& k : known)
        if (k.type == &t) return k.kind;
    Kind kind = t == typeid(eng::SpriteRenderer)   ? Kind::Sprite
                : t == typeid(eng::MeshRenderer)   ? Kind::Mesh
                : t == typeid(eng::LineRenderer)   ? Kind::Line
                : t == typeid(eng::ParticleEffect) ? Kind::Particles
                : t == typeid(eng::UiImage)        ? Kind::UiImage
                : t == typeid(eng::UiText)         ? Kind::UiText
                                                   : Kind::None;
    known.push_back({&t, kind});
    return kind;
}

}  // namespace

int SortingLayerRank(const std::string& layer) {
    static constexpr std::string_view known[] = {"Background", "",        "Default", "Ground",
                                                 "Tiles",      "Effects", "Galaxy",  "Foreground"};
    for (int i = 0; i < static_cast<int>(std::size(known)); ++i)
        if (layer == known[i]) return i;
    return static_cast<int>(std::size(known));
}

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
    uint32_t h1 = hash(fx.seed * 9781u + static_cast<uint32_t>(i) * 6271u + 1u);
    uint32_t h2 = hash(h1 ^ 0x9e3779b9u);
    uint32_t h3 = hash(h2 + 0x632be5abu);
    float z = static_cast<float>(h1 & 0xFFFF) / 65535.0f * 2.0f - 1.0f;
    float a = static_cast<float>(h2 & 0xFFFF) / 65535.0f * 2.0f * eng::kPi;
    float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    float speed = fx.startSpeed * (0.6f + 0.4f * static_cast<float>(h3 & 0xFFFF) / 65535.0f);
    Vec3 dir{s * std::cos(a), z, s * std::sin(a)};
    float t = fx.age;
    // Gravity works as a multiple of the earth's pull: negative values lift.
    return dir * (speed * t) + Vec3{0, -0.5f * 9.81f * fx.gravity * t * t, 0};
}

void BuildDrawList(const eng::Engine& engine, RegionSource& regions, DrawList& out) {
    out.clearAll();
    out.width = std::max(1, engine.screen().width);
    out.height = std::max(1, engine.screen().height);
    Builder b(engine, regions, out);
    const eng::Camera* cam = engine.mainCamera();
    View view{};
    if (cam) {
        const eng::GameObject& co = cam->gameObject();
        eng::Quat q = co.rotation();
        view = {co.position(), q.rotate({0, 0, 1}), q.rotate({1, 0, 0}), q.rotate({0, 1, 0})};
        out.viewProjection = engine.viewProjection(*cam);
        b.cullWith(out.viewProjection);
        out.clear = cam->clearColor;
        out.hasCamera = true;
    }
    float uiScale = eng::UiScale(engine.screen());
    engine.forEachObject([&](eng::GameObject& o) {
        if (o.markedForDestroy() || !o.activeInHierarchy()) return;
        for (const auto& comp : o.components()) {
            const eng::Component& c = *comp;
            Kind kind = KindOf(c);
            if (kind == Kind::None || (!cam && kind < Kind::UiImage)) continue;
            switch (kind) {
                case Kind::Sprite:
                    AddSprite(b, view, o.localToWorld(),
                              static_cast<const eng::SpriteRenderer&>(c));
                    break;
                case Kind::Mesh:
                    AddMesh(b, view, o.localToWorld(), static_cast<const eng::MeshRenderer&>(c));
                    break;
                case Kind::Line:
                    AddLine(b, view, o, static_cast<const eng::LineRenderer&>(c));
                    break;
                case Kind::Particles:
                    AddParticles(b, view, o, static_cast<const eng::ParticleEffect&>(c));
                    break;
                case Kind::UiImage:
                    AddUiImage(b, eng::ResolveUiRect(o, engine.screen()),
                               static_cast<const eng::UiImage&>(c));
                    break;
                case Kind::UiText:
                    AddUiText(b, eng::ResolveUiRect(o, engine.screen()),
                              static_cast<const eng::UiText&>(c), uiScale);
                    break;
                case Kind::None:
                    break;
            }
        }
    });
    b.finish();
}

}  // namespace gl

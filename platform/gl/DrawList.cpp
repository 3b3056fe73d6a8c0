#include "platform/gl/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <unordered_map>

#include "platform/gl/DrawQuads.h"

namespace gl {
namespace {

using eng::Vec3;

// What the list makes of a component, by its exact type.
enum class Kind : uint8_t { None, Sprite, Mesh, Line, Particles, UiImage, UiText };

bool InWorld(Kind k) {
    return k != Kind::UiImage && k != Kind::UiText;
}

// What a drawable's quads were made from: the fields of its kind, its rectangle on screen, the
// version of its object's matrix. While all of it stays the same, so do the quads.
struct Inputs {
    const void* picture = nullptr;   // sprite, texture
    eng::Color color{}, endColor{};  // endColor: a line's
    // A sprite's size; a line's widths; a text's font size and scale; a burst's age, lifetime,
    // speed, particle size and gravity.
    std::array<float, 5> numbers{};
    int order = 0;      // sorting order
    int variant = 0;    // mesh shape, text alignment, aspect kept, line in world space, particles
    unsigned seed = 0;  // a burst's
    eng::Rect rect{};
    uint32_t worldVersion = 0;  // of the object's matrix, when it is drawn with it
    // Compared field by field in this order: the strings and the points last.
    std::string layer, text;
    std::vector<Vec3> points;

    bool operator==(const Inputs&) const = default;
};

// One drawable component and what the list made of it.
struct Entry {
    const eng::Component* component = nullptr;
    const eng::GameObject* object = nullptr;
    uint64_t serial = 0;  // of the object, which outlives neither the entry nor its address
    Kind kind = Kind::None;
    bool shown = false;     // its object is active and not marked for destruction
    bool made = false;      // the quads in its slot are those of the inputs below
    uint32_t sequence = 0;  // place in tree order
    uint64_t regionsVersion = 0;
    Inputs in;
    // What was made.
    bool begun = false, solid = false, pictureArriving = false;
    Pass pass = Pass::Ui;
    int layer = 0, order = 0, page = 0;
    Vec3 centre{};
    float depth = 0;
    // Where its quads lie in the store.
    uint32_t slot = 0, capacity = 0, quads = 0;
};

// The vertex store: slots of quads handed out and given back, first fit.
class QuadStore {
  public:
    std::vector<Vertex> vertices;
    std::vector<uint8_t> visible;  // a quad's flag: the eye of the moment may see it

    uint32_t allocate(uint32_t count) {
        for (size_t i = 0; i < free_.size(); ++i) {
            QuadRange& f = free_[i];
            if (f.count < count) continue;
            uint32_t first = f.first;
            f.first += count;
            f.count -= count;
            if (f.count == 0) free_.erase(free_.begin() + static_cast<ptrdiff_t>(i));
            freeQuads_ -= count;
            return first;
        }
        uint32_t first = size();
        vertices.resize(vertices.size() + static_cast<size_t>(count) * 4);
        visible.resize(visible.size() + count, 0);
        return first;
    }
    void release(uint32_t first, uint32_t count) {
        if (count == 0) return;
        freeQuads_ += count;
        auto at = std::lower_bound(free_.begin(), free_.end(), first,
                                   [](const QuadRange& r, uint32_t f) { return r.first < f; });
        at = free_.insert(at, {first, count});
        // Join the neighbours on either side.
        if (at + 1 != free_.end() && at->first + at->count == (at + 1)->first) {
            at->count += (at + 1)->count;
            free_.erase(at + 1);
        }
        if (at != free_.begin() && (at - 1)->first + (at - 1)->count == at->first) {
            (at - 1)->count += at->count;
            free_.erase(at);
        }
    }
    void clear() {
        vertices.clear();
        visible.clear();
        free_.clear();
        freeQuads_ = 0;
    }
    uint32_t size() const { return static_cast<uint32_t>(visible.size()); }
    uint32_t freeQuads() const { return freeQuads_; }

  private:
    std::vector<QuadRange> free_;  // by first quad, never touching each other
    uint32_t freeQuads_ = 0;
};

}  // namespace

struct DrawList::State {
    std::vector<Entry> entries;  // in tree order
    std::vector<Entry> walked;   // the next tree order, while walking
    std::unordered_map<const eng::Component*, uint32_t> byComponent;
    std::vector<uint8_t> taken;  // entries carried into the next tree order
    QuadStore store;
    std::vector<uint32_t> order;  // entries to draw, in drawing order
    std::vector<uint32_t> indices;
    std::vector<uint32_t> previousIndices;
    std::vector<Batch> batches, previousBatches;
    mutable std::vector<Batch> meeting;  // of batchesMeeting()
    std::vector<QuadRange> changed;
    std::vector<uint8_t> changedInWorld;  // per range of `changed`: quads of the world
    bool indicesChanged = true;
    // The store as the renderer last sent it, and a change since then that is always seen (the
    // screen, the camera, the clear colour, the pictures, a repack).
    std::vector<Vertex> sentVertices;
    bool mustDraw = true;
    Made made;  // a drawable's quads while they are being made
    struct KnownType {
        const std::type_info* type;
        Kind kind;
    };
    std::vector<KnownType> kinds;
    std::unordered_map<const eng::GameObject*, uint32_t> byObject;  // its first entry
    int arriving = 0;  // entries drawn without a picture that is still arriving
    bool checking = false;
    std::vector<std::string> unannounced;
    uint64_t treeVersion = 0;
    uint64_t regionsVersion = 0;
    bool hasCamera = false;
    eng::Mat4 viewProjection = eng::Mat4::Identity();
    View view{};
    eng::Screen screen{0, 0};  // the screen the screen drawables were made for

    Kind kindOf(const eng::Component& c);
    void walk(const eng::Engine& engine);
    void repack();
    // Makes the entry's quads again if what they are made from changed; true when its place in
    // the order of drawing or which of its quads are seen may have changed.
    bool refresh(Entry& e, RegionSource& rs, bool viewChanged);
    Inputs inputsOf(const Entry& e) const;
    bool inputsChanged(const Entry& e) const;
    void make(Entry& e, RegionSource& rs);
    eng::Rect rectOf(const eng::GameObject& o) const { return eng::ResolveUiRect(o, screen); }
    float uiScale() const { return eng::UiScale(screen); }
    bool see(Entry& e);
    void arrange();
};

DrawList::DrawList() : s_(std::make_unique<State>()) {}
DrawList::~DrawList() = default;

const std::vector<Vertex>& DrawList::vertices() const {
    return s_->store.vertices;
}
const std::vector<uint32_t>& DrawList::indices() const {
    return s_->indices;
}
const std::vector<Batch>& DrawList::batches() const {
    return s_->batches;
}
const std::vector<QuadRange>& DrawList::changedQuads() const {
    return s_->changed;
}
bool DrawList::indicesChanged() const {
    return s_->indicesChanged;
}
void DrawList::sent() {
    State& s = *s_;
    if (s.sentVertices.size() != s.store.vertices.size()) {
        s.sentVertices = s.store.vertices;
    } else {
        for (const QuadRange& r : s.changed)
            std::copy_n(s.store.vertices.begin() + static_cast<ptrdiff_t>(r.first) * 4, r.count * 4,
                        s.sentVertices.begin() + static_cast<ptrdiff_t>(r.first) * 4);
    }
    s.changed.clear();
    s.changedInWorld.clear();
    s.indicesChanged = false;
    s.mustDraw = false;
}

namespace {

// Where a vertex lands on a screen of w x h pixels, from its top left corner: world vertices
// through the view and projection, screen vertices as they are. False when it lies at or behind
// the eye.
bool OnScreen(const Vertex& v, bool world, const eng::Mat4& viewProjection, int w, int h,
              eng::Vec2& out) {
    if (!world) {
        out = {v.x, v.y};
        return true;
    }
    const std::array<float, 4> c = viewProjection.transform4({v.x, v.y, v.z, 1});
    if (!(c[3] > 1e-6f)) return false;
    out = {(c[0] / c[3] + 1) * 0.5f * static_cast<float>(w),
           (1 - c[1] / c[3]) * 0.5f * static_cast<float>(h)};
    return true;
}

}  // namespace

namespace {

// A rectangle of the screen in pixels, from (x0, y0) to (x1, y1).
struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void add(eng::Vec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    float area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
    Box with(const Box& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

// Each area drawn costs a pass over every batch besides its pixels: two areas are drawn as one
// where the rectangle holding both has at most this many pixels more than the two.
constexpr float kPassPixels = 64.0f * 64.0f;

float JoiningCost(const Box& a, const Box& b) {
    return a.with(b).area() - a.area() - b.area();
}

// Adds `box` to the `count` boxes of `boxes`, joined with one where that costs no more than a
// pass, or with the cheapest once there are `max`. A joined box may then reach another.
void AddBox(std::array<Box, DrawList::kMaxAreas>& boxes, int& count, Box box) {
    for (;;) {
        int best = -1;
        float bestCost = 0;
        for (int i = 0; i < count; ++i) {
            const float cost = JoiningCost(boxes[i], box);
            if (best < 0 || cost < bestCost) {
                best = i;
                bestCost = cost;
            }
        }
        if (best < 0 || (bestCost > kPassPixels && count < DrawList::kMaxAreas)) {
            boxes[count++] = box;
            return;
        }
        box = boxes[best].with(box);
        boxes[best] = boxes[--count];
    }
}

}  // namespace

bool DrawList::changedAreas(Areas& areas) const {
    const State& s = *s_;
    areas.count = 0;
    if (s.mustDraw || s.indicesChanged || s.sentVertices.size() != s.store.vertices.size())
        return false;
    std::array<Box, kMaxAreas> boxes;
    int count = 0;
    for (size_t i = 0; i < s.changed.size(); ++i) {
        const QuadRange& r = s.changed[i];
        const bool world = s.changedInWorld[i] != 0;
        Box box;
        for (size_t k = static_cast<size_t>(r.first) * 4;
             k < static_cast<size_t>(r.first + r.count) * 4; ++k)
            for (const Vertex* v : {&s.store.vertices[k], &s.sentVertices[k]}) {
                eng::Vec2 p;
                if (!OnScreen(*v, world, viewProjection, width, height, p)) return false;
                box.add(p);
            }
        if (r.count > 0) AddBox(boxes, count, box);
    }
    for (int i = 0; i < count; ++i) {
        // Whole pixels, with one more on every side for the edge pixels a quad touches.
        const Box& b = boxes[i];
        PixelRect rect;
        rect.x = std::clamp(static_cast<int>(std::floor(b.x0)) - 1, 0, width);
        rect.y = std::clamp(static_cast<int>(std::floor(b.y0)) - 1, 0, height);
        rect.w = std::clamp(static_cast<int>(std::ceil(b.x1)) + 1, 0, width) - rect.x;
        rect.h = std::clamp(static_cast<int>(std::ceil(b.y1)) + 1, 0, height) - rect.y;
        if (rect.w > 0 && rect.h > 0) areas.rects[areas.count++] = rect;
    }
    return true;
}

const std::vector<Batch>& DrawList::batchesMeeting(const PixelRect& area) const {
    const State& s = *s_;
    std::vector<Batch>& out = s.meeting;
    out.clear();
    // A pixel more on every side, as the areas have, for the edge pixels a quad touches.
    const float x0 = static_cast<float>(area.x) - 1, y0 = static_cast<float>(area.y) - 1;
    const float x1 = static_cast<float>(area.x + area.w) + 1;
    const float y1 = static_cast<float>(area.y + area.h) + 1;
    for (const Batch& b : s.batches) {
        const bool world = b.pass != Pass::Ui;
        for (uint32_t q = b.firstQuad; q < b.firstQuad + b.quadCount; ++q) {
            const uint32_t first = s.indices[static_cast<size_t>(q) * 6];
            Box box;
            bool known = true;
            for (uint32_t v = first; v < first + 4; ++v) {
                eng::Vec2 p;
                if (!OnScreen(s.store.vertices[v], world, viewProjection, width, height, p)) {
                    known = false;
                    break;
                }
                box.add(p);
            }
            // A quad partly behind the eye is drawn: where it lands is not told by its corners.
            if (known && (box.x1 < x0 || box.x0 > x1 || box.y1 < y0 || box.y0 > y1)) continue;
            if (!out.empty() && out.back().pass == b.pass && out.back().page == b.page &&
                out.back().firstQuad + out.back().quadCount == q)
                out.back().quadCount++;
            else
                out.push_back({b.pass, b.page, q, 1});
        }
    }
    return out;
}

namespace {

// How far a vertex moved on the screen between two versions, or false when that cannot be told
// (it lies at or behind the eye).
bool MovedOnScreen(const Vertex& a, const Vertex& b, bool world, const eng::Mat4& vp, int w, int h,
                   float& pixels) {
    eng::Vec2 pa, pb;
    if (!OnScreen(a, world, vp, w, h, pa) || !OnScreen(b, world, vp, w, h, pb)) return false;
    pixels = std::hypot(pa.x - pb.x, pa.y - pb.y);
    return true;
}

}  // namespace

DrawList::Seen DrawList::seen() const {
    const State& s = *s_;
    Seen seen;
    if (s.mustDraw || s.indicesChanged || s.sentVertices.size() != s.store.vertices.size()) {
        seen.visible = true;
        seen.movesOnly = false;
        return seen;
    }
    for (size_t i = 0; i < s.changed.size(); ++i) {
        const QuadRange& r = s.changed[i];
        const bool world = s.changedInWorld[i] != 0;
        for (size_t k = static_cast<size_t>(r.first) * 4;
             k < static_cast<size_t>(r.first + r.count) * 4; ++k) {
            const Vertex& now = s.store.vertices[k];
            const Vertex& shown = s.sentVertices[k];
            float moved = 0;
            if (now.u != shown.u || now.v != shown.v || now.r != shown.r || now.g != shown.g ||
                now.b != shown.b || now.a != shown.a ||
                !MovedOnScreen(now, shown, world, viewProjection, width, height, moved)) {
                seen.visible = true;
                seen.movesOnly = false;
                return seen;
            }
            seen.largestMove = std::max(seen.largestMove, moved);
        }
    }
    seen.visible = seen.largestMove >= kVisibleMovePixels;
    return seen;
}

Kind DrawList::State::kindOf(const eng::Component& c) {
    // Comparing type_info objects can cost a string comparison per type, so each type's answer
    // is kept by the address of its type_info.
    const std::type_info& t = typeid(c);
    for (const KnownType& k : kinds)
        if (k.type == &t) return k.kind;
    Kind kind = t == typeid(eng::SpriteRenderer)   ? Kind::Sprite
                : t == typeid(eng::MeshRenderer)   ? Kind::Mesh
                : t == typeid(eng::LineRenderer)   ? Kind::Line
                : t == typeid(eng::ParticleEffect) ? Kind::Particles
                : t == typeid(eng::UiImage)        ? Kind::UiImage
                : t == typeid(eng::UiText)         ? Kind::UiText
                                                   : Kind::None;
    kinds.push_back({&t, kind});
    return kind;
}

void DrawList::State::walk(const eng::Engine& engine) {
    // Entries of components still in the tree are carried over with their quads; the others
    // give their slots back. A component at the address of one that went belongs to another
    // object (its serial differs), so it starts afresh.
    walked.clear();
    taken.assign(entries.size(), 0);
    uint32_t sequence = 0;
    engine.forEachObject([&](const eng::GameObject& o) {
        const bool shown = !o.markedForDestroy() && o.activeInHierarchy();
        for (const auto& comp : o.components()) {
            const Kind kind = kindOf(*comp);
            if (kind == Kind::None) continue;
            auto it = byComponent.find(comp.get());
            if (it != byComponent.end() && !taken[it->second] &&
                entries[it->second].serial == o.serial() && entries[it->second].kind == kind) {
                taken[it->second] = 1;
                walked.push_back(std::move(entries[it->second]));
            } else {
                walked.push_back({});
                Entry& e = walked.back();
                e.component = comp.get();
                e.object = &o;
                e.serial = o.serial();
                e.kind = kind;
            }
            Entry& e = walked.back();
            e.sequence = sequence++;
            // Nothing of a hidden drawable was kept up to date: it is made afresh when shown.
            if (shown && !e.shown) e.made = false;
            e.shown = shown;
        }
    });
    for (size_t i = 0; i < entries.size(); ++i)
        if (!taken[i]) store.release(entries[i].slot, entries[i].capacity);
    entries.swap(walked);
    walked.clear();
    byComponent.clear();
    byObject.clear();
    arriving = 0;
    for (uint32_t i = 0; i < entries.size(); ++i) {
        byComponent.emplace(entries[i].component, i);
        byObject.emplace(entries[i].object, i);
        arriving += entries[i].pictureArriving ? 1 : 0;
    }
    // After a scene change most of the store may lie unused between the slots still held.
    if (store.freeQuads() > 1024 && store.freeQuads() > store.size() / 2) repack();
}

void DrawList::State::repack() {
    std::vector<Vertex> old;
    old.swap(store.vertices);
    std::vector<uint8_t> oldVisible;
    oldVisible.swap(store.visible);
    store.clear();
    for (Entry& e : entries) {
        if (e.capacity == 0) continue;
        uint32_t slot = store.allocate(e.capacity);
        std::copy_n(old.begin() + static_cast<ptrdiff_t>(e.slot) * 4, e.capacity * 4,
                    store.vertices.begin() + static_cast<ptrdiff_t>(slot) * 4);
        std::copy_n(oldVisible.begin() + e.slot, e.capacity, store.visible.begin() + slot);
        e.slot = slot;
    }
    changed.clear();
    changedInWorld.clear();
    changed.push_back({0, store.size()});
    changedInWorld.push_back(1);
    mustDraw = true;
}

Inputs DrawList::State::inputsOf(const Entry& e) const {
    Inputs in;
    // What is drawn with the object's matrix changes with it.
    const bool placed = e.kind == Kind::Sprite || e.kind == Kind::Mesh ||
                        e.kind == Kind::Particles ||
                        (e.kind == Kind::Line &&
                         !static_cast<const eng::LineRenderer&>(*e.component).useWorldSpace);
    if (placed) in.worldVersion = e.object->worldVersion();
    switch (e.kind) {
        case Kind::Sprite: {
            const auto& s = static_cast<const eng::SpriteRenderer&>(*e.component);
            in.picture = s.sprite;
            in.color = s.color;
            in.numbers = {s.size.x, s.size.y};
            in.order = s.sortingOrder;
            in.layer = s.sortingLayer;
            break;
        }
        case Kind::Mesh: {
            const auto& m = static_cast<const eng::MeshRenderer&>(*e.component);
            in.picture = m.texture;
            in.color = m.color;
            in.variant = static_cast<int>(m.shape);
            in.order = m.sortingOrder;
            in.layer = m.sortingLayer;
            break;
        }
        case Kind::Line: {
            const auto& l = static_cast<const eng::LineRenderer&>(*e.component);
            in.color = l.startColor;
            in.endColor = l.endColor;
            in.numbers = {l.startWidth, l.endWidth};
            in.variant = static_cast<int>(l.useWorldSpace);
            in.points = l.points;
            break;
        }
        case Kind::Particles: {
            // A spent burst draws nothing however old it grows.
            const auto& fx = static_cast<const eng::ParticleEffect&>(*e.component);
            in.numbers = {std::min(fx.age, fx.startLifetime), fx.startLifetime, fx.startSpeed,
                          fx.startSize, fx.gravity};
            in.color = fx.color;
            in.order = fx.sortingOrder;
            in.variant = fx.particleCount;
            in.seed = fx.seed;
            in.layer = fx.sortingLayer;
            break;
        }
        case Kind::UiImage: {
            const auto& img = static_cast<const eng::UiImage&>(*e.component);
            in.rect = rectOf(*e.object);
            in.picture = img.sprite;
            in.color = img.color;
            in.variant = static_cast<int>(img.preserveAspect);
            in.numbers = {img.border, uiScale()};
            break;
        }
        case Kind::UiText: {
            const auto& t = static_cast<const eng::UiText&>(*e.component);
            in.rect = rectOf(*e.object);
            in.numbers = {t.fontSize, uiScale()};
            in.text = t.text;
            in.color = t.color;
            in.variant = static_cast<int>(t.align);
            break;
        }
        case Kind::None:
            break;
    }
    return in;
}

bool DrawList::State::inputsChanged(const Entry& e) const {
    return !e.made || e.pictureArriving || e.regionsVersion != regionsVersion ||
           !(inputsOf(e) == e.in);
}

void DrawList::State::make(Entry& e, RegionSource& rs) {
    Made& m = made;
    m.clear();
    const eng::GameObject& o = *e.object;
    switch (e.kind) {
        case Kind::Sprite:
            MakeSprite(m, o.localToWorld(), static_cast<const eng::SpriteRenderer&>(*e.component),
                       rs);
            break;
        case Kind::Mesh:
            MakeMesh(m, o.localToWorld(), static_cast<const eng::MeshRenderer&>(*e.component), rs);
            break;
        case Kind::Line:
            MakeLine(m, view, o, static_cast<const eng::LineRenderer&>(*e.component), rs);
            break;
        case Kind::Particles:
            MakeParticles(m, view, o, static_cast<const eng::ParticleEffect&>(*e.component), rs);
            break;
        case Kind::UiImage:
            MakeUiImage(m, rectOf(o), static_cast<const eng::UiImage&>(*e.component), uiScale(),
                        rs);
            break;
        case Kind::UiText:
            MakeUiText(m, rectOf(o), static_cast<const eng::UiText&>(*e.component), uiScale(), rs);
            break;
        case Kind::None:
            break;
    }
    e.in = inputsOf(e);
    e.regionsVersion = regionsVersion;
    e.made = true;
    arriving += static_cast<int>(m.pictureArriving) - static_cast<int>(e.pictureArriving);
    e.begun = m.begun;
    e.solid = m.solid;
    e.pictureArriving = m.pictureArriving;
    e.pass = m.pass;
    e.layer = m.layer;
    e.order = m.order;
    e.page = m.page;
    e.centre = m.centre;
    const uint32_t quads = m.quadCount();
    const bool sameQuads =
        quads == e.quads && quads <= e.capacity &&
        (quads == 0 ||
         std::memcmp(m.vertices.data(), store.vertices.data() + static_cast<size_t>(e.slot) * 4,
                     m.vertices.size() * sizeof(Vertex)) == 0);
    if (sameQuads) return;
    if (quads > e.capacity) {
        store.release(e.slot, e.capacity);
        // Texts change length: room for a few more letters saves moving them every time.
        e.capacity = e.kind == Kind::UiText ? (quads + 7) / 8 * 8 : quads;
        e.slot = store.allocate(e.capacity);
    }
    e.quads = quads;
    std::copy(m.vertices.begin(), m.vertices.end(),
              store.vertices.begin() + static_cast<ptrdiff_t>(e.slot) * 4);
    if (quads > 0) {
        changed.push_back({e.slot, quads});
        changedInWorld.push_back(InWorld(e.kind) ? 1 : 0);
    }
}

bool DrawList::State::see(Entry& e) {
    // Which quads the eye sees: all of a screen drawable's; of a world drawable's, those not
    // wholly outside the view and, of a solid box, the faces not turned away.
    bool differs = false;
    uint8_t* flags = store.visible.data() + e.slot;
    const Vertex* quads = store.vertices.data() + static_cast<size_t>(e.slot) * 4;
    std::array<bool, 6> facing{};
    bool anyFacing = false;
    if (e.solid && e.quads == 6) {
        facing = FacesTowards(quads, e.centre, view.pos);
        anyFacing = std::find(facing.begin(), facing.end(), true) != facing.end();
    }
    for (uint32_t q = 0; q < e.quads; ++q) {
        bool seen = true;
        if (InWorld(e.kind)) {
            if (e.solid && anyFacing && !facing[q]) seen = false;
            if (seen && OutsideView(viewProjection, quads + q * 4)) seen = false;
        }
        differs = differs || flags[q] != static_cast<uint8_t>(seen);
        flags[q] = seen;
    }
    return differs;
}

bool DrawList::State::refresh(Entry& e, RegionSource& rs, bool viewChanged) {
    const bool world = InWorld(e.kind);
    if (world) {
        if (!hasCamera) return false;
        (void)e.object->localToWorld();  // made again if the object moved, which its version tells
    }
    const bool viewQuads = e.kind == Kind::Line || e.kind == Kind::Particles;
    const bool remake = inputsChanged(e) || (viewChanged && viewQuads);
    if (!remake && !(viewChanged && world)) return false;
    const Pass pass = e.pass;
    const int layer = e.layer, order = e.order, page = e.page;
    const uint32_t slot = e.slot, quads = e.quads;
    const bool begun = e.begun;
    const float depth = e.depth;
    if (remake) make(e, rs);
    if (world) e.depth = view.depth(e.centre);
    const bool seenDiffers = see(e);
    return seenDiffers || begun != e.begun || pass != e.pass || layer != e.layer ||
           order != e.order || page != e.page || slot != e.slot || quads != e.quads ||
           (e.pass == Pass::Transparent && depth != e.depth);
}

void DrawList::State::arrange() {
    order.clear();
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.shown && e.begun && e.quads > 0 && (hasCamera || !InWorld(e.kind)))
            order.push_back(i);
    }
    // Solid shapes by page, then the see-through world back to front within its sorting layers
    // and orders, then the screen in tree order. Ties end in the tree order (`sequence` is
    // unique), so a plain sort gives the order a stable one would.
    std::sort(order.begin(), order.end(), [&](uint32_t ia, uint32_t ib) {
        const Entry& a = entries[ia];
        const Entry& b = entries[ib];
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
    // The list made before, to tell whether the order really changed: a sorted move that keeps
    // every quad in its place needs no new indices sent, nor a frame drawn.
    previousIndices.swap(indices);
    previousBatches.swap(batches);
    indices.clear();
    batches.clear();
    for (uint32_t i : order) {
        const Entry& e = entries[i];
        for (uint32_t q = e.slot; q < e.slot + e.quads; ++q) {
            if (!store.visible[q]) continue;
            const uint32_t v = q * 4;
            const uint32_t first = static_cast<uint32_t>(indices.size() / 6);
            indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
            if (!batches.empty() && batches.back().pass == e.pass && batches.back().page == e.page)
                batches.back().quadCount++;
            else
                batches.push_back({e.pass, e.page, first, 1});
        }
    }
    if (indices != previousIndices || batches != previousBatches) indicesChanged = true;
}

void DrawList::update(eng::Engine& engine, RegionSource& regions) {
    State& s = *s_;
    width = std::max(1, engine.screen().width);
    height = std::max(1, engine.screen().height);
    const eng::Screen& now = engine.screen();
    const bool resized = now != s.screen;
    s.screen = now;
    const eng::Camera* cam = engine.mainCamera();
    bool viewChanged = (cam != nullptr) != s.hasCamera;
    hasCamera = cam != nullptr;
    if (cam) {
        const eng::GameObject& co = cam->gameObject();
        eng::Quat q = co.rotation();
        View view{co.position(), q.rotate({0, 0, 1}), q.rotate({1, 0, 0}), q.rotate({0, 1, 0})};
        viewProjection = engine.viewProjection(*cam);
        if (cam->clearColor != clear) s.mustDraw = true;
        clear = cam->clearColor;
        viewChanged = viewChanged || viewProjection != s.viewProjection || view != s.view;
        s.view = view;
        s.viewProjection = viewProjection;
    }
    s.hasCamera = hasCamera;
    const uint64_t regionsVersion = regions.version();
    // After a change of the tree, the screen or the pictures every drawable is looked at; else
    // only those the engine says changed, and on a move of the eye those of the world.
    bool everything = resized || regionsVersion != s.regionsVersion;
    s.regionsVersion = regionsVersion;
    if (everything || viewChanged) s.mustDraw = true;
    bool rearrange = viewChanged;
    if (engine.treeVersion() != s.treeVersion) {
        s.treeVersion = engine.treeVersion();
        s.walk(engine);
        everything = rearrange = true;
    }
    auto refresh = [&](Entry& e, bool view) {
        if (e.shown && s.refresh(e, regions, view)) rearrange = true;
    };
    if (everything) {
        engine.takeDrawChanges([](const eng::GameObject&) {});
        for (Entry& e : s.entries)
            refresh(e, viewChanged);
    } else {
        engine.takeDrawChanges([&](const eng::GameObject& o) {
            auto it = s.byObject.find(&o);
            if (it == s.byObject.end()) return;
            for (uint32_t i = it->second; i < s.entries.size() && s.entries[i].object == &o; ++i)
                refresh(s.entries[i], false);
        });
        if (viewChanged || s.arriving > 0)
            for (Entry& e : s.entries)
                if ((viewChanged && InWorld(e.kind)) || e.pictureArriving) refresh(e, viewChanged);
    }
    if (s.checking)
        for (Entry& e : s.entries) {
            if (!e.shown || (InWorld(e.kind) && !hasCamera)) continue;
            if (InWorld(e.kind)) (void)e.object->localToWorld();
            // (A picture still arriving was asked for again this update: that is no change.)
            if (e.made && e.regionsVersion == s.regionsVersion && s.inputsOf(e) == e.in) continue;
            s.unannounced.push_back(e.object->name());
            refresh(e, false);
        }
    if (rearrange) s.arrange();
}

void DrawList::check(bool on) {
    s_->checking = on;
}

int DrawList::picturesArriving() const {
    return s_->arriving;
}

const std::vector<std::string>& DrawList::unannounced() const {
    return s_->unannounced;
}

}  // namespace gl

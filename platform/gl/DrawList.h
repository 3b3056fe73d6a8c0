// The frame's geometry, built on the CPU from the engine's scene and kept from frame to frame:
// every drawable owns a few quads in one vertex store, made again only when what it was made
// from changes (its object moved, its picture, colour, size, text or rectangle changed). The
// order of drawing is a list of indices into the store, grouped into batches that share a
// texture page and a pass; it is made again only when a drawable appears, goes, moves in the
// order or the camera moves. Nothing here touches OpenGL: the renderer sends what changed, and
// tests can compare a list kept over many frames with one built afresh.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace gl {

struct Vertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
};

// Whether a picture is there to draw. One that is not draws as nothing: while it is still
// arriving (in the browser, a package not loaded yet or a picture the page is still decoding)
// the list asks for it again on every update; one missing for good (a file that cannot be read)
// is asked for again only when its drawable changes.
enum class Presence : uint8_t { There, Arriving, Missing };

// Where a picture lies in the texture pages: page index and its corners in texture units.
struct Region {
    int page = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    int width = 1, height = 1;  // picture size in pixels
    Presence presence = Presence::There;
};

// One baked glyph: its quad relative to the pen (pixels at the baked size) and its region.
struct Glyph {
    float x0, y0, x1, y1;
    float advance;
    Region region;
};

// What the list builder needs from the texture store.
class RegionSource {
  public:
    virtual ~RegionSource() = default;
    virtual Region sprite(const eng::Sprite& s) = 0;
    virtual Region white() = 0;  // a plain white texel for untextured shapes
    virtual Region dot() = 0;    // a soft round spot for particles
    // Glyph of a code point, nullptr when the font has none. Sizes are at bakedSize() pixels.
    virtual const Glyph* glyph(uint32_t codepoint) = 0;
    virtual float bakedSize() const = 0;
    virtual float ascent() const = 0;   // pixels above the baseline at the baked size
    virtual float descent() const = 0;  // pixels below the baseline (positive)
    // Changes when regions or glyphs handed out before may no longer hold (the font arrived).
    virtual uint64_t version() const { return 0; }
};

enum class Pass { Opaque, Transparent, Ui };

// A run of quads to draw with one texture page in one pass: `quadCount` quads of the index list
// from its quad `firstQuad` on (six indices a quad).
struct Batch {
    Pass pass;
    int page;
    uint32_t firstQuad;
    uint32_t quadCount;
    bool operator==(const Batch&) const = default;
};

// Quads of the vertex store, from `first` on.
struct QuadRange {
    uint32_t first = 0, count = 0;
};

class DrawList {
  public:
    DrawList();
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // Brings the list up to what the engine's current scene shows on a screen of its size. It
    // looks at what the engine says changed (Engine::takeDrawChanges, treeVersion), so one
    // engine feeds one list.
    void update(eng::Engine& engine, RegionSource& regions);
    // Tests: every update also compares every drawable with what its quads were made from, and
    // names those that changed unannounced (a component written without changed()).
    void check(bool on);
    const std::vector<std::string>& unannounced() const;

    // The store: four vertices a quad. Quads no drawable holds keep old data; nothing draws them.
    const std::vector<Vertex>& vertices() const;
    // The quads to draw in drawing order, six indices each into the store (two triangles).
    const std::vector<uint32_t>& indices() const;
    const std::vector<Batch>& batches() const;
    uint32_t quadCount() const { return static_cast<uint32_t>(indices().size() / 6); }

    // What changed since the last sent(): the store's quads written (in no particular order,
    // possibly overlapping), and whether the indices changed. The store may also have grown.
    const std::vector<QuadRange>& changedQuads() const;
    bool indicesChanged() const;
    // What an eye would see of the changes since the last sent(): `visible` when what the list
    // shows differs by as much as an eye can see (a vertex moved by a pixel or more on the
    // screen, a colour or a texture coordinate changed, a quad came or went, or the order, the
    // camera, the clear colour, the pictures or the screen changed). Smaller moves (a slow turn's
    // fraction of a pixel a frame) add up from frame to frame until they make a pixel; a frame
    // that shows nothing more need not be drawn. `movesOnly` when nothing changed but where
    // quads lie, and `largestMove` the farthest any of their vertices went, in pixels.
    struct Seen {
        bool visible = false;
        bool movesOnly = true;
        float largestMove = 0;
    };
    Seen seen() const;
    bool visiblyChanged() const { return seen().visible; }
    static constexpr float kVisibleMovePixels = 1.0f;
    // The rectangles of the screen (pixels from its top left corner) that hold every quad that
    // changed since the last sent(), where it is now and where it was: a frame that draws only
    // these again shows what a whole new frame would. Changes far apart (two ornaments in two
    // corners) get a rectangle each, up to kMaxAreas; nearer ones share one. False when the
    // whole screen must be drawn (the order, the camera, the screen or the pictures changed, a
    // quad came or went).
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const PixelRect&) const = default;
    };
    static constexpr int kMaxAreas = 4;
    struct Areas {
        std::array<PixelRect, kMaxAreas> rects{};
        int count = 0;
    };
    bool changedAreas(Areas& areas) const;
    // The quads of the batches whose place on the screen meets `area`, in drawing order, as
    // batches of their own: a frame clipped to the area that draws only these paints it exactly
    // as drawing every batch would (a quad that does not reach the area paints none of its
    // pixels). The list stays valid until the next call or update().
    const std::vector<Batch>& batchesMeeting(const PixelRect& area) const;
    // Drawables shown without a picture that is still arriving: they are made again every
    // update until it is there. Those whose picture is missing for good are not counted.
    int picturesArriving() const;
    // The renderer has sent the changes to the GPU.
    void sent();

    eng::Mat4 viewProjection = eng::Mat4::Identity();
    eng::Color clear{0, 0, 0, 1};
    bool hasCamera = false;
    int width = 1, height = 1;

  private:
    struct State;
    std::unique_ptr<State> s_;
};

// Rank of a sorting layer: unnamed and "Default" first, then the named layers in a fixed order.
int SortingLayerRank(const std::string& layer);

// Position of particle `i` of an effect at its current age, relative to the effect's origin.
eng::Vec3 ParticleOffset(const eng::ParticleEffect& fx, int i);

}  // namespace gl

// The frame's geometry, built on the CPU from the engine's scene: every drawable becomes quads in
// one vertex array, grouped into batches that share a texture page and a pass. Nothing here
// touches OpenGL, so the same lists can be inspected by tests and measured by the program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace gl {

struct Vertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
};

// Where a picture lies in the texture pages: page index and its corners in texture units.
struct Region {
    int page = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    int width = 1, height = 1;  // picture size in pixels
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
};

enum class Pass { Opaque, Transparent, Ui };

struct Batch {
    Pass pass;
    int page;
    uint32_t firstQuad;
    uint32_t quadCount;
};

struct DrawList {
    std::vector<Vertex> vertices;  // four per quad
    std::vector<Batch> batches;
    eng::Mat4 viewProjection = eng::Mat4::Identity();
    eng::Color clear{0, 0, 0, 1};
    bool hasCamera = false;
    int width = 1, height = 1;
    void clearAll() {
        vertices.clear();
        batches.clear();
        hasCamera = false;
    }
    uint32_t quadCount() const { return static_cast<uint32_t>(vertices.size() / 4); }
};

// Fills `out` with everything the engine's current scene shows on a screen of its size.
void BuildDrawList(const eng::Engine& engine, RegionSource& regions, DrawList& out);

// Rank of a sorting layer: unnamed and "Default" first, then the named layers in a fixed order.
int SortingLayerRank(const std::string& layer);

// Position of particle `i` of an effect at its current age, relative to the effect's origin.
eng::Vec3 ParticleOffset(const eng::ParticleEffect& fx, int i);

}  // namespace gl

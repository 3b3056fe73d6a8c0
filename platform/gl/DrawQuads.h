// The quads of one drawable, made on the CPU from its component and its object's matrix. The
// draw list keeps what these make and calls them again only when their inputs change.
#pragma once

#include <array>
#include <vector>

#include "platform/gl/DrawList.h"

namespace gl {

// Where the eye is and which way it looks.
struct View {
    eng::Vec3 pos, forward, right, up;
    float depth(eng::Vec3 p) const { return eng::Dot(p - pos, forward); }
    bool operator==(const View&) const = default;
};

// What a drawable makes: its place in the order of drawing and its quads.
struct Made {
    bool begun = false;  // false: it draws nothing
    Pass pass = Pass::Ui;
    int layer = 0, order = 0, page = 0;
    eng::Vec3 centre{};  // world drawables: the point their distance from the eye is taken at
    bool solid = false;  // a solid box, whose faces turned away from the eye are never seen
    bool pictureArriving = false;  // drawn without a picture that is still arriving
    std::vector<Vertex> vertices;  // four a quad

    void clear() {
        begun = solid = pictureArriving = false;
        vertices.clear();
    }
    void begin(Pass p, int sortingLayer, int sortingOrder, int texturePage) {
        begun = true;
        pass = p;
        layer = sortingLayer;
        order = sortingOrder;
        page = texturePage;
    }
    // A quad of four corners in drawing order (a fan: 0-1-2, 0-2-3); c0 colours corners 0 and 3,
    // c1 corners 1 and 2.
    void quad(const std::array<eng::Vec3, 4>& p, const Region& r, std::array<uint8_t, 4> c0,
              std::array<uint8_t, 4> c1);
    void quad(const std::array<eng::Vec3, 4>& p, const Region& r, std::array<uint8_t, 4> c) {
        quad(p, r, c, c);
    }
    uint32_t quadCount() const { return static_cast<uint32_t>(vertices.size() / 4); }
};

// World drawables (the object's matrix `m`; views only where the quads face the eye).
void MakeSprite(Made& out, const eng::Mat4& m, const eng::SpriteRenderer& s, RegionSource& rs);
void MakeMesh(Made& out, const eng::Mat4& m, const eng::MeshRenderer& mr, RegionSource& rs);
void MakeLine(Made& out, const View& v, const eng::GameObject& o, const eng::LineRenderer& lr,
              RegionSource& rs);
void MakeParticles(Made& out, const View& v, const eng::GameObject& o,
                   const eng::ParticleEffect& fx, RegionSource& rs);
// Screen drawables, in pixels from the top-left corner.
void MakeUiImage(Made& out, const eng::Rect& rc, const eng::UiImage& img, float uiScale,
                 RegionSource& rs);
void MakeUiText(Made& out, const eng::Rect& rc, const eng::UiText& t, float uiScale,
                RegionSource& rs);

// True when all four corners of a quad lie beyond the same clipping plane of `viewProjection`.
bool OutsideView(const eng::Mat4& viewProjection, const Vertex* quad);
// Which of a solid box's six faces (as MakeMesh makes them, around `centre`) may be seen from
// `eye`: a face seen nearly edge-on still counts, it may cover the odd pixel of the outline.
std::array<bool, 6> FacesTowards(const Vertex* faces, eng::Vec3 centre, eng::Vec3 eye);

}  // namespace gl

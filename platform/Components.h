// The engine's drawable and physical components. They are data: the renderer of a backend draws
// them, the picking ray tests the colliders, and the headless backend only keeps them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Resources.h"

namespace eng {

// A sprite drawn as a quad in the object's local x-y plane, facing its -z side, centred on the
// object. `size` is the quad's size in local units; (0, 0) takes the sprite's own size.
struct SpriteRenderer final : DataComponent<SpriteRenderer> {
    const Sprite* sprite = nullptr;
    Color color{};
    std::string sortingLayer;
    int sortingOrder = 0;
    Vec2 size{0, 0};
};

// A solid shape with a coloured material, optionally textured: a unit box or a unit quad (x-y
// plane, facing -z) scaled by the object.
struct MeshRenderer final : DataComponent<MeshRenderer> {
    enum class Shape { Box, Quad };
    Shape shape = Shape::Box;
    Color color{};  // the material colour
    const Sprite* texture = nullptr;
    std::string sortingLayer;
    int sortingOrder = 0;
};

// An axis-aligned box in the object's local space; what the picking ray hits.
struct BoxCollider final : DataComponent<BoxCollider> {
    Vec3 center{};
    Vec3 size{1, 1, 1};
};

// A polyline of straight segments between consecutive points, in world space or in the object's
// space, whose width and colour run from the start values to the end values.
struct LineRenderer final : DataComponent<LineRenderer> {
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor{}, endColor{};
    bool useWorldSpace = true;
    std::vector<Vec3> points;
    void setPositions(const std::vector<Vec3>& p) {
        points = p;
        changed();
    }
};

// A burst of particles that lives `startLifetime` seconds after it is created.
struct ParticleEffect final : DataComponent<ParticleEffect> {
    float startLifetime = 1.0f;
    std::string sortingLayer;
    int sortingOrder = 0;
    Color color{1, 1, 1, 1};
    int particleCount = 16;
    float startSpeed = 1.0f;
    float startSize = 0.05f;
    float gravity = 0.0f;
    unsigned seed = 1;  // picks the particles' directions; the renderer keeps them stable
    float age = 0.0f;   // seconds since creation, advanced by the engine
};

// Perspective camera looking along the object's +z. fieldOfView is vertical, in degrees.
struct Camera final : DataComponent<Camera> {
    static constexpr float kDefaultNearClip = 0.1f, kDefaultFarClip = 200.0f;
    float fieldOfView = 60.0f;
    float nearClip = kDefaultNearClip;
    float farClip = kDefaultFarClip;
    Color clearColor{0.1f, 0.1f, 0.12f, 1};
    int depth = 0;  // cameras draw in rising depth; the lowest is the main camera
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

struct RaycastHit {
    GameObject* object = nullptr;
    float distance = 0;
    Vec3 point;
};

// A clip player on an object. One-shot playback does not stop what is already playing.
struct AudioSource final : DataComponent<AudioSource> {
    float volume = 1.0f;
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
};

// ---- User interface. Screen coordinates are pixels from the top-left corner, y down. ----

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    bool operator==(const Rect&) const = default;
};

// Reference canvas the offsets of UI rectangles are measured in, upright; scaled to fit the safe
// area. On a screen held sideways the canvas is turned with it (1920 x 1080), so that a panel and
// its buttons and letters keep the size they have upright instead of shrinking with the height.
inline constexpr float kUiReferenceWidth = 1080.0f;
inline constexpr float kUiReferenceHeight = 1920.0f;

// Where a rectangle lies in its parent's rectangle: anchors are fractions of the parent (0,0
// top-left), offsets are reference pixels added to the anchored corners.
struct UiPlacement {
    Vec2 anchorMin{0, 0}, anchorMax{1, 1};
    Vec2 offsetMin{0, 0}, offsetMax{0, 0};
};

// A rectangle anchored inside its parent's rectangle (or the screen's safe area when the parent
// has none), placed by its own fields or, on a screen held sideways, by `sideways` when it has
// one. With `fillScreen` the rectangle is anchored in the whole screen instead, edge strips
// included: for backdrops and shades that must leave no strip uncovered. With `aboveBanner` the
// parent's rectangle ends where the ad banner's strip begins (see Screen::bannerHeight), shown or
// not, so that what it holds is never hidden under a banner and never jumps when one arrives.
struct UiRect final : DataComponent<UiRect> {
    Vec2 anchorMin{0, 0}, anchorMax{1, 1};
    Vec2 offsetMin{0, 0}, offsetMax{0, 0};
    std::optional<UiPlacement> sideways;
    bool fillScreen = false;
    bool aboveBanner = false;
};

// A picture filling its rectangle, or as large as its shape allows within it (`preserveAspect`).
// With a `border`, the picture's bands that many of its pixels wide along each edge are drawn one
// reference pixel a picture pixel, unstretched, and only what lies between them stretches: a
// framed panel keeps its frame and corners whatever shape it is given.
struct UiImage final : DataComponent<UiImage> {
    const Sprite* sprite = nullptr;  // nullptr draws a plain rectangle of `color`
    Color color{};
    bool preserveAspect = false;
    float border = 0;
};

struct UiText final : DataComponent<UiText> {
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 48;  // reference pixels
    Color color{};
    Align align = Align::Center;
};

// A button: a press that goes down inside its rectangle and is released inside it sends the
// named operation with its argument to the target object (its own object when no target is set).
// A finger that slides off before it lifts sends nothing.
struct UiButton final : DataComponent<UiButton> {
    ObjRef target;
    std::string operation;
    MsgArg argument;
    bool interactable = true;
};

// A panel whose buttons are reached with the keys and the pad as well (see UiControls): while it
// is active, the arrow keys, the d-pad and the stick move a focus frame between its buttons and
// Enter, Space or the pad's A press the one in focus. Of several active panels the last in tree
// order (the one drawn on top) has the focus. Back (Escape or the pad's B) sends `backOperation`
// to `backTarget` when one is set. A modal panel also keeps presses from every button outside it.
struct UiFocusGroup final : DataComponent<UiFocusGroup> {
    bool modal = false;
    ObjRef backTarget;
    std::string backOperation;
    MsgArg backArgument;
};

struct Screen;
// Screen rectangle of an object with a UiRect.
Rect ResolveUiRect(const GameObject& obj, const Screen& screen);
// Pixels per reference pixel: the reference canvas, turned as the screen is, fitted into the safe
// area.
float UiScale(const Screen& screen);
// Whether the screen is held sideways (wider than tall): the reference canvas is turned then.
bool Sideways(const Screen& screen);

}  // namespace eng

/*
 * Reads the engine's present state and writes it as JSON text. Apart from StateJson, the queries
 * walk the engine's objects once, return early from the callback for those that do not qualify,
 * and append one element for each that does. Nothing is kept between calls, so each answer shows
 * the moment it was asked for. Strings pass through JsonString, and positions and sizes through
 * JsonNumber after scaling to the page.
 */
#include "tests/browser/page/TestQuery.h"

#include <cstdio>

#include "platform/Engine.h"

namespace testpage {

using namespace eng;

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below for
        // control characters.
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            // Six characters and the closing zero fit.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The value must be finite, since JSON has no number for infinity or NaN.
std::string JsonNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

namespace {

// Climbs from the object to its root, putting each parent's name in front. Siblings with the same
// name get the same path.
std::string PathOf(const GameObject& obj) {
    std::string path = obj.name();
    for (const GameObject* p = obj.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

// get_if matches the exact type held, so a bool is not taken for an int and the order of the tests
// does not matter. A kind not listed here becomes null.
std::string ArgumentJson(const MsgArg& arg) {
    if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&arg)) return JsonNumber(*f);
    if (auto* b = std::get_if<bool>(&arg)) return *b ? "true" : "false";
    if (auto* s = std::get_if<std::string>(&arg)) return JsonString(*s);
    return "null";
}

}  // namespace

std::string TilesJson(const Engine& engine, const PageTransform& page) {
    const Camera* cam = engine.mainCamera();
    std::string out = "[";
    // Without a camera there is nothing to project with, so the list is empty.
    if (!cam) return out + "]";
    const float w = static_cast<float>(engine.screen().width);
    const float h = static_cast<float>(engine.screen().height);
    engine.forEachObject([&](GameObject& obj) {
        if (obj.name() != "Card" || !obj.getComponent<BoxCollider>()) return;
        // The tile's name is read two levels above the card, so both parents must exist before the
        // dereference below.
        if (!obj.activeInHierarchy() || !obj.parent() || !obj.parent()->parent()) return;
        const GameObject& tile = *obj.parent()->parent();
        const Vec3 s = engine.worldToScreenPoint(*cam, obj.position());
        // The depth is tested too, because a point behind the camera can still project to
        // coordinates inside the screen. The right and bottom edges are outside: at width 1080, x
        // 1080 is left out.
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= w || s.y >= h) return;
        // The ray goes through the same point that is reported, so a half-covered card whose
        // centre is free still counts as pickable. Hitting another object, or nothing within 1000
        // units, gives false.
        auto hit = engine.raycast(engine.screenPointToRay(*cam, {s.x, s.y}), 1000.0f);
        const auto* sr = obj.getComponent<SpriteRenderer>();
        // The opening bracket is already in the string, so a length above 1 means an element came
        // before.
        if (out.size() > 1) out += ",";
        out += "{\"name\":" + JsonString(tile.name()) +
               ",\"face\":" + JsonString(sr && sr->sprite ? sr->sprite->path : "") +
               ",\"x\":" + JsonNumber(page.left + s.x * page.cssPerPixel) +
               ",\"y\":" + JsonNumber(page.top + s.y * page.cssPerPixel) +
               ",\"pickable\":" + (hit && hit->object == &obj ? "true" : "false") + "}";
    });
    return out + "]";
}

std::string LabelsJson(const Engine& engine) {
    std::string out = "{";
    engine.forEachObject([&](GameObject& obj) {
        const auto* text = obj.getComponent<UiText>();
        // A label with empty text is still listed here, unlike in LayoutJson.
        if (!text || !obj.activeInHierarchy()) return;
        if (out.size() > 1) out += ",";
        out += JsonString(PathOf(obj)) + ":" + JsonString(text->text);
    });
    return out + "}";
}

std::string ButtonsJson(const Engine& engine, const PageTransform& page) {
    std::string out = "[";
    engine.forEachObject([&](GameObject& obj) {
        const auto* button = obj.getComponent<UiButton>();
        if (!button || !obj.activeInHierarchy()) return;
        const Rect r = ResolveUiRect(obj, engine.screen());
        if (out.size() > 1) out += ",";
        out += "{\"path\":" + JsonString(PathOf(obj)) +
               ",\"operation\":" + JsonString(button->operation) +
               ",\"argument\":" + ArgumentJson(button->argument) +
               ",\"x\":" + JsonNumber(page.left + r.x * page.cssPerPixel) +
               ",\"y\":" + JsonNumber(page.top + r.y * page.cssPerPixel) +
               ",\"w\":" + JsonNumber(r.w * page.cssPerPixel) +
               ",\"h\":" + JsonNumber(r.h * page.cssPerPixel) + "}";
    });
    return out + "]";
}

std::string LayoutJson(const Engine& engine, const PageTransform& page) {
    const Screen& screen = engine.screen();
    const Rect safe = screen.safeArea();
    auto x = [&](float v) { return JsonNumber(page.left + v * page.cssPerPixel); };
    auto y = [&](float v) { return JsonNumber(page.top + v * page.cssPerPixel); };
    auto size = [&](float v) { return JsonNumber(v * page.cssPerPixel); };
    auto box = [&](const Rect& r) {
        return "\"x\":" + x(r.x) + ",\"y\":" + y(r.y) + ",\"w\":" + size(r.w) +
               ",\"h\":" + size(r.h);
    };
    // One walk fills both lists, as an object may carry a text and an image. They start without a
    // bracket, so the comma test is for emptiness.
    std::string texts, images;
    engine.forEachObject([&](GameObject& obj) {
        if (!obj.activeInHierarchy() || obj.markedForDestroy()) return;
        const auto* text = obj.getComponent<UiText>();
        if (text && !text->text.empty()) {
            if (!texts.empty()) texts += ",";
            // The font size is multiplied by the UI scale to get screen pixels, then by the page's
            // scale: 40 at a UI scale of 0.75 and 0.5 CSS pixels each gives 15.00.
            texts += "{\"path\":" + JsonString(PathOf(obj)) +
                     ",\"text\":" + JsonString(text->text) + "," + box(ResolveUiRect(obj, screen)) +
                     ",\"px\":" + size(text->fontSize * UiScale(screen)) + "}";
        }
        const auto* image = obj.getComponent<UiImage>();
        // A fully transparent image is left out; one without a sprite is listed with a picture
        // size of 0 by 0.
        if (image && image->color.a > 0) {
            if (!images.empty()) images += ",";
            const Sprite* s = image->sprite;
            images += "{\"path\":" + JsonString(PathOf(obj)) + "," +
                      box(ResolveUiRect(obj, screen)) +
                      ",\"pictureW\":" + std::to_string(s ? s->width : 0) +
                      ",\"pictureH\":" + std::to_string(s ? s->height : 0) +
                      ",\"keepsShape\":" + (image->preserveAspect ? "true" : "false") + "}";
        }
    });
    // The safe area is written as four edges with the page offset, the banner as a plain height
    // without it.
    return "{\"safe\":[" + x(safe.x) + "," + y(safe.y) + "," + x(safe.x + safe.w) + "," +
           y(safe.y + safe.h) + "],\"banner\":" + size(screen.bannerHeight) + ",\"texts\":[" +
           texts + "],\"images\":[" + images + "]}";
}

std::string StateJson(const Engine& engine) {
    return "{\"scene\":" + JsonString(engine.sceneName()) +
           ",\"frame\":" + std::to_string(engine.frameCount()) +
           ",\"time\":" + JsonNumber(engine.time()) +
           ",\"started\":" + (engine.sceneStarted() ? "true" : "false") + "}";
}

}  // namespace testpage

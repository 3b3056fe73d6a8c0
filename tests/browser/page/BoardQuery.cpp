/*
 * Builds one JSON object by appending to a string, part by part: tiles, margin ring, board area,
 * pictures, safe area. The geometry comes from the autoplay look functions, the play script and
 * the engine's screen, and Css converts each value to page CSS pixels as it is written. Elements
 * after the first in a list bring their own comma, so an empty list stays valid JSON.
 */
#include "tests/browser/page/BoardQuery.h"

#include "autoplay/Framing.h"
#include "play/PlayScript.h"

namespace testpage {
namespace {

// Positions get the canvas corner added, sizes are only scaled: with left 10 and cssPerPixel 0.5,
// 100 becomes 60.00 as an x but 50.00 as a size. It keeps a reference, so the transform must
// outlive it.
struct Css {
    const PageTransform& page;
    std::string x(float v) const { return JsonNumber(page.left + v * page.cssPerPixel); }
    std::string y(float v) const { return JsonNumber(page.top + v * page.cssPerPixel); }
    std::string size(float v) const { return JsonNumber(v * page.cssPerPixel); }
    std::string point(eng::Vec2 p) const { return "[" + x(p.x) + "," + y(p.y) + "]"; }
    std::string box(float l, float t, float r, float b) const {
        return "[" + x(l) + "," + y(t) + "," + x(r) + "," + y(b) + "]";
    }
};

}  // namespace

std::string BoardJson(eng::Engine& engine, const PageTransform& page) {
    const Css css{page};
    std::string out = "{\"tiles\":[";
    const autoplay::BoardOnScreen board = autoplay::LookAtBoard(engine);
    for (size_t i = 0; i < board.tiles.size(); ++i) {
        const autoplay::TileOnScreen& t = board.tiles[i];
        // The std::string is needed: both neighbours are plain character pointers, which cannot be
        // added.
        out += (i ? ",{" : "{") + std::string("\"name\":") + JsonString(t.name) +
               ",\"tapW\":" + css.size(t.tapWidth) + ",\"tapH\":" + css.size(t.tapHeight) +
               ",\"corners\":[";
        for (size_t c = 0; c < t.corners.size(); ++c)
            out += (c ? "," : "") + css.point(t.corners[c]);
        out += "]}";
    }
    out += "],\"margin\":[";
    for (size_t i = 0; i < board.margin.size(); ++i)
        out += (i ? "," : "") + css.point(board.margin[i]);
    out += "],\"area\":";
    const PlayScript* play = engine.findBehaviour<PlayScript>();
    // Both conditions must hold, otherwise the reader gets null instead of a box.
    if (play && engine.sceneName() == "MainGame") {
        const viewfit::Area a = play->BoardArea();
        out += css.box(a.left, a.top, a.right, a.bottom);
    } else {
        out += "null";
    }
    out += ",\"pictures\":[";
    const auto pictures = autoplay::LookAtPictures(engine);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const autoplay::PictureOnScreen& p = pictures[i];
        out += (i ? ",{" : "{") + std::string("\"name\":") + JsonString(p.name) +
               ",\"box\":" + css.box(p.left, p.top, p.right, p.bottom) +
               ",\"turn\":" + JsonNumber(p.turn) + "}";
    }
    const eng::Rect safe = engine.screen().safeArea();
    // The rectangle holds a width and height, while box wants the right and bottom edges.
    out += "],\"safe\":" + css.box(safe.x, safe.y, safe.x + safe.w, safe.y + safe.h) + "}";
    return out;
}

}  // namespace testpage

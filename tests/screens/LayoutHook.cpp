/*
 * Writes the state of the running game to standard output as lines that each begin with a keyword.
 * Before a frame, the scene, the tile count and one removable pair are compared with what was
 * printed last, and only a change gives a new line. A screenshot instead lists everything of
 * interest at that moment, with the moment's name as the second word, so lines of different shots
 * can be told apart. Both paths look at the board through the same player, which is never asked to
 * make a move here.
 */
#include "tests/screens/LayoutHook.h"

#include <cstdio>

#include "autoplay/Framing.h"
#include "board/MakeCube.h"
#include "play/PlayScript.h"

namespace screens {

void LayoutHook::windowOpened(unsigned long windowId) {
    std::printf("window %lu\n", windowId);
    // Output to a pipe is buffered in blocks, so without the flush a waiting reader would not get
    // the id yet.
    std::fflush(stdout);
}

void LayoutHook::beforeFrame() {
    if (engine_.sceneName() != scene_) {
        scene_ = engine_.sceneName();
        std::printf("scene %s\n", scene_.c_str());
        std::fflush(stdout);
    }
    printTiles();
}

int LayoutHook::tilesLeft() const {
    // With no board the answer is -1, which keeps it apart from a cleared board with 0 tiles.
    return player_.board() ? SharedState(engine_).PlayScript.CardAmount : -1;
}

void LayoutHook::shotWritten(const std::string& moment) {
    const eng::Camera* cam = engine_.mainCamera();
    const eng::Screen& screen = engine_.screen();
    const eng::Rect safe = screen.safeArea();
    std::printf("safe %s %.1f %.1f %.1f %.1f %.1f\n", moment.c_str(), safe.x, safe.y, safe.w,
                safe.h, screen.bannerHeight);
    engine_.forEachObject([&](eng::GameObject& o) {
        if (o.markedForDestroy() || !o.activeInHierarchy()) return;
        if (auto* t = o.getComponent<eng::UiText>(); t && !t->text.empty()) {
            eng::Rect r = eng::ResolveUiRect(o, screen);
            // The label's text comes last, after the bar, because it may hold spaces itself.
            std::printf("text %s %.0f %.0f %.0f %.0f %.1f %s|%s\n", moment.c_str(), r.x, r.y, r.w,
                        r.h, t->fontSize * eng::UiScale(screen),
                        o.parent() ? o.parent()->name().c_str() : "", t->text.c_str());
        }
        if (auto* b = o.getComponent<eng::UiButton>(); b && b->interactable) {
            eng::Rect r = eng::ResolveUiRect(o, screen);
            std::printf("button %s %.1f %.1f %.1f %.1f %s\n", moment.c_str(), r.x, r.y, r.w, r.h,
                        b->operation.c_str());
        }
        if (auto* img = o.getComponent<eng::UiImage>(); img && img->color.a > 0) {
            eng::Rect r = eng::ResolveUiRect(o, screen);
            std::printf("image %s %.0f %.0f %.0f %.0f %s\n", moment.c_str(), r.x, r.y, r.w, r.h,
                        o.name().c_str());
        }
        auto* sr = o.getComponent<eng::SpriteRenderer>();
        // Only a sprite named Card under Cards is a tile face. The return leaves the lambda for
        // this object alone; the walk goes on.
        if (!cam || !sr || !sr->sprite || o.name() != "Card" || !o.parent() ||
            o.parent()->name() != "Cards")
            return;
        eng::Vec3 s = engine_.worldToScreenPoint(*cam, o.position());
        // A point that is not in front of the camera has no meaningful place on the screen.
        if (s.z > 0)
            std::printf("face %s %.1f %.1f %s\n", moment.c_str(), s.x, s.y,
                        sr->sprite->file.c_str());
    });
    for (const autoplay::PictureOnScreen& p : autoplay::LookAtPictures(engine_)) {
        // A marker line carries no name: "marker shot 1.0 ..." against "decor shot Name 1.0 ...".
        // The empty strings also drop the extra space.
        const bool marker = p.name == "HintArrow";
        std::printf("%s %s%s%s %.1f %.1f %.1f %.1f\n", marker ? "marker" : "decor", moment.c_str(),
                    marker ? "" : " ", marker ? "" : p.name.c_str(), p.left, p.top, p.right,
                    p.bottom);
    }
    if (PlayScript* play = player_.play(); play && engine_.sceneName() == "MainGame") {
        const autoplay::BoardOnScreen board = autoplay::LookAtBoard(engine_);
        for (const auto& t : board.tiles) {
            std::printf("tile %s %s %.1f %.1f", moment.c_str(), t.name.c_str(), t.tapWidth,
                        t.tapHeight);
            for (eng::Vec2 c : t.corners)
                std::printf(" %.1f %.1f", c.x, c.y);
            std::printf("\n");
        }
        for (eng::Vec2 m : board.margin)
            std::printf("margin %s %.1f %.1f\n", moment.c_str(), m.x, m.y);
        // Where the selected tile and the keys' cursor are, for the tests that look for their
        // marks in the picture.
        auto printAt = [&](const char* kind, const eng::GameObject* card) {
            if (!card || !cam) return;
            eng::Vec3 s = engine_.worldToScreenPoint(*cam, card->position());
            std::printf("%s %s %.1f %.1f\n", kind, moment.c_str(), s.x, s.y);
        };
        if (MakeCube* cube = player_.board()) {
            // SeledIndex0 is used as an index only while exactly one tile is selected.
            if (cube->SeledCount == 1)
                if (const eng::GameObject* tile =
                        cube->childCubeObj[static_cast<size_t>(cube->SeledIndex0)].get())
                    printAt("selected", tile->find("Cards/Card"));
            printAt("cursor", play->cursor().card(*cube));
        }
        const viewfit::Area a = play->BoardArea();
        std::printf("area %s %.1f %.1f %.1f %.1f\n", moment.c_str(), a.left, a.top, a.right,
                    a.bottom);
    }
    std::fflush(stdout);
}

void LayoutHook::printTiles() {
    int tiles = tilesLeft();
    // The count is remembered only once the board is ready, so a change seen before that is still
    // printed later.
    if (tiles != lastTiles_ && player_.boardReady()) {
        std::printf("tiles %d\n", tiles);
        lastTiles_ = tiles;
    }
    // Finding the removable pairs walks the whole board: do it when the board changed, and now
    // and then in case the camera moved.
    if (!player_.boardReady() || (tiles == pairTiles_ && ++sincePairs_ < 30)) return;
    // Set before the search, so that a board without a pair also waits: 29 calls return early and
    // the 30th searches again.
    pairTiles_ = tiles;
    sincePairs_ = 0;
    auto found = player_.removablePairs();
    if (found.empty()) return;
    auto a = player_.screenPointOfTile(found[0].a), b = player_.screenPointOfTile(found[0].b);
    if (!a || !b) return;
    // Ample room: four ints of at most 11 characters, three spaces and "pair " make 52.
    char line[160];
    std::snprintf(line, sizeof line, "pair %d %d %d %d", static_cast<int>(a->x),
                  static_cast<int>(a->y), static_cast<int>(b->x), static_cast<int>(b->y));
    // The points are cut to whole pixels, so a shift from 412.2 to 412.7 gives the same line and
    // prints nothing.
    if (line != lastPairLine_) {
        std::printf("%s\n", line);
        lastPairLine_ = line;
    }
    std::fflush(stdout);
}

}  // namespace screens

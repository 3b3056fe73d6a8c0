#include "play/SkyDecorLayout.h"

#include <algorithm>

#include "effects/ViewAnchor.h"
#include "play/PlayScript.h"

namespace {

struct Box {
    float left, top, right, bottom;
    float width() const { return std::max(right - left, 0.0f); }
    float height() const { return std::max(bottom - top, 0.0f); }
    eng::Vec2 at(float fx, float fy) const {
        return {left + (right - left) * fx, top + (bottom - top) * fy};
    }
};

// Four places (top left, top right, bottom left, bottom right) and the size they allow.
struct Placing {
    std::array<eng::Vec2, 4> at;
    float size;
};

// The ornaments in two boxes: the first holds the top pair side by side (or, `stacked`, the
// left pair one above the other), the second the bottom pair (or the right pair).
Placing InTwo(const Box& a, const Box& b, bool stacked) {
    Placing p;
    if (!stacked) {
        p.size = std::min(a.height(), b.height());
        const float inset = std::min(p.size * 0.75f, a.width() * 0.25f);
        p.at = {eng::Vec2{a.left + inset, (a.top + a.bottom) / 2},
                {a.right - inset, (a.top + a.bottom) / 2},
                {b.left + inset, (b.top + b.bottom) / 2},
                {b.right - inset, (b.top + b.bottom) / 2}};
        p.size = std::min(p.size, a.width() * 0.4f);
    } else {
        p.size = std::min(a.width(), b.width());
        p.at = {a.at(0.5f, 0.25f), b.at(0.5f, 0.25f), a.at(0.5f, 0.75f), b.at(0.5f, 0.75f)};
        p.size = std::min(p.size, std::min(a.height(), b.height()) * 0.45f);
    }
    return p;
}

// All four ornaments in one box, two by two.
Placing InOne(const Box& a) {
    Placing p;
    p.size = std::min(a.width(), a.height()) * 0.5f;
    p.at = {a.at(0.25f, 0.25f), a.at(0.75f, 0.25f), a.at(0.25f, 0.75f), a.at(0.75f, 0.75f)};
    return p;
}

}  // namespace

void SkyDecorLayout::Start() {
    play_.find(engine());
}

void SkyDecorLayout::OnGUI() {
    const PlayScript* play = play_.get();
    if (!play) return;
    // The ornaments stay where they are while nothing they are placed by has changed.
    const uint64_t version = play->layoutVersion();
    if (placed_ && version == placedVersion_) return;
    placed_ = true;
    placedVersion_ = version;
    Layout(*play);
}

void SkyDecorLayout::Layout(const PlayScript& play) {
    std::vector<eng::Vec3>& outline = outline_;
    play.BoardOutline(outline);
    if (outline.empty()) return;
    const eng::Screen& screen = engine().screen();
    const eng::GameObject* topPanel = play.topPanel();
    const eng::Rect top = topPanel ? eng::ResolveUiRect(*topPanel, screen) : eng::Rect{};
    const viewfit::Pose& view = play.boardView();
    const viewfit::Area area = play.BoardArea();
    const eng::ScreenExtent seen = viewfit::Extent(outline, view, screen.width, screen.height);
    const Box board{seen.left, seen.top, seen.right, seen.bottom};
    const eng::Rect safe = screen.safeArea();
    const Box whole{safe.x, safe.y, safe.x + safe.w, safe.y + safe.h};
    Box panel{safe.x, safe.y, safe.x + safe.w, area.top};
    if (topPanel) panel = {top.x, top.y, top.x + top.w, top.y + top.h};
    const bool beside = play.topPanelBeside();
    // Above and below the board, or beside it; and beside the top panel above the board, or
    // under the panel that stands beside it, alone or with the room right of the board: whichever
    // leaves most room.
    const Box besideBoardRight{board.right, area.top, area.right, area.bottom};
    const Box underPanel{whole.left, panel.bottom, std::max(panel.right, board.left), whole.bottom};
    const Placing options[] = {
        InTwo({area.left, area.top, area.right, board.top},
              {area.left, board.bottom, area.right, area.bottom}, false),
        InTwo({area.left, area.top, board.left, area.bottom}, besideBoardRight, true),
        beside ? InOne(underPanel)
               : InTwo({whole.left, whole.top, panel.left, panel.bottom},
                       {panel.right, whole.top, whole.right, panel.bottom}, true),
        beside ? InTwo(underPanel, besideBoardRight, true) : Placing{{}, 0},
    };
    const Placing* best = &options[0];
    for (const Placing& p : options)
        if (p.size > best->size) best = &p;
    // As large as the room allows with the ornament turned any way (its diagonal fits), within a
    // sixth of the screen's shorter side, and never a dot; and wherever the room was too small
    // for even that, moved in so that the whole ornament stays on the screen.
    const float shorter = std::min(safe.w, safe.h);
    const float size = std::clamp(best->size * 0.68f, 0.035f * shorter, 0.16f * shorter);
    const float reach = size * 0.71f;
    const float scale = eng::UiScale(screen);
    for (size_t i = 0; i < spots.size(); ++i) {
        eng::GameObject* spot = spots[i].get();
        auto* anchor = spot ? spot->getComponent<ViewAnchor>() : nullptr;
        if (!anchor || safe.w <= 0 || safe.h <= 0 || scale <= 0) continue;
        const eng::Vec2 at{std::clamp(best->at[i].x, whole.left + reach, whole.right - reach),
                           std::clamp(best->at[i].y, whole.top + reach, whole.bottom - reach)};
        anchor->anchor = {(at.x - safe.x) / safe.w, (at.y - safe.y) / safe.h};
        anchor->offset = {0, 0};
        anchor->unitPixels = size / scale;
    }
}

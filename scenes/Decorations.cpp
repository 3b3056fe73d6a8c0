// Decorative objects of the menu and play scenes, with their small behaviours. Each stands on a
// spot that a ViewAnchor keeps at its place of the camera's view on every screen shape; the
// behaviours turn the objects on the spots.
#include "effects/CameraProc.h"
#include "effects/FinalProc.h"
#include "effects/RemoveProc.h"
#include "effects/SelfRotate.h"
#include "effects/Spinners.h"
#include "effects/StyleAnimation.h"
#include "effects/TextProc.h"
#include "effects/TitleAnimation.h"
#include "effects/ViewAnchor.h"
#include "platform/Engine.h"
#include "play/RecordBannerCue.h"
#include "play/SkyDecorLayout.h"
#include "scenes/DecorParts.h"
#include "scenes/GameContent.h"
#include "scenes/Scenes.h"

namespace {

// Drawn after the board, so nothing of the board is ever drawn over them.
constexpr int kDecorOrder = 20;

// A spot of the view: `anchor` is a point of the safe area (fractions), `offset` reference
// pixels from it, and one local unit of what stands on it spans `unitPixels` reference pixels.
eng::GameObject* Spot(eng::Engine& e, const std::string& name, eng::GameObject* parent,
                      eng::Vec2 anchor, eng::Vec2 offset, float unitPixels, float distance) {
    eng::GameObject* spot = e.createObject(name, parent);
    auto& a = spot->addComponent<ViewAnchor>();
    a.anchor = anchor;
    a.offset = offset;
    a.unitPixels = unitPixels;
    a.distance = distance;
    return spot;
}

eng::GameObject* Decor(eng::Engine& e, eng::GameObject* spot, const std::string& name,
                       const std::string& sprite, eng::Vec2 size) {
    eng::GameObject* o = AddSpriteChild(e, spot, name, sprite, size);
    o->getComponent<eng::SpriteRenderer>()->sortingOrder = kDecorOrder;
    return o;
}

// The menu's picture, far behind everything, filling the screen whatever its shape.
void AddMenuBackdrop(eng::Engine& e) {
    eng::GameObject* back = e.createObject("MenuBackdrop");
    auto& a = back->addComponent<ViewAnchor>();
    a.cover = true;
    a.coverAspect = 1080.0f / 1920.0f;
    a.distance = 40;
    auto& mesh = back->addComponent<eng::MeshRenderer>();
    mesh.shape = eng::MeshRenderer::Shape::Quad;
    mesh.texture = e.resources().sprite("Sprite/Mahjong/MainMenu/menu_back");
    mesh.color = {1, 1, 1, 1};
    mesh.sortingOrder = -100;
}

// Title logo: it first lies tipped back, then tilts in to rest at 20 degrees.
void AddTitle(eng::Engine& e, eng::GameObject* spot) {
    eng::GameObject* title = e.createObject("TitleLogo", spot);
    title->setLocalEulerAngles({65, 0, 0});
    Decor(e, title, "Card", "General/logo_en", {2, 1});
    title->addComponent<TitleAnimation>();
}

// Style picture with its "B..." faces, beside a "Cardd" group of small "Card" tiles.
void AddStyle(eng::Engine& e, eng::GameObject* spot) {
    eng::GameObject* picture = e.createObject("StylePicture", spot);
    picture->setLocalPosition({-0.5f, 0, 0});
    picture->setLocalEulerAngles({20, 0, 0});
    Decor(e, picture, "BStyle", "General/MyStyle0", {0.9f, 0.9f});
    picture->addComponent<StyleAnimation>();
    eng::GameObject* cardd = e.createObject("Cardd", spot);
    cardd->setLocalPosition({0.55f, 0, 0});
    const eng::Vec3 spots[] = {{-0.22f, 0.22f, 0}, {0.22f, 0.22f, 0}, {0, -0.22f, 0}};
    for (eng::Vec3 p : spots)
        Decor(e, cardd, "Card", "General/MyStyle0", {0.4f, 0.4f})->setLocalPosition(p);
}

// Corner ornaments on their spots: two spins, two delayed tilts and a delayed turn.
void AddOrnaments(eng::Engine& e, eng::GameObject* ring, eng::GameObject* star,
                  eng::GameObject* leftLeaf, eng::GameObject* rightLeaf) {
    Decor(e, ring, "DecorRing", "General/decor_ring", {1, 1})->addComponent<UifRotate>();
    Decor(e, star, "DecorStar", "General/decor_star", {1, 1})->addComponent<CS_Rotator>();
    eng::GameObject* leafL = Decor(e, leftLeaf, "DecorLeafL", "General/decor_leaf", {1, 1});
    leafL->setLocalEulerAngles({70, 0, 0});
    leafL->addComponent<SelfRotate>();
    eng::GameObject* leafR = Decor(e, rightLeaf, "DecorLeafR", "General/decor_leaf", {1, 1});
    leafR->setLocalEulerAngles({70, 35, 0});
    leafR->addComponent<SelfRotateY>();
    leafR->addComponent<RemoveProc>();
}

}  // namespace

void BuildMenuDecorations(eng::Engine& engine) {
    if (!engine.mainCamera()) {
        eng::GameObject* camObj = engine.createObject("DecorCamera");
        auto& cam = camObj->addComponent<eng::Camera>();
        cam.depth = 10;
        camObj->addComponent<CameraProc>();
    }
    AddMenuBackdrop(engine);
    // The column of the menu, laid out in reference pixels from the middle of the screen like
    // the menu's buttons: the title, then the style picture, then the buttons from 900 down.
    eng::GameObject* root = engine.createObject("MenuDecorations");
    constexpr eng::Vec2 kMiddle{0.5f, 0.5f};
    // Held sideways, the two stand one above the other left of the buttons.
    eng::GameObject* title = Spot(engine, "TitleSpot", root, kMiddle, {0, 370 - 960}, 450, 5);
    title->getComponent<ViewAnchor>()->sideways =
        ViewAnchor::Place{kMiddle, {-kMenuSideColumn + 10, -120}, 400};
    AddTitle(engine, title);
    eng::GameObject* style = Spot(engine, "StyleSpot", root, kMiddle, {0, 730 - 960}, 260, 5);
    style->getComponent<ViewAnchor>()->sideways =
        ViewAnchor::Place{kMiddle, {-kMenuSideColumn, 250}};
    AddStyle(engine, style);
    AddOrnaments(engine, Spot(engine, "RingSpot", root, {0, 0}, {110, 110}, 130, 5),
                 Spot(engine, "StarSpot", root, {1, 0}, {-110, 110}, 130, 5),
                 Spot(engine, "LeafSpotL", root, {0, 1}, {110, -300}, 130, 5),
                 Spot(engine, "LeafSpotR", root, {1, 1}, {-110, -300}, 130, 5));
}

void BuildPlayDecorations(eng::Engine& engine) {
    engine.instantiate("Effects/SpecialEffects", {0, 0, 0}, eng::Quat::Identity());

    // Banners of the end of a game: the new-record banner shows on the final panel of a game
    // that set a new best time; the others are ready for whoever calls them.
    eng::GameObject* banners = engine.createObject("Banners");
    auto& text = banners->addComponent<TextProc>();
    text.NewRecordObj = engine.resources().templateObject("Text/text_newrecord");
    text.GemaOverObj = engine.resources().templateObject("Text/text_gameover");
    banners->addComponent<FinalProc>();
    auto& cue = banners->addComponent<RecordBannerCue>();
    cue.frame = engine.find("FinalPanel/FinalPass/Canvas/FrameImage");
    cue.distance = kBannerDistance;

    // The ornaments stand in the sky around the board; where exactly, the layout finds out from
    // the board's place on the screen.
    eng::GameObject* root = engine.createObject("PlayDecorations");
    auto& layout = root->addComponent<SkyDecorLayout>();
    const char* names[] = {"RingSpot", "StarSpot", "LeafSpotL", "LeafSpotR"};
    for (size_t i = 0; i < layout.spots.size(); ++i)
        layout.spots[i] = Spot(engine, names[i], root, {0, 0}, {}, 100, 7);
    AddOrnaments(engine, layout.spots[0].get(), layout.spots[1].get(), layout.spots[2].get(),
                 layout.spots[3].get());
}

// Decorative objects of the menu and play scenes, with their small behaviours.
#include "effects/AttachToMainCamera.h"
#include "effects/CameraProc.h"
#include "effects/FinalProc.h"
#include "effects/RemoveProc.h"
#include "effects/SelfRotate.h"
#include "effects/Spinners.h"
#include "effects/StyleAnimation.h"
#include "effects/TextProc.h"
#include "effects/TitleAnimation.h"
#include "platform/Engine.h"
#include "scenes/DecorParts.h"
#include "scenes/Scenes.h"

namespace {

// Root of a scene's decorations: it rides in front of the main camera.
eng::GameObject* DecorRoot(eng::Engine& e, const std::string& name, eng::Vec3 offset) {
    eng::GameObject* root = e.createObject(name);
    root->addComponent<AttachToMainCamera>().localOffset = offset;
    return root;
}

// Title logo: lies tipped back and tilts in to rest at 20 degrees.
void AddTitle(eng::Engine& e, eng::GameObject* root) {
    eng::GameObject* title = e.createObject("TitleLogo", root);
    title->setLocalPosition({0, 1.85f, 0});
    title->setLocalEulerAngles({80, 0, 0});
    AddSpriteChild(e, title, "Card", "General/logo_en", {2.4f, 1.2f});
    title->addComponent<TitleAnimation>();
}

// Style picture with its "B..." faces, beside a "Cardd" group of small "Card" tiles.
void AddStyle(eng::Engine& e, eng::GameObject* root) {
    eng::GameObject* group = e.createObject("StyleGroup", root);
    group->setLocalPosition({0, -1.95f, 0});
    eng::GameObject* picture = e.createObject("StylePicture", group);
    picture->setLocalPosition({-0.55f, 0, 0});
    picture->setLocalEulerAngles({20, 0, 0});
    AddSpriteChild(e, picture, "BStyle", "General/MyStyle0", {0.9f, 0.9f});
    picture->addComponent<StyleAnimation>();
    eng::GameObject* cardd = e.createObject("Cardd", group);
    cardd->setLocalPosition({0.6f, 0, 0});
    const eng::Vec3 spots[] = {{-0.22f, 0.22f, 0}, {0.22f, 0.22f, 0}, {0, -0.22f, 0}};
    for (eng::Vec3 p : spots)
        AddSpriteChild(e, cardd, "Card", "General/MyStyle0", {0.4f, 0.4f}, p);
}

// Corner ornaments: two spins, two delayed tilts and a delayed turn.
void AddOrnaments(eng::Engine& e, eng::GameObject* root, float top, float bottom) {
    AddSpriteChild(e, root, "DecorRing", "General/decor_ring", {0.45f, 0.45f}, {-1.2f, top, 0.3f})
        ->addComponent<UifRotate>();
    AddSpriteChild(e, root, "DecorStar", "General/decor_star", {0.45f, 0.45f}, {1.2f, top, 0.3f})
        ->addComponent<CS_Rotator>();
    eng::GameObject* leafL = AddSpriteChild(e, root, "DecorLeafL", "General/decor_leaf",
                                            {0.4f, 0.4f}, {-1.2f, bottom, 0});
    leafL->setLocalEulerAngles({70, 0, 0});
    leafL->addComponent<SelfRotate>();
    eng::GameObject* leafR = AddSpriteChild(e, root, "DecorLeafR", "General/decor_leaf",
                                            {0.4f, 0.4f}, {1.2f, bottom, 0});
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
    eng::GameObject* root = DecorRoot(engine, "MenuDecorations", {0, 0, 5});
    AddTitle(engine, root);
    AddStyle(engine, root);
    AddOrnaments(engine, root, 2.6f, -2.7f);
}

void BuildPlayDecorations(eng::Engine& engine) {
    engine.instantiate("Effects/SpecialEffects", {0, 0, 0}, eng::Quat::Identity());

    // Banners of the end of a game, ready for whoever calls them.
    eng::GameObject* banners = engine.createObject("Banners");
    auto& text = banners->addComponent<TextProc>();
    text.NewRecordObj = engine.resources().templateObject("Text/text_newrecord");
    text.GemaOverObj = engine.resources().templateObject("Text/text_gameover");
    banners->addComponent<FinalProc>();

    eng::GameObject* root = DecorRoot(engine, "PlayDecorations", {0, 0, 7});
    AddOrnaments(engine, root, 3.4f, -3.5f);
}

// Small helpers that build the user-interface objects of the menu and play scenes.
#include "scenes/GameContent.h"

namespace ui {

// Offsets count from the anchors: both anchors at 0.5 with x offsets -300 and 300 give a button
// 600 wide, while anchors 0 to 1 with zero offsets fill the parent.
eng::GameObject* Rect(eng::Engine& e, const std::string& name, eng::GameObject* parent,
                      eng::Vec2 anchorMin, eng::Vec2 anchorMax, eng::Vec2 offsetMin,
                      eng::Vec2 offsetMax) {
    eng::GameObject* o = e.createObject(name, parent);
    auto& r = o->addComponent<eng::UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.offsetMin = offsetMin;
    r.offsetMax = offsetMax;
    return o;
}

void Sideways(eng::GameObject* obj, eng::Vec2 anchorMin, eng::Vec2 anchorMax, eng::Vec2 offsetMin,
              eng::Vec2 offsetMax) {
    // Without a UiRect nothing happens, so call Rect first.
    if (auto* r = obj->getComponent<eng::UiRect>())
        r->sideways = eng::UiPlacement{anchorMin, anchorMax, offsetMin, offsetMax};
}

eng::GameObject* Canvas(eng::Engine& e, eng::GameObject* parent) {
    // The fixed name is part of lookup paths such as "FinalPanel/FinalPass/Canvas/FrameImage".
    return Rect(e, "Canvas", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

eng::UiImage& Image(eng::Engine& e, eng::GameObject* obj, const std::string& sprite,
                    eng::Color color) {
    auto& img = obj->addComponent<eng::UiImage>();
    // Looked up once, here, so the sprite has to be registered before the image is built; an empty
    // name skips the lookup and leaves the sprite null.
    img.sprite = sprite.empty() ? nullptr : e.resources().sprite(sprite);
    img.color = color;
    return img;
}

eng::UiText& Text(eng::GameObject* obj, const std::string& text, float fontSize, eng::Color color,
                  eng::UiText::Align align) {
    auto& t = obj->addComponent<eng::UiText>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    return t;
}

eng::UiButton& Button(eng::GameObject* obj, eng::GameObject* target, const std::string& operation,
                      eng::MsgArg argument) {
    auto& b = obj->addComponent<eng::UiButton>();
    b.target = target;
    // Kept as text and not checked here against the target; the Easy and Hard buttons share
    // "OnButtonPlay" and differ only in the argument, 0 or 1.
    b.operation = operation;
    b.argument = std::move(argument);
    return b;
}

}  // namespace ui

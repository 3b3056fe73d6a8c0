// The panels over the menu: what they share, and the settings.
#include "scenes/MenuPanels.h"

#include "menu/SettingsScript.h"
#include "scenes/GameContent.h"

namespace menupanel {

eng::GameObject* Place(eng::Engine& e, const std::string& name, eng::GameObject* parent, float left,
                       float top, float right, float bottom) {
    return ui::Rect(e, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {left, top}, {right, bottom});
}

eng::GameObject* Frame(eng::Engine& e, const std::string& name, const std::string& title) {
    eng::GameObject* root = e.createObject(name);
    eng::GameObject* canvas = ui::Canvas(e, root);
    // The menu beneath is dimmed, so the panel reads as a dialog over it.
    eng::GameObject* shade = ui::Rect(e, "Shade", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    shade->getComponent<eng::UiRect>()->fillScreen = true;
    ui::Image(e, shade, "", {0, 0, 0, 0.55f});
    // The frame keeps above the foot of the screen, where an advertising banner may stand. Held
    // sideways it is wide and low, its rows side by side (see the controllers).
    eng::GameObject* frame = Place(e, "FrameImage", canvas, -480, -820, 480, 780);
    ui::Sideways(frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {-750, -470}, {750, 400});
    // Its ribbon and corners keep their shape whatever shape the frame takes.
    ui::Image(e, frame, "Sprite/Mahjong/MainMenu/dialog").border = 200;
    eng::GameObject* heading = Place(e, "Title", canvas, -440, -790, 440, -650);
    ui::Sideways(heading, {0.5f, 0.5f}, {0.5f, 0.5f}, {-700, -440}, {700, -300});
    ui::Text(heading, title, 96, kTitle);
    return canvas;
}

void Keys(eng::GameObject* group, eng::GameObject* target, const std::string& back) {
    auto& keys = group->addComponent<eng::UiFocusGroup>();
    keys.modal = true;
    keys.backTarget = target;
    keys.backOperation = back;
}

eng::GameObject* Button(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                        const std::string& sprite, const std::string& caption,
                        eng::GameObject* target, const std::string& op, eng::Rect where,
                        eng::Rect sideways) {
    eng::GameObject* b = ui::Rect(e, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {where.x, where.y},
                                  {where.x + where.w, where.y + where.h});
    ui::Sideways(b, {0.5f, 0.5f}, {0.5f, 0.5f}, {sideways.x, sideways.y},
                 {sideways.x + sideways.w, sideways.y + sideways.h});
    ui::Image(e, b, sprite);
    ui::Button(b, target, op);
    ui::Text(ui::Rect(e, "Text", b, {0, 0}, {1, 1}, {0, 0}, {0, 0}), caption, 64, kDark);
    return b;
}

}  // namespace menupanel

namespace {

// A setting's row: its name on the left, the button showing its choice on the right. The
// controller sets the row's height on the panel.
void Row(eng::Engine& e, eng::GameObject* canvas, const std::string& name,
         const std::string& caption, eng::GameObject* target, const std::string& op) {
    eng::GameObject* row = menupanel::Place(e, name, canvas, -430, 0, 430, 170);
    ui::Text(ui::Rect(e, "Label", row, {0, 0}, {0.5f, 1}, {0, 0}, {-10, 0}), caption, 64,
             menupanel::kDark, eng::UiText::Align::Left);
    eng::GameObject* value = ui::Rect(e, "PbValue", row, {0.5f, 0}, {1, 1}, {10, 0}, {0, 0});
    ui::Image(e, value, "Sprite/Mahjong/MainMenu/pb_choice");
    ui::Button(value, target, op);
    ui::Text(ui::Rect(e, "Text", value, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "", 64, menupanel::kDark);
}

}  // namespace

void BuildSettingsPanel(eng::Engine& e) {
    eng::GameObject* script = e.createObject("SettingsScript");
    script->addComponent<SettingsScript>();
    eng::GameObject* canvas = menupanel::Frame(e, "SettingsPanel", "Settings");
    menupanel::Keys(canvas, script, "OnButtonBack");
    Row(e, canvas, "RowSound", "Sound", script, "OnButtonSound");
    Row(e, canvas, "RowVibration", "Vibration", script, "OnButtonVibration");
    Row(e, canvas, "RowMotion", "Motion", script, "OnButtonMotion");
    Row(e, canvas, "RowLanguage", "Language", script, "OnButtonLanguage");
    menupanel::Button(e, canvas, "PbBack", "Sprite/Mahjong/MainMenu/pb_back", "Back", script,
                      "OnButtonBack", {-220, 540, 440, 170}, {-220, 190, 440, 170});
}

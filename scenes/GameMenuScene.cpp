// The menu scene: the mode buttons, the help button and the help picture.
#include "menu/MenuScript.h"
#include "scenes/GameContent.h"

namespace {

constexpr eng::Color kButtonText{0.24f, 0.16f, 0.08f, 1};

// A button in the middle column, `top` reference pixels from the top of the screen.
eng::GameObject* MenuButton(eng::Engine& e, eng::GameObject* canvas, const std::string& name,
                            const std::string& sprite, const std::string& caption, float top,
                            eng::GameObject* target, const std::string& op, eng::MsgArg arg) {
    eng::GameObject* b =
        ui::Rect(e, name, canvas, {0.5f, 0}, {0.5f, 0}, {-300, top}, {300, top + 180});
    ui::Image(e, b, sprite);
    ui::Button(b, target, op, std::move(arg));
    ui::Text(ui::Rect(e, "Text", b, {0, 0}, {1, 1}, {0, 0}, {0, 0}), caption, 72, kButtonText);
    return b;
}

}  // namespace

void BuildMenuSceneContent(eng::Engine& e) {
    eng::GameObject* menu = e.createObject("MenuScript");
    menu->addComponent<MenuScript>();

    eng::GameObject* group = e.createObject("MenuGroup");
    eng::GameObject* canvas = ui::Canvas(e, group);
    ui::Image(e, ui::Rect(e, "BackImage", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}),
              "Sprite/Mahjong/MainMenu/menu_back");
    // The title and style pictures carry the title and style animations.
    ui::Image(e, ui::Rect(e, "TitleImage", canvas, {0.5f, 0}, {0.5f, 0}, {-450, 160}, {450, 520}),
              "Sprite/Mahjong/MainMenu/menu_title");
    ui::Image(e, ui::Rect(e, "StyleImage", canvas, {0.5f, 0}, {0.5f, 0}, {-300, 560}, {300, 800}),
              "Sprite/Mahjong/MainMenu/menu_style");
    MenuButton(e, canvas, "PbEasy", "Sprite/Mahjong/MainMenu/pb_easy", "Easy", 900, menu,
               "OnButtonPlay", 0);
    MenuButton(e, canvas, "PbHard", "Sprite/Mahjong/MainMenu/pb_hard", "Hard", 1130, menu,
               "OnButtonPlay", 1);
    MenuButton(e, canvas, "PbHelp", "Sprite/Mahjong/MainMenu/pb_help", "Help", 1360, menu,
               "OnButtonHelp", {});

    // The help picture covers the whole screen and is drawn last, so while it is open it takes
    // every tap (the menu closes it on a tap) instead of the buttons beneath it.
    eng::GameObject* help = ui::Rect(e, "HelpImage", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    ui::Image(e, help, "Menu/help_en").preserveAspect = true;
    ui::Button(help, menu, "OnHelpPicture");
}

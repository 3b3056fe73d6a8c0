// The menu scene: the mode buttons, the help button and the help picture, the round buttons of
// the settings and statistics panels, and the panels.
#include "menu/MenuScript.h"
#include "menu/SettingsScript.h"
#include "scenes/GameContent.h"
#include "scenes/MenuPanels.h"

namespace {

constexpr eng::Color kButtonText{0.24f, 0.16f, 0.08f, 1};
constexpr float kMiddle = eng::kUiReferenceHeight / 2;
constexpr float kSideMiddle = eng::kUiReferenceWidth / 2;  // of the turned reference screen

// A button in the middle column, `top` reference pixels from the top of a reference screen
// centred in the actual one: a taller or wider screen leaves room around the column evenly.
// Held sideways, the buttons stand in the right half of the turned reference screen, `sideTop`
// from its top, beside the title and the style picture, `sideWidth` wide.
eng::GameObject* MenuButton(eng::Engine& e, eng::GameObject* canvas, const std::string& name,
                            const std::string& sprite, const std::string& caption, float top,
                            float sideTop, eng::GameObject* target, const std::string& op,
                            eng::MsgArg arg, float sideWidth = 600) {
    eng::GameObject* b = ui::Rect(e, name, canvas, {0.5f, 0.5f}, {0.5f, 0.5f},
                                  {-300, top - kMiddle}, {300, top + 180 - kMiddle});
    ui::Sideways(b, {0.5f, 0.5f}, {0.5f, 0.5f},
                 {kMenuSideColumn - sideWidth / 2, sideTop - kSideMiddle},
                 {kMenuSideColumn + sideWidth / 2, sideTop + 180 - kSideMiddle});
    ui::Image(e, b, sprite);
    ui::Button(b, target, op, std::move(arg));
    ui::Text(ui::Rect(e, "Text", b, {0, 0}, {1, 1}, {0, 0}, {0, 0}), caption, 72, kButtonText);
    return b;
}

// A round button beside the Help button, `x` reference pixels from the middle of the column to
// its centre (`sideX` held sideways, where Help is narrower), at the Help button's height (`top`
// and `sideTop` as its).
eng::GameObject* SideButton(eng::Engine& e, eng::GameObject* canvas, const std::string& name,
                            const std::string& sprite, float x, float sideX, float top,
                            float sideTop, eng::GameObject* target, const std::string& op) {
    eng::GameObject* b = ui::Rect(e, name, canvas, {0.5f, 0.5f}, {0.5f, 0.5f},
                                  {x - 90, top - kMiddle}, {x + 90, top + 180 - kMiddle});
    ui::Sideways(b, {0.5f, 0.5f}, {0.5f, 0.5f},
                 {kMenuSideColumn + sideX - 90, sideTop - kSideMiddle},
                 {kMenuSideColumn + sideX + 90, sideTop + 180 - kSideMiddle});
    ui::Image(e, b, sprite);
    ui::Button(b, target, op);
    return b;
}

}  // namespace

void BuildMenuSceneContent(eng::Engine& e) {
    eng::GameObject* menu = e.createObject("MenuScript");
    menu->addComponent<MenuScript>();

    // The backdrop, the title and the style picture stand in the scene (see the menu's
    // decorations), so that their animations are seen; the canvas holds the buttons.
    eng::GameObject* group = e.createObject("MenuGroup");
    eng::GameObject* canvas = ui::Canvas(e, group);
    // The buttons are reached with the keys and the pad too; Escape is the menu's own (it quits).
    canvas->addComponent<eng::UiFocusGroup>();
    MenuButton(e, canvas, "PbEasy", "Sprite/Mahjong/MainMenu/pb_easy", "Easy", 900, 220, menu,
               "OnButtonPlay", 0);
    MenuButton(e, canvas, "PbHard", "Sprite/Mahjong/MainMenu/pb_hard", "Hard", 1130, 450, menu,
               "OnButtonPlay", 1);
    SideButton(e, canvas, "PbStats", "Sprite/Mahjong/MainMenu/pb_stats", -430, -250, 1360, 680,
               menu, "OnButtonStats");
    MenuButton(e, canvas, "PbHelp", "Sprite/Mahjong/MainMenu/pb_help", "Help", 1360, 680, menu,
               "OnButtonHelp", {}, 280);
    SideButton(e, canvas, "PbSettings", "Sprite/Mahjong/MainMenu/pb_settings", 430, 250, 1360, 680,
               menu, "OnButtonSettings");

    // The help picture is drawn last, as large as its shape allows within the safe area above
    // the ad banner's strip, so that neither a notch nor the banner hides any of it. It takes no
    // tap of its own: the menu closes it on any tap, and a play button beneath it still starts a
    // game.
    eng::GameObject* help = ui::Rect(e, "HelpImage", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    help->getComponent<eng::UiRect>()->aboveBanner = true;
    ui::Image(e, help, "Menu/help_en").preserveAspect = true;
    // While it is open the keys reach no button: Enter or the pad's A or B close it.
    help->addComponent<eng::UiFocusGroup>();

    BuildSettingsPanel(e);
    BuildStatsPanel(e);
}

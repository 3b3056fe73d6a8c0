// The play screen's top panel: level, tiles, pairs, best time and clock, with Home, Pause, Hint,
// Reshuffle and the two sound buttons.
#include "scenes/GameContent.h"

namespace {

constexpr eng::Color kCaption{0.58f, 0.42f, 0.26f, 1};  // on the cream panel
constexpr eng::Color kValue{0.30f, 0.18f, 0.08f, 1};
constexpr float kTop = 20;  // first row, reference pixels from the top

// The panel is one reference width (1080) wide, centred: it spans a phone's width and stays one
// block on wider screens. `left` is measured from the panel's left edge.
eng::GameObject* PanelRect(eng::Engine& e, const std::string& name, eng::GameObject* canvas,
                           eng::Vec2 offsetMin, eng::Vec2 offsetMax) {
    constexpr float kHalf = eng::kUiReferenceWidth / 2;
    return ui::Rect(e, name, canvas, {0.5f, 0}, {0.5f, 0}, {offsetMin.x - kHalf, offsetMin.y},
                    {offsetMax.x - kHalf, offsetMax.y});
}

eng::GameObject* IconButton(eng::Engine& e, eng::GameObject* canvas, const std::string& name,
                            const std::string& sprite, float left, eng::GameObject* target,
                            const std::string& op, eng::MsgArg arg = {}) {
    eng::GameObject* b = PanelRect(e, name, canvas, {left, kTop}, {left + 128, kTop + 128});
    ui::Image(e, b, sprite);
    ui::Button(b, target, op, std::move(arg));
    return b;
}

// A caption above its value label, in one of four columns of the second row.
void Column(eng::Engine& e, eng::GameObject* canvas, int col, const std::string& caption,
            const std::string& label) {
    float left = 20 + col * 260.0f;
    ui::Text(PanelRect(e, "Caption" + caption, canvas, {left, 170}, {left + 260, 220}), caption, 40,
             kCaption);
    ui::Text(PanelRect(e, label, canvas, {left, 222}, {left + 260, 300}), "", 64, kValue);
}

}  // namespace

void BuildTopPanel(eng::Engine& e, eng::GameObject* play) {
    eng::GameObject* panel = e.createObject("MenuPanel");
    eng::GameObject* canvas = ui::Canvas(e, panel);
    ui::Image(e, PanelRect(e, "TopImage", canvas, {0, 0}, {eng::kUiReferenceWidth, 320}),
              "Sprite/Mahjong/MainMenu/play_top");

    IconButton(e, canvas, "PbHome", "Sprite/Mahjong/MainMenu/pbp_home", 24, play, "OnButtonHome");
    ui::Text(PanelRect(e, "TextLevel", canvas, {170, kTop}, {390, kTop + 128}), "", 64, kValue,
             eng::UiText::Align::Left);
    IconButton(e, canvas, "PbPause", "Sprite/Mahjong/MainMenu/pbp_pause", 400, play,
               "OnButtonPause");
    eng::GameObject* hint =
        IconButton(e, canvas, "PbHint", "Sprite/Mahjong/MainMenu/pbp_hint", 560, play, "OnHint");
    ui::Text(ui::Rect(e, "Text", hint, {0.55f, 0.55f}, {1, 1}, {0, 0}, {0, 0}), "", 40, kValue);
    eng::GameObject* reshuffle =
        IconButton(e, canvas, "PbReshuffle", "Sprite/Mahjong/MainMenu/pbp_reshuffle", 720, play,
                   "OnReshuffle");
    ui::Text(ui::Rect(e, "Text", reshuffle, {0.45f, 0.55f}, {1, 1}, {0, 0}, {0, 0}), "", 40,
             kValue);
    // Both sound buttons sit in one place; only the one matching the setting is shown. The
    // shown one switches to the other setting.
    IconButton(e, canvas, "PbSoundOn", "Sprite/Mahjong/MainMenu/pbp_sound_on", 928, play,
               "OnButtonSound", false);
    IconButton(e, canvas, "PbSoundOff", "Sprite/Mahjong/MainMenu/pbp_sound_off", 928, play,
               "OnButtonSound", true);

    Column(e, canvas, 0, "Tiles", "TextTiles");
    Column(e, canvas, 1, "Pairs", "TextPair");
    Column(e, canvas, 2, "Best", "TextBest");
    Column(e, canvas, 3, "Time", "TextTime");
}

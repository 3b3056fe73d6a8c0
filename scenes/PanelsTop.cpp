// The play screen's top panel: level, tiles, pairs, best time and clock, with Home, Pause, Hint,
// Reshuffle and the two sound buttons.
//
// Upright, the panel is one reference width (1080) wide across the top, centred: it spans a
// phone's width and stays one block on wider screens; its buttons stand in a row with the level
// between them, the four counters in columns below. Held sideways it is a column down the left
// edge (kSideWidth wide), so that the board beside it has the whole height: the buttons two by
// two, Pause with the level beside it under them, and each counter's caption beside its value.
#include "scenes/GameContent.h"

namespace {

constexpr eng::Color kCaption{0.58f, 0.42f, 0.26f, 1};  // on the cream panel
constexpr eng::Color kValue{0.30f, 0.18f, 0.08f, 1};
constexpr float kTop = 20;      // first row, reference pixels from the top
constexpr float kButton = 140;  // a button's side: 44 CSS px and more on a phone 360 px wide
constexpr float kSideWidth = 440;
constexpr float kSideRow = 95;    // a counter's row in the column
constexpr float kSideRows = 520;  // the first counter's row, from the top

// A box of the panel: `upright` measured from the panel's left edge, `side` from the safe area's
// top-left corner.
struct Box {
    eng::Vec2 min, max;
};

eng::GameObject* PanelRect(eng::Engine& e, const std::string& name, eng::GameObject* canvas,
                           Box upright, Box side) {
    constexpr float kHalf = eng::kUiReferenceWidth / 2;
    eng::GameObject* o =
        ui::Rect(e, name, canvas, {0.5f, 0}, {0.5f, 0}, {upright.min.x - kHalf, upright.min.y},
                 {upright.max.x - kHalf, upright.max.y});
    ui::Sideways(o, {0, 0}, {0, 0}, side.min, side.max);
    return o;
}

// A square button whose top-left corner is at `upright` in the row and at `side` in the column.
eng::GameObject* IconButton(eng::Engine& e, eng::GameObject* canvas, const std::string& name,
                            const std::string& sprite, float left, eng::Vec2 side,
                            eng::GameObject* target, const std::string& op, eng::MsgArg arg = {}) {
    eng::GameObject* b =
        PanelRect(e, name, canvas, {{left, kTop}, {left + kButton, kTop + kButton}},
                  {side, {side.x + kButton, side.y + kButton}});
    ui::Image(e, b, sprite);
    ui::Button(b, target, op, std::move(arg));
    return b;
}

// A caption and its value label: upright in one of four columns of the second row, the caption
// above; sideways in a row of its own, the caption to the left.
void Counter(eng::Engine& e, eng::GameObject* canvas, int col, const std::string& caption,
             const std::string& label) {
    const float left = 20 + col * 260.0f;
    const float row = kSideRows + col * kSideRow;
    ui::Text(PanelRect(e, "Caption" + caption, canvas, {{left, 170}, {left + 260, 220}},
                       {{20, row}, {200, row + kSideRow}}),
             caption, 40, kCaption);
    ui::Text(PanelRect(e, label, canvas, {{left, 222}, {left + 260, 300}},
                       {{200, row}, {kSideWidth - 20, row + kSideRow}}),
             "", 64, kValue);
}

}  // namespace

void BuildTopPanel(eng::Engine& e, eng::GameObject* play) {
    eng::GameObject* panel = e.createObject("MenuPanel");
    eng::GameObject* canvas = ui::Canvas(e, panel);
    // The panel's frame keeps its width along every edge whichever shape the panel takes.
    ui::Image(e,
              PanelRect(e, "TopImage", canvas, {{0, 0}, {eng::kUiReferenceWidth, 320}},
                        {{0, 0}, {kSideWidth, kSideRows + 4 * kSideRow + 20}}),
              "Sprite/Mahjong/MainMenu/play_top")
        .border = 40;

    constexpr float kSideLeft = 60, kSideRight = kSideWidth - 60 - kButton;
    constexpr float kSideSecond = kTop + kButton + 30, kSideThird = kSideSecond + kButton + 30;
    IconButton(e, canvas, "PbHome", "Sprite/Mahjong/MainMenu/pbp_home", 20, {kSideLeft, kTop}, play,
               "OnButtonHome");
    ui::Text(PanelRect(
                 e, "TextLevel", canvas, {{176, kTop}, {380, kTop + kButton}},
                 {{kSideLeft + kButton + 20, kSideThird}, {kSideWidth - 20, kSideThird + kButton}}),
             "", 64, kValue, eng::UiText::Align::Left);
    IconButton(e, canvas, "PbPause", "Sprite/Mahjong/MainMenu/pbp_pause", 388,
               {kSideLeft, kSideThird}, play, "OnButtonPause");
    eng::GameObject* hint = IconButton(e, canvas, "PbHint", "Sprite/Mahjong/MainMenu/pbp_hint", 548,
                                       {kSideLeft, kSideSecond}, play, "OnHint");
    ui::Text(ui::Rect(e, "Text", hint, {0.55f, 0.55f}, {1, 1}, {0, 0}, {0, 0}), "", 40, kValue);
    eng::GameObject* reshuffle =
        IconButton(e, canvas, "PbReshuffle", "Sprite/Mahjong/MainMenu/pbp_reshuffle", 712,
                   {kSideRight, kSideSecond}, play, "OnReshuffle");
    ui::Text(ui::Rect(e, "Text", reshuffle, {0.45f, 0.55f}, {1, 1}, {0, 0}, {0, 0}), "", 40,
             kValue);
    // Both sound buttons sit in one place; only the one matching the setting is shown. The
    // shown one switches to the other setting.
    IconButton(e, canvas, "PbSoundOn", "Sprite/Mahjong/MainMenu/pbp_sound_on", 920,
               {kSideRight, kTop}, play, "OnButtonSound", false);
    IconButton(e, canvas, "PbSoundOff", "Sprite/Mahjong/MainMenu/pbp_sound_off", 920,
               {kSideRight, kTop}, play, "OnButtonSound", true);

    Counter(e, canvas, 0, "Tiles", "TextTiles");
    Counter(e, canvas, 1, "Pairs", "TextPair");
    Counter(e, canvas, 2, "Best", "TextBest");
    Counter(e, canvas, 3, "Time", "TextTime");
}

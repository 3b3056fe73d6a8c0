// The statistics panel over the menu.
#include "menu/StatsScript.h"
#include "play/Statistics.h"
#include "scenes/GameContent.h"
#include "scenes/MenuPanels.h"

namespace {

constexpr eng::Color kCaption{0.58f, 0.42f, 0.26f, 1};
constexpr float kWidth = 860;  // the room inside the frame, from its left edge
// Held sideways the frame is wide and low: the tabs and the figures in a left column, the latest
// games in a right one (reference pixels from the group's top-left corner).
constexpr float kSideColumn = 680, kSideRight = 740, kSideWidth = 1440;

// A rectangle of a group, in reference pixels from the group's top-left corner, and where it
// stands held sideways.
eng::GameObject* At(eng::Engine& e, const std::string& name, eng::GameObject* group, eng::Rect at,
                    eng::Rect sideways) {
    eng::GameObject* o =
        ui::Rect(e, name, group, {0, 0}, {0, 0}, {at.x, at.y}, {at.x + at.w, at.y + at.h});
    ui::Sideways(o, {0, 0}, {0, 0}, {sideways.x, sideways.y},
                 {sideways.x + sideways.w, sideways.y + sideways.h});
    return o;
}

// The panel's group of rows: the frame's room, upright and sideways.
eng::GameObject* Group(eng::Engine& e, const std::string& name, eng::GameObject* canvas) {
    eng::GameObject* g = menupanel::Place(e, name, canvas, -430, -640, 430, 760);
    ui::Sideways(g, {0.5f, 0.5f}, {0.5f, 0.5f}, {-kSideWidth / 2, -290}, {kSideWidth / 2, 390});
    return g;
}

// A figure's row: its name on the left, its value (the child "Value") on the right.
void Figure(eng::Engine& e, eng::GameObject* group, const std::string& name,
            const std::string& caption, float top, float sideTop) {
    eng::GameObject* row = At(e, name, group, {0, top, kWidth, 80}, {0, sideTop, kSideColumn, 70});
    ui::Text(ui::Rect(e, "Label", row, {0, 0}, {1, 1}, {0, 0}, {0, 0}), caption, 60,
             menupanel::kDark, eng::UiText::Align::Left);
    ui::Text(ui::Rect(e, "Value", row, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "", 60, menupanel::kDark,
             eng::UiText::Align::Right);
}

}  // namespace

void BuildStatsPanel(eng::Engine& e) {
    eng::GameObject* script = e.createObject("StatsScript");
    script->addComponent<StatsScript>();
    eng::GameObject* canvas = menupanel::Frame(e, "StatsPanel", "Statistics");

    // The figures of the mode shown, with the tabs that choose it and the panel's buttons.
    eng::GameObject* figures = Group(e, "Figures", canvas);
    menupanel::Keys(figures, script, "OnButtonBack");
    const char* tabs[] = {"PbEasyTab", "PbHardTab"};
    const char* tabSprites[] = {"Sprite/Mahjong/MainMenu/pb_easy",
                                "Sprite/Mahjong/MainMenu/pb_hard"};
    for (int m = 0; m < 2; ++m) {
        const float left = m ? 440 : 0;
        const float sideLeft = m ? 350 : 0;
        eng::GameObject* tab =
            At(e, tabs[m], figures, {left, 20, 420, 160}, {sideLeft, 0, 330, 130});
        ui::Image(e, tab, tabSprites[m]);
        ui::Button(tab, script, "OnButtonMode", m);
        ui::Text(ui::Rect(e, "Text", tab, {0, 0}, {1, 1}, {0, 0}, {0, 0}), m ? "Hard" : "Easy", 64,
                 menupanel::kDark);
    }
    Figure(e, figures, "Started", "Games started", 200, 150);
    Figure(e, figures, "Finished", "Games finished", 280, 220);
    Figure(e, figures, "Best", "Best time", 360, 290);
    Figure(e, figures, "Median", "Median, last 20", 440, 360);
    ui::Text(At(e, "Latest", figures, {0, 550, kWidth, 70},
                {kSideRight, 0, kSideWidth - kSideRight, 60}),
             "Latest games", 56, kCaption, eng::UiText::Align::Left);
    for (int i = 0; i < stats::kListed; ++i) {
        const float top = 630 + 56.0f * static_cast<float>(i);
        const float sideTop = 70 + 56.0f * static_cast<float>(i);
        eng::GameObject* row = At(e, "Game" + std::to_string(i), figures, {0, top, kWidth, 56},
                                  {kSideRight, sideTop, kSideWidth - kSideRight, 56});
        ui::Text(ui::Rect(e, "Date", row, {0, 0}, {1, 1}, {40, 0}, {0, 0}), "",
                 menupanel::kSmallestText, menupanel::kDark, eng::UiText::Align::Left);
        ui::Text(ui::Rect(e, "Time", row, {0, 0}, {1, 1}, {0, 0}, {-40, 0}), "",
                 menupanel::kSmallestText, menupanel::kDark, eng::UiText::Align::Right);
    }
    menupanel::Button(e, figures, "PbReset", "Sprite/Mahjong/MainMenu/pb_reset", "Reset", script,
                      "OnButtonReset", {-430, 520, 420, 160}, {-720, 200, 330, 130});
    menupanel::Button(e, figures, "PbBack", "Sprite/Mahjong/MainMenu/pb_back", "Back", script,
                      "OnButtonBack", {10, 520, 420, 160}, {-370, 200, 330, 130});

    // The question before a reset.
    eng::GameObject* question = Group(e, "Question", canvas);
    menupanel::Keys(question, script, "OnButtonKeep");
    ui::Text(At(e, "Ask", question, {0, 480, kWidth, 100}, {0, 160, kSideWidth, 100}),
             "Clear all statistics?", 64, menupanel::kDark);
    ui::Text(At(e, "Detail", question, {0, 600, kWidth, 80}, {0, 280, kSideWidth, 80}),
             "Both modes. The records stay.", 56, kCaption);
    menupanel::Button(e, question, "PbClear", "Sprite/Mahjong/MainMenu/pb_reset", "Clear", script,
                      "OnButtonClear", {-430, 520, 420, 160}, {-340, 200, 330, 130});
    menupanel::Button(e, question, "PbKeep", "Sprite/Mahjong/MainMenu/pb_back", "Keep", script,
                      "OnButtonKeep", {10, 520, 420, 160}, {10, 200, 330, 130});
}

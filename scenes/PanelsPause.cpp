// The pause cover: over the whole screen, top panel and board alike, so a pause is no free look
// at the board; it says the game is paused, shows the stopped clock and resumes on its button.
#include "scenes/GameContent.h"

void BuildPauseCover(eng::Engine& e, eng::GameObject* play) {
    eng::GameObject* cover = e.createObject("PauseCover");
    eng::GameObject* canvas = ui::Canvas(e, cover);
    // It takes every press while it is shown; its button is reached with the keys and the pad
    // too, and back resumes.
    auto& keys = canvas->addComponent<eng::UiFocusGroup>();
    keys.modal = true;
    keys.backTarget = play;
    keys.backOperation = "OnButtonResume";
    eng::GameObject* backdrop = ui::Rect(e, "Backdrop", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    backdrop->getComponent<eng::UiRect>()->fillScreen = true;
    ui::Image(e, backdrop, "", {0.11f, 0.19f, 0.15f, 1});
    DialogCard(e, canvas, {"PausedTitle", "Paused"}, {"PausedCaption", "The clock is stopped"},
               "PausedTime");
    eng::GameObject* resume =
        ui::Rect(e, "PbResume", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-280, 40}, {280, 230});
    ui::Image(e, resume, "Sprite/Mahjong/MainMenu/done_again");
    ui::Button(resume, play, "OnButtonResume");
    ui::Text(ui::Rect(e, "Text", resume, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Resume", 76, kDialogInk);
}

// The final panel: the game time, Again and Home.
#include "effects/ViewAnchor.h"
#include "scenes/GameContent.h"

void DialogCard(eng::Engine& e, eng::GameObject* canvas, const DialogText& title,
                const DialogText& caption, const std::string& valueName) {
    ui::Image(
        e, ui::Rect(e, "FrameImage", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-420, -450}, {420, 450}),
        "Sprite/Mahjong/MainMenu/done_clear");
    constexpr eng::Color kTitle{1, 0.93f, 0.6f, 1};
    ui::Text(ui::Rect(e, title.name, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-400, -400}, {400, -260}),
             title.text, 110, kTitle);
    ui::Text(
        ui::Rect(e, caption.name, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-400, -230}, {400, -150}),
        caption.text, 56, kDialogInk);
    ui::Text(ui::Rect(e, valueName, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-400, -140}, {400, 10}),
             "", 120, kDialogInk);
}

void BuildFinalPanel(eng::Engine& e, eng::GameObject* play) {
    eng::GameObject* panel = e.createObject("FinalPanel");
    eng::GameObject* pass = e.createObject("FinalPass", panel);
    // The panel stands in the middle of the safe area above the ad banner's strip: the banner
    // comes back while the panel is open, and covers none of it.
    eng::GameObject* canvas = ui::Canvas(e, pass);
    canvas->getComponent<eng::UiRect>()->aboveBanner = true;
    // Again and Home are reached with the keys and the pad too; back goes home.
    auto& keys = pass->addComponent<eng::UiFocusGroup>();
    keys.backTarget = play;
    keys.backOperation = "OnButtonHome";
    // A shade over the board, so the panel reads as a dialog.
    // It stands in the scene just in front of the camera, not on the canvas, so that a banner
    // can float above it (the canvas is drawn over everything in the scene).
    eng::GameObject* shade = e.createObject("Shade", pass);
    auto& cover = shade->addComponent<ViewAnchor>();
    cover.cover = true;
    cover.distance = kShadeDistance;
    auto& dim = shade->addComponent<eng::MeshRenderer>();
    dim.shape = eng::MeshRenderer::Shape::Quad;
    dim.color = {0, 0, 0, 0.45f};
    dim.sortingOrder = kShadeOrder;
    DialogCard(e, canvas, {"FinalTitle", "Clear!"}, {"FinalCaption", "Time"}, "FinalText");
    // The buttons stay clear of the stars at the frame's foot (from 280 below its centre down).
    eng::GameObject* again =
        ui::Rect(e, "PbAgain", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-360, 60}, {-40, 200});
    ui::Image(e, again, "Sprite/Mahjong/MainMenu/done_again");
    ui::Button(again, play, "OnButtonAgain");
    ui::Text(ui::Rect(e, "Text", again, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Again", 60, kDialogInk);
    eng::GameObject* home =
        ui::Rect(e, "PbHome", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 60}, {360, 200});
    ui::Image(e, home, "Sprite/Mahjong/MainMenu/done_home");
    ui::Button(home, play, "OnButtonHome");
    ui::Text(ui::Rect(e, "Text", home, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Home", 60, kDialogInk);
}

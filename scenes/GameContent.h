// The parts of the game's scenes that the menu and play-screen code expects, built separately so
// that a test can build one part without the others.
#pragma once

#include <string>

#include "platform/Engine.h"

// The start-up scene: the one object carrying StartScript.
void BuildStartSceneContent(eng::Engine& engine);
// The menu: MenuScript, "MenuGroup/Canvas" with the buttons and the help picture.
void BuildMenuSceneContent(eng::Engine& engine);
// The play screen without the board: PlayScript with its sound source, clips and camera, the
// background, the top panel and the final panel.
void BuildPlaySceneContent(eng::Engine& engine);
void BuildTopPanel(eng::Engine& engine, eng::GameObject* playScript);
void BuildFinalPanel(eng::Engine& engine, eng::GameObject* playScript);
void BuildPauseCover(eng::Engine& engine, eng::GameObject* playScript);

// The card of the final panel and the pause cover, centred on `canvas`: the frame picture, a
// title on its ribbon, a caption and a large value label (empty, filled by the play screen).
struct DialogText {
    std::string name, text;
};
void DialogCard(eng::Engine& engine, eng::GameObject* canvas, const DialogText& title,
                const DialogText& caption, const std::string& valueName);
inline constexpr eng::Color kDialogInk{0.22f, 0.15f, 0.08f, 1};

// The final panel's shade stands this far in front of the camera, drawn in this order after the
// board and its decorations; the new-record banner floats nearer and is drawn after it.
inline constexpr float kShadeDistance = 3.0f;
inline constexpr int kShadeOrder = 100;
inline constexpr float kBannerDistance = 2.0f;

// Held sideways, the menu's buttons stand this many reference pixels right of the middle, and
// its title and style picture as far left of it.
inline constexpr float kMenuSideColumn = 400.0f;

// Pitch of the play camera as the scene builds it, degrees below the horizon, looking along +z at
// the board: the view of the set-up's camera positions. Where that view leaves part of a board
// off the free part of the screen, the play screen fits a view of its own, looking down more
// steeply where the screen's height allows.
inline constexpr float kPlayCameraPitch = 43.5f;

namespace ui {

// A rectangle under `parent` anchored at fractions of it, with offsets in reference pixels.
eng::GameObject* Rect(eng::Engine& e, const std::string& name, eng::GameObject* parent,
                      eng::Vec2 anchorMin, eng::Vec2 anchorMax, eng::Vec2 offsetMin,
                      eng::Vec2 offsetMax);
// Where `obj`'s rectangle lies on a screen held sideways, anchored and offset likewise.
void Sideways(eng::GameObject* obj, eng::Vec2 anchorMin, eng::Vec2 anchorMax, eng::Vec2 offsetMin,
              eng::Vec2 offsetMax);
// A full-parent canvas.
eng::GameObject* Canvas(eng::Engine& e, eng::GameObject* parent);
eng::UiImage& Image(eng::Engine& e, eng::GameObject* obj, const std::string& sprite,
                    eng::Color color = {1, 1, 1, 1});
eng::UiText& Text(eng::GameObject* obj, const std::string& text, float fontSize,
                  eng::Color color = {1, 1, 1, 1},
                  eng::UiText::Align align = eng::UiText::Align::Center);
eng::UiButton& Button(eng::GameObject* obj, eng::GameObject* target, const std::string& operation,
                      eng::MsgArg argument = {});

}  // namespace ui

// The panels that open over the menu, each with its controller on an object of its own
// ("SettingsScript" and the panel "SettingsPanel/Canvas/...").
#pragma once

#include <string>

#include "platform/Engine.h"

void BuildSettingsPanel(eng::Engine& engine);
void BuildStatsPanel(eng::Engine& engine);

namespace menupanel {

inline constexpr eng::Color kDark{0.24f, 0.16f, 0.08f, 1};
inline constexpr eng::Color kTitle{1, 0.93f, 0.6f, 1};
// Every text of the panels is at least this large (reference pixels): 11 CSS pixels on a phone
// 360 px wide, and more held sideways.
inline constexpr float kSmallestText = 56;

// The panel's root (hidden by its controller at the start), its full-screen shade and frame
// with the title, and the canvas the rows go on.
eng::GameObject* Frame(eng::Engine& e, const std::string& name, const std::string& title);
// A rectangle of the canvas, in reference pixels from the middle of the reference screen.
eng::GameObject* Place(eng::Engine& e, const std::string& name, eng::GameObject* parent, float left,
                       float top, float right, float bottom);
// The keys and the pad reach the buttons of `group` (see UiFocusGroup), and back (Escape, the
// pad's B) sends `back` to `target`; nothing outside it takes a press.
void Keys(eng::GameObject* group, eng::GameObject* target, const std::string& back);
// A button with its picture and caption (its label is the child "Text"), `where` in reference
// pixels from the middle of its parent and, held sideways, `sideways`.
eng::GameObject* Button(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                        const std::string& sprite, const std::string& caption,
                        eng::GameObject* target, const std::string& op, eng::Rect where,
                        eng::Rect sideways);

}  // namespace menupanel

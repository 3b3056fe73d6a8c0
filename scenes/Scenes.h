// Builders of the game's scenes and templates. The engine knows scenes only by name; these
// functions register them and fill them with the objects the behaviours look up.
#pragma once

namespace eng {
class Engine;
}

// Object templates, sprites and clips of the board ("BaseBox/...", "General/...",
// "MyParticles/...", "Sprite/Fruit/...").
void RegisterBoardTemplates(eng::Engine& engine);
// The board's part of the play scene: "Scripts" (MakeCube, DrawLineProc), "MastGroup",
// "FrameGroups", "MoundGroup", "DrawLines/DrawLine0..2".
void BuildBoardSceneContent(eng::Engine& engine);

// Templates, sprites and clips of the menu, panels and play screen.
void RegisterGameTemplates(eng::Engine& engine);
// Registers the scenes "Start", "Menu", "MainGame" (and "Bonus").
void RegisterGameScenes(eng::Engine& engine);

// Decorative objects with their small behaviours, placed into the menu and play scenes.
void RegisterEffectsTemplates(eng::Engine& engine);
void BuildMenuDecorations(eng::Engine& engine);
void BuildPlayDecorations(eng::Engine& engine);
// The bonus card game's scene "Bonus" and its templates under "Bonus/".
void RegisterBonusScene(eng::Engine& engine);

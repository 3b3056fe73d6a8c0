// The three scenes of the game: start-up, menu and play screen. The start-up scene uses no object
// template; the others register them first when booting left that for later.
#include "scenes/Boot.h"
#include "scenes/GameContent.h"
#include "scenes/Scenes.h"

void RegisterGameScenes(eng::Engine& engine) {
    engine.registerScene("Start", [](eng::Engine& e) { BuildStartSceneContent(e); });
    engine.registerScene("Menu", [](eng::Engine& e) {
        RegisterTemplates(e);
        BuildMenuSceneContent(e);
        BuildMenuDecorations(e);
    });
    engine.registerScene("MainGame", [](eng::Engine& e) {
        RegisterTemplates(e);
        BuildBoardSceneContent(e);
        BuildPlaySceneContent(e);
        BuildPlayDecorations(e);
    });
}

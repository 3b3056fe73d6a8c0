// The three scenes of the game: start-up, menu and play screen.
#include "scenes/GameContent.h"
#include "scenes/Scenes.h"

void RegisterGameScenes(eng::Engine& engine) {
    engine.registerScene("Start", [](eng::Engine& e) { BuildStartSceneContent(e); });
    engine.registerScene("Menu", [](eng::Engine& e) {
        BuildMenuSceneContent(e);
        BuildMenuDecorations(e);
    });
    engine.registerScene("MainGame", [](eng::Engine& e) {
        BuildBoardSceneContent(e);
        BuildPlaySceneContent(e);
        BuildPlayDecorations(e);
    });
}

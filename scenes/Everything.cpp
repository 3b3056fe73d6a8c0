#include "platform/Engine.h"
#include "scenes/Scenes.h"

void RegisterEverything(eng::Engine& engine) {
    RegisterBoardTemplates(engine);
    RegisterGameTemplates(engine);
    RegisterEffectsTemplates(engine);
    RegisterBonusScene(engine);
    RegisterGameScenes(engine);
}

// The start-up scene: one object carrying StartScript, which survives every scene switch.
#include "menu/StartScript.h"
#include "scenes/GameContent.h"

void BuildStartSceneContent(eng::Engine& engine) {
    engine.createObject("StartScript")->addComponent<StartScript>();
}

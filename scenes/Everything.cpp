/*
 * Registers all templates and scenes in one call, with no services and no first scene, and
 * separately has seven classes reset their statics.
 */
#include "board/MakeCube.h"
#include "bonus/BonusScript.h"
#include "effects/SelfMoveToPos.h"
#include "effects/SpecialEffectsScript.h"
#include "menu/MenuScript.h"
#include "menu/StartScript.h"
#include "platform/Engine.h"
#include "play/PlayScript.h"
#include "scenes/Scenes.h"

// RegisterGameScenes only stores builder functions, so its scenes are built when loaded.
void RegisterEverything(eng::Engine& engine) {
    RegisterBoardTemplates(engine);
    RegisterGameTemplates(engine);
    RegisterEffectsTemplates(engine);
    RegisterBonusScene(engine);
    RegisterGameScenes(engine);
}

void ResetSharedState() {
    MakeCube::ResetStatics();
    PlayScript::ResetStatics();
    MenuScript::ResetStatics();
    StartScript::ResetStatics();
    SelfMoveToPos::ResetStatics();
    SpecialEffectsScript::ResetStatics();
    BonusScript::ResetStatics();
}

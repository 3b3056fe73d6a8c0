#include "platform/Engine.h"
#include "scenes/Scenes.h"

void RegisterEffectsTemplates(eng::Engine&) {}
void BuildMenuDecorations(eng::Engine&) {}
void BuildPlayDecorations(eng::Engine&) {}
void RegisterBonusScene(eng::Engine&) {}

// SpecialEffectsScript: the one effect spawner of a scene, reachable through
// `Shared().SpecialEffectsScript.Instance`.
#pragma once

#include "platform/Engine.h"
#include "state/GameState.h"

class SpecialEffectsScript : public GameScript<SpecialEffectsScript> {
  public:
    // Template of the fire effect (an object carrying a ParticleEffect).
    eng::ObjRef fireEffect;

    ~SpecialEffectsScript() override;

    void Awake() override;
    eng::ParticleEffect* Explosion(eng::Vec3 position);
    eng::ParticleEffect* instantiate(eng::GameObject* prefab, eng::Vec3 position);
    bool OnMessage(std::string_view name, const eng::MsgArg& arg) override;
};

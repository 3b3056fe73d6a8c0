// SpecialEffectsScript: the one effect spawner of a scene, reachable through Instance.
#pragma once

#include "platform/Engine.h"

class SpecialEffectsScript : public eng::Script<SpecialEffectsScript> {
  public:
    // The live spawner; cleared when it goes away with its scene, so it never dangles.
    static inline thread_local SpecialEffectsScript* Instance = nullptr;
    static void ResetStatics() { Instance = nullptr; }

    // Template of the fire effect (an object carrying a ParticleEffect).
    eng::ObjRef fireEffect;

    ~SpecialEffectsScript() override;

    void Awake() override;
    eng::ParticleEffect* Explosion(eng::Vec3 position);
    eng::ParticleEffect* instantiate(eng::GameObject* prefab, eng::Vec3 position);
    bool OnMessage(std::string_view name, const eng::MsgArg& arg) override;
};

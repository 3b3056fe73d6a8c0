/*
 * Spawns clones of the fire effect at a given position, either through a direct call on the shared
 * Instance pointer or through an "Explosion" message carrying a Vec3. Awake publishes the pointer
 * and prepares the template's particles; the destructor withdraws the pointer.
 */
#include "effects/SpecialEffectsScript.h"

SpecialEffectsScript::~SpecialEffectsScript() {
    // A later instance may have taken the pointer over in Awake, so only its current holder clears
    // it.
    if (Shared().SpecialEffectsScript.Instance == this)
        Shared().SpecialEffectsScript.Instance = nullptr;
}

void SpecialEffectsScript::Awake() {
    if (Shared().SpecialEffectsScript.Instance)
        engine().log().error("Multiple instances of SpecialEffectsHelper!");
    Shared().SpecialEffectsScript.Instance = this;
    if (eng::GameObject* fx = fireEffect.get())
        if (auto* p = fx->getComponentInChildren<eng::ParticleEffect>()) {
            p->sortingLayer = "Galaxy";
            p->sortingOrder = -50;
            p->changed();
        }
}

eng::ParticleEffect* SpecialEffectsScript::Explosion(eng::Vec3 position) {
    return instantiate(fireEffect.get(), position);
}

eng::ParticleEffect* SpecialEffectsScript::instantiate(eng::GameObject* prefab,
                                                       eng::Vec3 position) {
    if (!prefab) return nullptr;
    eng::GameObject* clone = engine().instantiate(*prefab, position, eng::Quat::Identity());
    // A clone without a ParticleEffect is destroyed with a delay of 0, and the caller gets
    // nullptr.
    auto* effect = clone->getComponentInChildren<eng::ParticleEffect>();
    // An effect object ends with its particles.
    engine().destroy(clone, effect ? effect->startLifetime : 0.0f);
    return effect;
}

bool SpecialEffectsScript::OnMessage(std::string_view name, const eng::MsgArg& arg) {
    if (name != "Explosion") return false;
    // An argument of another type spawns nothing, yet the message still counts as handled.
    if (auto* p = std::get_if<eng::Vec3>(&arg)) Explosion(*p);
    return true;
}

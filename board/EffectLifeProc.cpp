/*
 * Schedules its object's destruction in Start, after 0.6 without a ParticleEffect.
 */
#include "board/EffectLifeProc.h"

void EffectLifeProc::Start() {
    auto& obj = gameObject();
    float life = 0.6f;
    if (auto* fx = obj.getComponent<eng::ParticleEffect>()) life = fx->startLifetime;
    engine().destroy(&obj, life);
}

// AniCellScript: the animation of one tile, a step machine driven by the board's parameters.
//
// The board writes the parameters and then ObjectStep; the tile then grows in (3000), snaps to
// its place (2000), bobs while selected (8000) or flies away and is destroyed (4000).
#pragma once

#include <cstdint>

#include "platform/Engine.h"

class AniCellScript : public eng::Script<AniCellScript> {
  public:
    float Speed = 0;
    eng::Vec3 NewPosition{};
    eng::Vec3 OrgPosition{};
    float StartDelayTime = 0;
    int32_t ObjectStep = 0;
    float ObjecOneStepTime = 0;
    float ObjecRunStepTime = 0;

    void Start() override;
    void Update() override;

    // Destroys every direct child of `node` named exactly "Cardd" (the tile's shadow).
    static void RemoveShadow(eng::GameObject& node);

    float runTime() const { return RunTime; }
    eng::Vec3 orgScale() const { return OrgScale; }

  private:
    void MoveToward(eng::Vec3 target, float dt);
    void StepSnap();
    void StepGrowIn(float dt);
    void StepFlyAway(float dt);
    void StepBob(float dt);

    float RunTime = 0;
    eng::Vec3 OrgScale{1, 1, 1};
};

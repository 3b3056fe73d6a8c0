// SelfRotate, SelfRotateY: a delayed tilt of the object about its own x axis to RotEndX.
#pragma once

#include "platform/Engine.h"

// One frame of the delayed tilt shared by both behaviours: a 1 to 2 s wait, then at most 1 s of
// tilting towards `rotEndX`. A tilt that reads at or below the end (or wrapped past 350) snaps.
void StepDelayedTilt(eng::GameObject& obj, float& rotTime, float rotEndX, float dt);

class SelfRotate : public eng::Script<SelfRotate> {
  public:
    float RotEndX = 5;

    void Start() override;
    void Update() override;
    float rotTime() const { return RotTime; }

  private:
    float RotTime = 0;
};

class SelfRotateY : public eng::Script<SelfRotateY> {
  public:
    float RotEndX = 20;

    void Start() override;
    void Update() override;
    float rotTime() const { return RotTime; }

  private:
    float RotTime = 0;
};

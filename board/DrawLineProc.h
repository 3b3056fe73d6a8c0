// DrawLineProc: shows the connection line of a removed pair on three line segments: it widens,
// stays, narrows and is parked out of sight. Fed by the named messages "SetLine0".."SetLine3"
// (the four points) and "StartLine" (the show time).
#pragma once

#include <array>

#include "platform/Engine.h"

class DrawLineProc : public eng::Script<DrawLineProc> {
  public:
    eng::ObjRef LineRenderGameObject0, LineRenderGameObject1, LineRenderGameObject2;
    eng::Vec3 v0{}, v1{}, v2{}, v3{};
    eng::Vec3 v00{1000, 1000, 1000};
    float DrawLineTime0 = 0;
    float DrawLineTime1 = 0;
    float LineTime = 0;
    float DefLineWidth = 0.03f;
    float LineWidth = 0;
    float LineWidthInc = 0.003f;
    eng::Color DefColor{0, 0.8f, 0.8f, 1};
    std::array<eng::Vec3, 5> DefPos0{}, DefPos1{}, DefPos2{};

    void Start() override;
    void Update() override;
    bool OnMessage(std::string_view name, const eng::MsgArg& arg) override;

    // The segment's line component, or nullptr when its object is gone.
    eng::LineRenderer* lineRenderer(int i) const;

  private:
    void Draw();
    void Park();
    void Hand(int i, const std::array<eng::Vec3, 5>& pos, float width);
};

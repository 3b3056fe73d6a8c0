/*
 * Runs a two-phase timer that swells and then shrinks a line made of three renderer segments. The
 * SetLine messages store the corner points and StartLine arms the first phase; Update counts it
 * down, arms the second with the same time and parks the line at its end. Draw copies the points
 * afresh for each drawn frame, so a point sent while the line runs moves it.
 */
#include "board/DrawLineProc.h"

#include <algorithm>
#include <variant>

void DrawLineProc::Start() {
    LineRenderGameObject0 = engine().find("DrawLines/DrawLine0");
    LineRenderGameObject1 = engine().find("DrawLines/DrawLine1");
    LineRenderGameObject2 = engine().find("DrawLines/DrawLine2");
    for (int i = 0; i < 3; ++i)
        if (eng::LineRenderer* lr = lineRenderer(i)) {
            lr->startColor = DefColor;
            lr->endColor = DefColor;
            lr->useWorldSpace = true;
            lr->changed();
        }
}

eng::LineRenderer* DrawLineProc::lineRenderer(int i) const {
    const eng::ObjRef* refs[] = {&LineRenderGameObject0, &LineRenderGameObject1,
                                 &LineRenderGameObject2};
    if (i < 0 || i > 2) return nullptr;
    eng::GameObject* obj = refs[i]->get();
    return obj ? obj->getComponent<eng::LineRenderer>() : nullptr;
}

bool DrawLineProc::OnMessage(std::string_view name, const eng::MsgArg& arg) {
    // The number is the length of each phase, so the line lasts about twice that value. An
    // argument of another type counts as 0 and arms nothing.
    if (name == "StartLine") {
        float val = 0;
        if (auto* f = std::get_if<float>(&arg)) val = *f;
        if (auto* i = std::get_if<int>(&arg)) val = static_cast<float>(*i);
        LineTime = val;
        DefLineWidth = 0.03f;
        LineWidth = 0;
        LineWidthInc = 0.003f;
        DrawLineTime0 = val;
        return true;
    }
    eng::Vec3* target = nullptr;
    if (name == "SetLine0") target = &v0;
    if (name == "SetLine1") target = &v1;
    if (name == "SetLine2") target = &v2;
    if (name == "SetLine3") target = &v3;
    if (!target) return false;
    // An argument of another type keeps the old point, yet the message still counts as handled.
    if (auto* p = std::get_if<eng::Vec3>(&arg)) *target = {p->x, p->y + 0.03f, p->z};
    return true;
}

void DrawLineProc::Update() {
    const float dt = engine().deltaTime();
    // Tested first, so a StartLine that arrives during the narrowing widens the line again from 0.
    if (DrawLineTime0 > 0) {
        DrawLineTime0 -= dt;
        // The step is per frame, not scaled by dt: 0.003 reaches 0.03 in about ten frames, then
        // the width holds.
        if (LineWidth < DefLineWidth) LineWidth += LineWidthInc;
        if (DrawLineTime0 <= 0) {
            DrawLineTime1 = LineTime;  // one frame without drawing between the phases
            return;
        }
        Draw();
    } else if (DrawLineTime1 > 0) {
        DrawLineTime1 -= dt;
        LineWidth = std::max(LineWidth - LineWidthInc, 0.0f);
        if (DrawLineTime1 > 0)
            Draw();
        else
            Park();
    }
}

void DrawLineProc::Hand(int i, const std::array<eng::Vec3, 5>& pos, float width) {
    if (eng::LineRenderer* lr = lineRenderer(i)) {
        lr->startWidth = width;
        lr->endWidth = width;
        lr->setPositions({pos[0], pos[1]});  // tells the renderer
    }
}

void DrawLineProc::Draw() {
    DefPos0[0] = v0;
    DefPos0[1] = v1;
    DefPos1[0] = v1;
    DefPos1[1] = v2;
    DefPos2[0] = v2;
    DefPos2[1] = v3;
    Hand(0, DefPos0, LineWidth);
    Hand(1, DefPos1, LineWidth);
    Hand(2, DefPos2, LineWidth);
}

void DrawLineProc::Park() {
    for (auto* a : {&DefPos0, &DefPos1, &DefPos2})
        (*a)[0] = (*a)[1] = v00;
    Hand(0, DefPos0, 0);
    Hand(1, DefPos1, 0);
    Hand(2, DefPos2, 0);
}

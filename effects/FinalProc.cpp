#include "effects/FinalProc.h"

#include "effects/SpecialEffectsScript.h"
#include "state/Settings.h"

void FinalProc::Start() {
    resobj = {};
    StartGameOverAni = false;
}

void FinalProc::Update() {
    if (!StartGameOverAni) return;
    eng::GameObject* text = resobj[0].get();
    if (!text) return;
    // Straight down through the world, at 10 units per second, to rest at height 0. (A step
    // along the text's own y axis would, once CreateFinalTime has turned it on its back, slide
    // it sideways at its height for ever and never bring it to rest.)
    eng::Vec3 p = text->position();
    if (p.y > 0 && !settings::ReducedMotion(engine()))
        text->setPosition({p.x, p.y - 10 * engine().deltaTime(), p.z});
    else
        text->setPosition({p.x, 0, p.z});
}

void FinalProc::CreateGameOver(const std::string&) {
    eng::GameObject* text = engine().instantiate("Text/text_gameover", {0, 7, -4.9f}, quatAng);
    resobj[0] = text;
    if (text) {
        const eng::Color halfWhite{1, 1, 1, 0.5f};
        if (auto* m = text->getComponentInChildren<eng::MeshRenderer>()) {
            m->color = halfWhite;
            m->changed();
        }
        if (auto* s = text->getComponentInChildren<eng::SpriteRenderer>()) {
            s->color = halfWhite;
            s->changed();
        }
    }
    StartGameOverAni = true;
}

void FinalProc::CreateFinalTime(const std::string&) {
    if (Shared().SpecialEffectsScript.Instance)
        Shared().SpecialEffectsScript.Instance->Explosion({0, 0, 0.5f});
    quatAng = eng::Quat::Euler(-90, 180, 0);
}

bool FinalProc::OnMessage(std::string_view name, const eng::MsgArg&) {
    if (name == "CreateGameOver")
        CreateGameOver("");
    else if (name == "CreateFinalTime")
        CreateFinalTime("");
    else
        return false;
    return true;
}

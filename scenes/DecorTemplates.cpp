// Sprites and templates of the decorations, banners and effects.
#include "effects/SpecialEffectsScript.h"
#include "platform/Engine.h"
#include "scenes/DecorParts.h"
#include "scenes/GameContent.h"
#include "scenes/Scenes.h"

namespace {

void AddParticleTemplate(eng::Engine& engine, const std::string& path, eng::ParticleEffect fx) {
    if (engine.resources().templateObject(path)) return;
    auto root = engine.createDetached(path.substr(path.find('/') + 1));
    root->addComponent<eng::ParticleEffect>(fx);
    engine.resources().addTemplate(path, root);
}

// A banner: its "Picture", a textured quad of `size` units facing -z, drawn after the final
// panel's shade. Whoever shows it may turn and size the picture to face the camera.
void AddBannerTemplate(eng::Engine& engine, const std::string& path, eng::Vec2 size) {
    if (engine.resources().templateObject(path)) return;
    auto root = engine.createDetached(path.substr(path.find('/') + 1));
    eng::GameObject* pic = engine.createObject("Picture", root.get());
    pic->setLocalScale({size.x, size.y, 1});
    auto& m = pic->addComponent<eng::MeshRenderer>();
    m.shape = eng::MeshRenderer::Shape::Quad;
    m.texture = engine.resources().sprite(path);
    m.color = {1, 1, 1, 1};
    m.sortingOrder = kShadeOrder + 1;
    engine.resources().addTemplate(path, root);
}

eng::ParticleEffect Fire() {
    eng::ParticleEffect fx;
    fx.startLifetime = 1.2f;
    fx.color = {1.0f, 0.55f, 0.1f, 1};
    fx.particleCount = 48;
    fx.startSpeed = 2.5f;
    fx.startSize = 0.12f;
    fx.gravity = -1.5f;
    fx.seed = 7;
    return fx;
}

eng::ParticleEffect Dust() {
    eng::ParticleEffect fx;
    fx.startLifetime = 2.0f;
    fx.color = {1.0f, 0.9f, 0.45f, 1};
    fx.particleCount = 40;
    fx.startSpeed = 1.2f;
    fx.startSize = 0.06f;
    fx.gravity = 0.4f;
    fx.seed = 11;
    return fx;
}

}  // namespace

void RegisterEffectsTemplates(eng::Engine& engine) {
    AddSpriteOnce(engine, "General/logo_en", 512, 256, 256);
    AddSpriteOnce(engine, "General/logo_zh", 512, 256, 256);
    AddSpriteOnce(engine, "General/MyStyle0", 256, 256, 256);
    AddSpriteOnce(engine, "General/decor_ring", 128, 128, 128);
    AddSpriteOnce(engine, "General/decor_star", 128, 128, 128);
    AddSpriteOnce(engine, "General/decor_leaf", 128, 128, 128);
    AddSpriteOnce(engine, "Text/text_gameover", 512, 128, 128);
    AddSpriteOnce(engine, "Text/text_newrecord", 512, 128, 128);

    AddBannerTemplate(engine, "Text/text_gameover", {4, 1});
    AddBannerTemplate(engine, "Text/text_newrecord", {4, 1});
    AddParticleTemplate(engine, "MyParticles/FireEffect", Fire());
    AddParticleTemplate(engine, "MyParticles/MyQXdustD", Dust());

    // The effect spawner is cloned, not built in place, so its fire template is set before its
    // creation step runs.
    auto spawner = engine.createDetached("SpecialEffects");
    spawner->addComponent<SpecialEffectsScript>().fireEffect =
        engine.resources().templateObject("MyParticles/FireEffect");
    engine.resources().addTemplate("Effects/SpecialEffects", spawner);
}

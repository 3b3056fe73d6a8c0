// Small helpers shared by the decoration and bonus scene builders.
#pragma once

#include <string>

#include "platform/Engine.h"

// Registers a sprite unless another builder already did (the first size wins).
inline const eng::Sprite* AddSpriteOnce(eng::Engine& engine, const std::string& path, int width,
                                        int height, float pixelsPerUnit) {
    if (const eng::Sprite* s = engine.resources().sprite(path)) return s;
    return &engine.resources().addSprite({path, path + ".png", width, height, pixelsPerUnit});
}

// A child object drawing `sprite` as a quad of `size` local units.
inline eng::GameObject* AddSpriteChild(eng::Engine& engine, eng::GameObject* parent,
                                       const std::string& name, const std::string& sprite,
                                       eng::Vec2 size, eng::Vec3 localPos = {}) {
    eng::GameObject* o = engine.createObject(name, parent);
    o->setLocalPosition(localPos);
    auto& r = o->addComponent<eng::SpriteRenderer>();
    r.sprite = engine.resources().sprite(sprite);
    r.size = size;
    return o;
}

// A textured unit quad (facing -z) scaled to `size`, for templates and card faces.
inline eng::GameObject* AddQuadChild(eng::Engine& engine, eng::GameObject* parent,
                                     const std::string& name, const std::string& texture,
                                     eng::Vec3 size, eng::Vec3 localPos, eng::Vec3 localEuler) {
    eng::GameObject* o = engine.createObject(name, parent);
    o->setLocalPosition(localPos);
    o->setLocalEulerAngles(localEuler);
    o->setLocalScale(size);
    auto& m = o->addComponent<eng::MeshRenderer>();
    m.shape = eng::MeshRenderer::Shape::Quad;
    m.texture = engine.resources().sprite(texture);
    return o;
}

// Gives a sprite to whatever draws an object: a sprite renderer, a UI image or a textured mesh.
#pragma once

#include "platform/Engine.h"

inline void GiveSprite(eng::GameObject& obj, const eng::Sprite* sprite) {
    if (auto* r = obj.getComponent<eng::SpriteRenderer>()) {
        r->sprite = sprite;
        r->changed();
    }
    if (auto* i = obj.getComponent<eng::UiImage>()) {
        i->sprite = sprite;
        i->changed();
    }
    if (auto* m = obj.getComponent<eng::MeshRenderer>()) {
        m->texture = sprite;
        m->changed();
    }
}

// Names that start with `prefix` ("B..." children of the style picture).
inline bool NameStartsWith(const eng::GameObject& obj, std::string_view prefix) {
    return std::string_view(obj.name()).substr(0, prefix.size()) == prefix;
}

/*
 * Keeps sprites, clips and template objects in tables by path or name, and lends out plain
 * pointers that are null for an unknown key. The tables own sprites and clips and share templates.
 */
#include "platform/Resources.h"

#include "platform/Object.h"

namespace eng {

const Sprite* Resources::sprite(const std::string& path) const {
    auto it = sprites_.find(path);
    return it == sprites_.end() ? nullptr : it->second.get();
}

const AudioClip* Resources::clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

GameObject* Resources::templateObject(const std::string& path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : it->second.get();
}

const Sprite& Resources::addSprite(Sprite s) {
    // The key is read from s before s is moved from; a new key starts with an empty slot.
    auto& slot = sprites_[s.path];
    if (slot)
        *slot = std::move(s);  // keep the address: renderers and components may hold it
    else
        slot = std::make_unique<Sprite>(std::move(s));
    return *slot;
}

const AudioClip& Resources::addClip(AudioClip c) {
    auto& slot = clips_[c.name];
    if (slot)
        *slot = std::move(c);
    else
        slot = std::make_unique<AudioClip>(std::move(c));
    return *slot;
}

// A root already under this path is released, and lives on only while another shared_ptr holds it.
void Resources::addTemplate(const std::string& path, std::shared_ptr<GameObject> root) {
    templates_[path] = std::move(root);
}

// Pointers handed out by sprite() and clip() dangle after this.
void Resources::clear() {
    templates_.clear();
    sprites_.clear();
    clips_.clear();
}

}  // namespace eng

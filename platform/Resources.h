// Resources found by path: object templates, sprites and sound clips.
//
// Templates are object trees that live outside the scene and never run; cloning one puts a copy
// into the scene. A path that names nothing loads as nothing (nullptr), which callers ignore.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Math.h"

namespace eng {

class GameObject;

// A picture. `file` names the image in the asset folder (the renderer loads it); the headless
// backend never reads it. Width and height are the picture's size in pixels.
struct Sprite {
    std::string path;
    std::string file;
    int width = 100, height = 100;
    float pixelsPerUnit = 100.0f;  // local units of a sprite renderer = pixels / pixelsPerUnit
    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

// A sound clip by name; `file` names the sound in the asset folder.
struct AudioClip {
    std::string name;
    std::string file;
    float seconds = 0;
};

class Resources {
  public:
    const Sprite* sprite(const std::string& path) const;
    const AudioClip* clip(const std::string& name) const;
    GameObject* templateObject(const std::string& path) const;

    const Sprite& addSprite(Sprite s);
    const AudioClip& addClip(AudioClip c);
    void addTemplate(const std::string& path, std::shared_ptr<GameObject> root);

    const std::map<std::string, std::unique_ptr<Sprite>>& sprites() const { return sprites_; }
    const std::map<std::string, std::unique_ptr<AudioClip>>& clips() const { return clips_; }
    size_t templateCount() const { return templates_.size(); }
    void clear();

  private:
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::map<std::string, std::shared_ptr<GameObject>> templates_;
};

}  // namespace eng

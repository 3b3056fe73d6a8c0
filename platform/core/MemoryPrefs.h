// Preferences in memory: the map of values that every store keeps, and the engine's default
// store, which keeps nothing beyond the run.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/Prefs.h"

namespace eng {

using PrefsValue = std::variant<int, float>;
using PrefsMap = std::map<std::string, PrefsValue>;

// A map of values read and written by key. A value of the other type than asked for reads as
// the default, like a missing one.
class PrefsImage : public PrefsValues {
  public:
    PrefsImage() = default;
    explicit PrefsImage(PrefsMap values) : values_(std::move(values)) {}
    int getInt(const std::string& key, int def = 0) const override;
    float getFloat(const std::string& key, float def = 0.0f) const override;
    bool hasKey(const std::string& key) const override;
    void setInt(const std::string& key, int value) override { values_[key] = value; }
    void setFloat(const std::string& key, float value) override { values_[key] = value; }
    void clear() override { values_.clear(); }
    const PrefsMap& values() const { return values_; }

  private:
    PrefsMap values_;
};

class MemoryPrefs : public PrefsStore {
  public:
    using Value = PrefsValue;
    int getInt(const std::string& key, int def = 0) const override {
        return image_.getInt(key, def);
    }
    float getFloat(const std::string& key, float def = 0.0f) const override {
        return image_.getFloat(key, def);
    }
    bool hasKey(const std::string& key) const override { return image_.hasKey(key); }
    void update(const PrefsChange& change) override { change(image_); }
    const PrefsMap& values() const { return image_.values(); }

  private:
    PrefsImage image_;
};

}  // namespace eng

// A preferences store in memory: the engine's default store, and the in-memory image that the
// persistent stores load into and save from.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/Prefs.h"

namespace eng {

class MemoryPrefs : public PrefsStore {
  public:
    using Value = std::variant<int, float>;
    int getInt(const std::string& key, int def = 0) const override;
    float getFloat(const std::string& key, float def = 0.0f) const override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    bool hasKey(const std::string& key) const override { return values_.count(key) != 0; }
    void deleteAll() override { values_.clear(); }
    const std::map<std::string, Value>& values() const { return values_; }

  protected:
    // Persistent stores override this to write the changed image through.
    virtual void changed() {}
    std::map<std::string, Value> values_;
};

}  // namespace eng

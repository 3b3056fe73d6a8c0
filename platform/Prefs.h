// Preferences store: integers and floats by string key. A missing key reads as 0.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace eng {

class PrefsStore {
  public:
    virtual ~PrefsStore() = default;
    virtual int getInt(const std::string& key, int def = 0) const = 0;
    virtual float getFloat(const std::string& key, float def = 0.0f) const = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual void deleteAll() = 0;
};

// A store in memory; also the in-memory image that persistent stores load into and save from.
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

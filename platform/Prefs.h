// Preferences store: integers and floats by string key. A missing key reads as 0.
#pragma once

#include <string>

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

}  // namespace eng

// Preferences store: integers and floats by string key. A missing key reads as its default.
#pragma once

#include <string>

#include "platform/PrefsChange.h"

namespace eng {

// Values by key, as a reader and a change see them. A missing key reads as the default, and so
// does a float that is not a finite number: no reader is ever handed NaN or infinity.
class PrefsValues {
  public:
    virtual ~PrefsValues() = default;
    virtual int getInt(const std::string& key, int def = 0) const = 0;
    virtual float getFloat(const std::string& key, float def = 0.0f) const = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void clear() = 0;
};

class PrefsStore : public PrefsValues {
  public:
    // Applies `change` as one step: all of its writes reach permanent storage, or none does. A
    // persistent store applies it to what is stored at the moment it writes, which may be later
    // (see PrefsChange); the values read right after the call already show it.
    virtual void update(const PrefsChange& change) = 0;

    // Called by the engine at the start of every frame, on the frame thread: a store that writes
    // away from the frame reports back here.
    virtual void tick() {}

    // A single write, or forgetting everything, is a change of its own.
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void clear() override;
    void deleteAll() { clear(); }
};

}  // namespace eng

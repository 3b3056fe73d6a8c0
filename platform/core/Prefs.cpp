#include "platform/core/MemoryPrefs.h"

namespace eng {

int MemoryPrefs::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return def;
}

float MemoryPrefs::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return def;
}

void MemoryPrefs::setInt(const std::string& key, int value) {
    values_[key] = value;
    changed();
}

void MemoryPrefs::setFloat(const std::string& key, float value) {
    values_[key] = value;
    changed();
}

}  // namespace eng

/*
 * Writes leave here as change objects: each setter pairs a key and value with a function that
 * applies them to a PrefsValues, and hands the pair to update(). Reads look a key up in an image's
 * value map.
 */
#include <cmath>

#include "platform/core/MemoryPrefs.h"

namespace eng {

namespace {

template <class T>
struct KeyValue {
    std::string key;
    T value;
};

struct Nothing {};

}  // namespace

void PrefsStore::setInt(const std::string& key, int value) {
    update(PrefsChange(key, KeyValue<int>{key, value}, [](const KeyValue<int>& kv, PrefsValues& v) {
        v.setInt(kv.key, kv.value);
    }));
}

void PrefsStore::setFloat(const std::string& key, float value) {
    update(PrefsChange(
        key, KeyValue<float>{key, value},
        [](const KeyValue<float>& kv, PrefsValues& v) { v.setFloat(kv.key, kv.value); }));
}

void PrefsStore::clear() {
    update(PrefsChange("forgetting every value", Nothing{},
                       [](const Nothing&, PrefsValues& v) { v.clear(); }));
}

int PrefsImage::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // Types are not converted: a key stored as the float 2.0 gives def here, not 2.
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return def;
}

float PrefsImage::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // A stored NaN or infinity is no value: it would compare false with everything, or reach
    // arithmetic that has no answer for it.
    if (auto* f = std::get_if<float>(&it->second); f && std::isfinite(*f)) return *f;
    return def;
}

// Agrees with getFloat on floats: a stored infinity reads as absent here and gives the default
// there. A value of another type counts as present.
bool PrefsImage::hasKey(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    auto* f = std::get_if<float>(&it->second);
    return !f || std::isfinite(*f);
}

}  // namespace eng

// The sequence of record writes that the kill test's writer performs, and the store it leaves
// after any number of them. Write n sets one key (the n-th of the list, round robin) to a value
// derived from n, so the whole store after write n follows from n alone.
#pragma once

#include <array>
#include <map>
#include <string>

#include "platform/core/MemoryPrefs.h"

namespace crashtest {

struct RecordKey {
    const char* name;
    bool isFloat;
};

// The keys of the records and settings, as the game stores them.
inline constexpr std::array<RecordKey, 6> kRecordKeys{{{"RecordAllCount", false},
                                                       {"RecordCount0_0", false},
                                                       {"RecordCount0_1", false},
                                                       {"RecordTime0_0", true},
                                                       {"RecordTime0_1", true},
                                                       {"SelSound", false}}};
inline constexpr int kKeyCount = static_cast<int>(kRecordKeys.size());

// Value that write n gives to its key; write -1 - k stands for key k's value before any write.
inline eng::MemoryPrefs::Value ValueOfWrite(int n, bool isFloat) {
    if (isFloat) return static_cast<float>(n) + 0.5f;
    return n;
}

// The store after writes 0..n (n = -1: the store the writer starts from).
inline std::map<std::string, eng::MemoryPrefs::Value> StoreAfter(int n) {
    std::map<std::string, eng::MemoryPrefs::Value> out;
    for (int k = 0; k < kKeyCount; ++k) {
        // The latest write j <= n with j % kKeyCount == k, if any.
        int j = n < k ? -1 - k : n - ((n - k) % kKeyCount);
        out[kRecordKeys[k].name] = ValueOfWrite(j, kRecordKeys[k].isFloat);
    }
    return out;
}

// Performs write n on a store.
inline void ApplyWrite(eng::PrefsStore& store, int n) {
    const RecordKey& key = kRecordKeys[n % kKeyCount];
    auto v = ValueOfWrite(n, key.isFloat);
    if (key.isFloat)
        store.setFloat(key.name, std::get<float>(v));
    else
        store.setInt(key.name, std::get<int>(v));
}

}  // namespace crashtest

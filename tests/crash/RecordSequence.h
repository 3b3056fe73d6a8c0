// The sequence of record writes that the kill tests perform, and the store it leaves after any
// number of them. Write n is one finished game of mode n % 2, as the game stores it: one change
// that counts the game on the device and in its mode and keeps the better best time; every
// fifth write also flips the sound setting. The store after write n follows from n alone, and a
// write that was torn, lost or applied twice shows as a store that no run of whole writes left.
#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/MemoryPrefs.h"

namespace crashtest {

// The store the writer starts from.
inline eng::PrefsMap StartStore() {
    return {{"RecordAllCount", 100},     {"RecordCount0_0", 40},      {"RecordCount0_1", 60},
            {"RecordTime0_0", 5000.25f}, {"RecordTime0_1", 6000.25f}, {"SelSound", 0}};
}

inline void ChangeOfWrite(const int& n, eng::PrefsValues& p) {
    const std::string mode = std::to_string(n % 2);
    // Two games in three better than all before them, the third slower.
    const float time = n % 3 == 2 ? 9000.5f : 4900.5f - static_cast<float>(n);
    p.setInt("RecordAllCount", p.getInt("RecordAllCount") + 1);
    p.setInt("RecordCount0_" + mode, p.getInt("RecordCount0_" + mode) + 1);
    const std::string best = "RecordTime0_" + mode;
    p.setFloat(best, std::min(p.getFloat(best), time));
    if (n % 5 == 4) p.setInt("SelSound", 1 - p.getInt("SelSound"));
}

// The store after writes 0..n: n = -1 is the start, and before it (n < -1) there is none.
inline std::optional<eng::PrefsMap> StoreAfter(int n) {
    if (n < -1) return std::nullopt;
    eng::PrefsImage store(StartStore());
    for (int k = 0; k <= n; ++k)
        ChangeOfWrite(k, store);
    return store.values();
}

// Performs write n on a store, as one change.
inline void ApplyWrite(eng::PrefsStore& store, int n) {
    store.update(eng::PrefsChange("write " + std::to_string(n), n, &ChangeOfWrite));
}

}  // namespace crashtest

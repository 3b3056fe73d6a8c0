// The text form of a preferences store, the same in a file and in browser storage:
//   twinpath-prefs 1
//   i 3 RecordAllCount          one line a value: type, value, key (percent-encoded)
//   f 61.25 RecordTime0_0
//   end 2 1a2b3c4d              entry count and a checksum of every line above
// so that a truncated or altered store is told from a whole one.
#pragma once

#include <cstddef>
#include <string>

#include "platform/core/MemoryPrefs.h"

namespace eng {

// The largest text a store is read to: its few dozen lines take a few kilobytes, so anything
// larger is no store of this game's and is never read whole.
constexpr size_t kMaxPrefsText = size_t{1} << 20;

std::string EncodePrefs(const PrefsMap& values);
// False for anything that is not a whole store (a text over kMaxPrefsText included); `values` is
// then empty.
bool DecodePrefs(const std::string& text, PrefsMap& values);

}  // namespace eng

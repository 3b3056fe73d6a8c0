// What the process holds in memory, as the system and the allocator count it: the resident set
// and its peak (VmRSS and VmHWM of /proc/self/status) and the heap in use (glibc's mallinfo2:
// the bytes handed out by malloc and not freed, mapped blocks included).
#pragma once

#include <cstddef>

namespace bench {

struct ProcessMemory {
    size_t rssKb = 0, peakRssKb = 0, heapKb = 0;
};

// Zeros where the system does not say.
ProcessMemory ReadProcessMemory();

}  // namespace bench

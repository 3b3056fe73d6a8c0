#include "bench/memory/ProcessMemory.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

namespace {

// The kilobytes of the line "Name:   1234 kB" in `status`, or 0.
size_t Field(const char* status, const char* name) {
    const char* at = std::strstr(status, name);
    return at ? std::strtoull(at + std::strlen(name), nullptr, 10) : 0;
}

}  // namespace

ProcessMemory ReadProcessMemory() {
    ProcessMemory m;
    // The status file is a few kilobytes; more than this is not read.
    char status[16384] = {};
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        const size_t n = std::fread(status, 1, sizeof status - 1, f);
        status[n] = '\0';
        std::fclose(f);
        m.rssKb = Field(status, "\nVmRSS:");
        m.peakRssKb = Field(status, "\nVmHWM:");
    }
    const struct mallinfo2 heap = mallinfo2();
    m.heapKb = (heap.uordblks + heap.hblkhd) / 1024;
    return m;
}

}  // namespace bench

// Reads a whole file into memory with the C library alone: the browser build carries no
// iostreams, whose code and locale tables would add tens of kilobytes to every download (nor a
// file system: there the page hands the program its files).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

#ifdef __EMSCRIPTEN__
// The bytes of the file the page's packages brought to `path`, or nullopt while there is none
// (platform/web/PageFiles.cpp: the browser's program has no file system).
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);
#else
// The file's bytes, or nullopt when it cannot be opened.
inline std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    return bytes;
}
#endif

}  // namespace eng

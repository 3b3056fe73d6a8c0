// The program's files in the browser: the page's packages bring them and the page keeps them by
// path (Module.pageFiles), so the program carries no file system of its own.
#include <emscripten.h>

#include "platform/FileBytes.h"

// The size of the file the page keeps at `path`, or -1 when it has none.
// clang-format off
EM_JS(int, tp_page_file_size, (const char* path), {
    var bytes = Module["pageFiles"] && Module["pageFiles"][UTF8ToString(path)];
    return bytes ? bytes.length : -1;
});
// Copies that file to `out`, which has room for its size.
EM_JS(void, tp_page_file_copy, (const char* path, uint8_t* out), {
    HEAPU8.set(Module["pageFiles"][UTF8ToString(path)], out);
});
// clang-format on

namespace eng {

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    const int size = tp_page_file_size(path.c_str());
    if (size < 0) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0) tp_page_file_copy(path.c_str(), bytes.data());
    return bytes;
}

}  // namespace eng

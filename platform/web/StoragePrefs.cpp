#include "platform/web/StoragePrefs.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/system/FilePrefs.h"

// The stored text, or null when there is none or storage cannot be read. Caller frees.
// clang-format off
EM_JS(char*, tp_storage_read, (const char* key), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(key));
        if (text == null) return 0;
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// 1 when stored; 0 when the browser refused (full, blocked, private mode).
// clang-format off
EM_JS(int, tp_storage_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace eng::web {

StoragePrefs::StoragePrefs(std::string storageKey, Log& log)
    : key_(std::move(storageKey)), log_(log) {
    std::unique_ptr<char, decltype(&std::free)> text(tp_storage_read(key_.c_str()), &std::free);
    if (!text) return;
    // The same text form as the desktop's file.
    std::map<std::string, Value> values;
    if (FilePrefs::Decode(text.get(), values))
        values_ = std::move(values);
    else
        log_.warn("Prefs store damaged, starting empty");
}

void StoragePrefs::deleteAll() {
    MemoryPrefs::deleteAll();
    changed();
}

void StoragePrefs::changed() {
    if (tp_storage_write(key_.c_str(), FilePrefs::Encode(values_).c_str())) {
        refusedLogged_ = false;
        return;
    }
    if (!refusedLogged_) log_.warn("Prefs not saved: browser storage is full or refused");
    refusedLogged_ = true;
}

}  // namespace eng::web

#include "platform/web/StoragePrefs.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace {

// The stores alive, so that a lock granted after one is gone finds nothing to call.
std::set<eng::web::StoragePrefs*>& Alive() {
    static std::set<eng::web::StoragePrefs*> alive;
    return alive;
}

std::string Take(char* text) {
    std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return owned ? std::string(owned.get()) : std::string();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tp_storage_save(eng::web::StoragePrefs* prefs) {
    if (Alive().count(prefs)) prefs->saveNow();
}

// The stored text; *state is 0 when there is none, 1 when there is, 2 when storage cannot be
// read (the text is then the browser's reason). Caller frees.
// clang-format off
EM_JS(char*, tp_storage_get, (const char* key, int* state), {
    var text, st;
    try {
        text = window.localStorage.getItem(UTF8ToString(key));
        st = text === null ? 0 : 1;
    } catch (e) {
        text = String(e && e.name ? e.name + ': ' + e.message : e);
        st = 2;
    }
    HEAP32[state >> 2] = st;
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Null when stored; else why not (full, blocked, private mode). Caller frees.
EM_JS(char*, tp_storage_set, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 0;
    } catch (e) {
        var why = String(e && e.name ? e.name + ': ' + e.message : e);
        var size = lengthBytesUTF8(why) + 1;
        var out = _malloc(size);
        stringToUTF8(why, out, size);
        return out;
    }
});

// Asks for the site's lock on the store; the save runs when it is granted. 0 when the browser
// has no Web Locks API (the caller saves at once).
EM_JS(int, tp_storage_save_locked, (const char* name, void* prefs), {
    try {
        if (!navigator.locks || !navigator.locks.request) return 0;
        navigator.locks.request(UTF8ToString(name), function() { _tp_storage_save(prefs); });
        return 1;
    } catch (e) {
        return 0;
    }
});

// A change still waiting for the lock is written before the page goes away.
EM_JS(void, tp_storage_save_on_hide, (void* prefs), {
    var save = function() { _tp_storage_save(prefs); };
    window.addEventListener('pagehide', save);
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') save();
    });
});
// clang-format on

namespace eng::web {

StoragePrefs::StoragePrefs(std::string storageKey, Log& log)
    : DurablePrefs([&log](const std::string& line) { log.warn(line); },
                   [&log](const std::string& line) { log.write(line); }),
      key_(std::move(storageKey)) {
    Alive().insert(this);
    load();
    tp_storage_save_on_hide(this);
}

StoragePrefs::~StoragePrefs() {
    Alive().erase(this);
    if (!saved()) save();
}

void StoragePrefs::saveNow() {
    waiting_ = false;
    if (!saved()) save();
}

void StoragePrefs::requestSave() {
    if (waiting_) return;  // the save that is waiting writes this change too
    waiting_ = tp_storage_save_locked(key_.c_str(), this) != 0;
    if (!waiting_) save();
}

DurablePrefs::Stored StoragePrefs::read(Slot slot) const {
    int state = 0;
    std::string text = Take(tp_storage_get(key(slot).c_str(), &state));
    if (state == 0) return {};
    return {state == 1 ? Stored::Present : Stored::Unreadable, std::move(text)};
}

std::string StoragePrefs::write(Slot slot, const std::string& text) {
    return Take(tp_storage_set(key(slot).c_str(), text.c_str()));
}

std::string StoragePrefs::keepAside(Slot slot, const std::string& text, std::string& error) {
    const std::string base = key(slot) + ".damaged-" + Stamp();
    for (int n = 1; n <= 100; ++n) {
        const std::string kept = n == 1 ? base : base + "-" + std::to_string(n);
        int state = 0;
        Take(tp_storage_get(kept.c_str(), &state));
        if (state != 0) continue;
        if (error = Take(tp_storage_set(kept.c_str(), text.c_str())); !error.empty()) return {};
        return kept;
    }
    error = "every key for a copy of " + key(slot) + " at this time is taken";
    return {};
}

// The page runs one thread: within a save nothing else of this page runs, and the lock between
// tabs is held around it by requestSave.
DurablePrefs::Locking StoragePrefs::lock() {
    return {std::make_unique<Lock>(), false, {}};
}

}  // namespace eng::web

#include "platform/web/StoragePrefs.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "platform/system/PrefsText.h"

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
// read (the text is then the browser's reason), 3 when it is longer than `limit` bytes (it is
// then not handed over). Caller frees.
// clang-format off
EM_JS(char*, tp_storage_get, (const char* key, int* state, int limit), {
    var text, st;
    try {
        text = window.localStorage.getItem(UTF8ToString(key));
        st = text === null ? 0 : 1;
        if (text !== null && lengthBytesUTF8(text) > limit) {
            text = null;
            st = 3;
        }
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

// Moves a stored text to another key without handing it over (it may be huge): the copy made
// first, or, when storage is too full for it, after the old key is gone. Null when moved; else
// why not, with the text left where it was. Caller frees.
EM_JS(char*, tp_storage_move, (const char* from, const char* to), {
    var a = UTF8ToString(from), b = UTF8ToString(to), text = null;
    var fail = function(e) {
        var why = String(e && e.name ? e.name + ': ' + e.message : e);
        var size = lengthBytesUTF8(why) + 1;
        var out = _malloc(size);
        stringToUTF8(why, out, size);
        return out;
    };
    try {
        text = window.localStorage.getItem(a);
        if (text === null) return 0;
        try {
            window.localStorage.setItem(b, text);
        } catch (full) {
            window.localStorage.removeItem(a);
            try {
                window.localStorage.setItem(b, text);
            } catch (e) {
                window.localStorage.setItem(a, text);
                return fail(e);
            }
        }
        window.localStorage.removeItem(a);
        return 0;
    } catch (e) {
        return fail(e);
    }
});

// Whether two keys hold the same text (compared where they are). 0 when either cannot be read.
EM_JS(int, tp_storage_same, (const char* a, const char* b), {
    try {
        var x = window.localStorage.getItem(UTF8ToString(a));
        return x !== null && x === window.localStorage.getItem(UTF8ToString(b)) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// The keys that start with `prefix`, one a line. Caller frees.
EM_JS(char*, tp_storage_keys, (const char* prefix), {
    var p = UTF8ToString(prefix), keys = [];
    try {
        for (var i = 0; i < window.localStorage.length; ++i) {
            var k = window.localStorage.key(i);
            if (k !== null && k.indexOf(p) === 0 && k.indexOf('\n') < 0) keys.push(k);
        }
    } catch (e) {
    }
    var text = keys.join('\n');
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, tp_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

// Asks for the site's lock on the store; the save runs when it is granted. 0 when the browser
// has no Web Locks API (the caller saves at once). Its names are quoted: the minifier that makes
// the page's script smaller does not know them and would rename them.
EM_JS(int, tp_storage_save_locked, (const char* name, void* prefs), {
    try {
        var locks = navigator["locks"];
        if (!locks || !locks["request"]) return 0;
        locks["request"](UTF8ToString(name), function() { _tp_storage_save(prefs); });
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
    std::string text =
        Take(tp_storage_get(key(slot).c_str(), &state, static_cast<int>(kMaxPrefsText)));
    switch (state) {
        case 1:
            return {Stored::Present, std::move(text)};
        case 2:
            return {Stored::Unreadable, std::move(text)};
        case 3:
            return {Stored::TooLarge, {}};
        default:
            return {};
    }
}

std::string StoragePrefs::write(Slot slot, const std::string& text) {
    return Take(tp_storage_set(key(slot).c_str(), text.c_str()));
}

std::string StoragePrefs::keepAside(Slot slot, const Stored& stored, std::string& error) {
    const std::string k = key(slot);
    const std::vector<std::string> copies = keptCopies(slot);
    for (const std::string& copy : copies)
        if (tp_storage_same(copy.c_str(), k.c_str())) return copy;
    const std::string base = k + ".damaged-" + Stamp();
    const int first = NextCopyNumber(copies, base);
    for (int n = first; n < first + 100; ++n) {
        const std::string kept = CopyName(base, n);
        int state = 0;
        Take(tp_storage_get(kept.c_str(), &state, 0));
        if (state != 0) continue;
        // A damaged store of a readable size is copied (the store keeps its key until it is
        // written anew); a huge one is moved, which storage has room for.
        error = stored.state == Stored::Present
                    ? Take(tp_storage_set(kept.c_str(), stored.text.c_str()))
                    : Take(tp_storage_move(k.c_str(), kept.c_str()));
        return error.empty() ? kept : std::string();
    }
    error = "every key for a copy of " + k + " at this time is taken";
    return {};
}

std::vector<std::string> StoragePrefs::keptCopies(Slot slot) const {
    const std::string all = Take(tp_storage_keys((key(slot) + ".damaged-").c_str()));
    std::vector<std::string> out;
    for (size_t at = 0; at < all.size();) {
        const size_t end = std::min(all.find('\n', at), all.size());
        out.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

void StoragePrefs::removeCopy(const std::string& name) {
    tp_storage_remove(name.c_str());
}

// The page runs one thread: within a save nothing else of this page runs, and the lock between
// tabs is held around it by requestSave.
DurablePrefs::Locking StoragePrefs::lock() {
    return {std::make_unique<Lock>(), false, {}};
}

}  // namespace eng::web

#include "platform/system/DurablePrefs.h"

#include <cstdio>
#include <ctime>

#include "platform/system/PrefsText.h"

namespace eng {

int DurablePrefs::getInt(const std::string& key, int def) const {
    refresh();
    return image_.getInt(key, def);
}

float DurablePrefs::getFloat(const std::string& key, float def) const {
    refresh();
    return image_.getFloat(key, def);
}

bool DurablePrefs::hasKey(const std::string& key) const {
    refresh();
    return image_.hasKey(key);
}

const PrefsMap& DurablePrefs::values() const {
    refresh();
    return image_.values();
}

void DurablePrefs::update(const PrefsChange& change) {
    refresh();
    change(image_);
    unsaved_.push_back(change);
    requestSave();
}

std::string DurablePrefs::Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // YYYYMMDDTHHMMSSZ; printf's digits, which the program carries anyway (strftime would bring
    // a formatter of its own into the web build).
    char buf[72];  // room for any int the fields could hold
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buf;
}

void DurablePrefs::load() {
    const Stored cur = read(Slot::Current);
    switch (cur.state) {
        case Stored::Missing:
            log("Preferences: nothing stored yet in " + name(Slot::Current) + ", starting empty");
            return;
        case Stored::Unreadable:
            log("Preferences: cannot read " + name(Slot::Current) + " (" + cur.text +
                "); it is left as it is and nothing is saved over it");
            return;
        case Stored::Present: {
            PrefsMap values;
            if (DecodePrefs(cur.text, values)) {
                seen_ = cur.text;
                image_ = PrefsImage(std::move(values));
                return;
            }
            repair_ = true;
            save();
            return;
        }
    }
}

bool DurablePrefs::save() {
    if (unsaved_.empty() && !repair_) return true;
    std::string error;
    const std::unique_ptr<Lock> held = lock(error);
    if (!held) {
        log("Preferences: could not write " + name(Slot::Current) + " (" + error + ")");
        return false;
    }
    const Stored cur = read(Slot::Current);
    PrefsMap base;
    bool rotate = false;  // the current text, whole, becomes the backup
    switch (cur.state) {
        case Stored::Unreadable:
            log("Preferences: could not write " + name(Slot::Current) +
                " (it cannot be read: " + cur.text + "; it is left as it is)");
            return false;
        case Stored::Missing:
            break;
        case Stored::Present:
            if (DecodePrefs(cur.text, base))
                rotate = true;
            else if (!restore(cur.text, base))
                return false;
            break;
    }
    PrefsImage next(std::move(base));
    for (const PrefsChange& change : unsaved_)
        change(next);
    const std::string text = EncodePrefs(next.values());
    image_ = next;
    if (rotate && text == cur.text) {  // nothing to change
        seen_ = text;
        unsaved_.clear();
        return true;
    }
    if (rotate) {
        if (error = write(Slot::Backup, cur.text); !error.empty()) {
            log("Preferences: could not write " + name(Slot::Backup) + " (" + error + ")");
            return false;
        }
    }
    if (error = write(Slot::Current, text); !error.empty()) {
        log("Preferences: could not write " + name(Slot::Current) + " (" + error + ")");
        return false;
    }
    seen_ = text;
    unsaved_.clear();
    repair_ = false;
    return true;
}

// The current text is damaged: a copy of it is kept aside and the backup, when it is whole, is
// what the change applies to. False when the damaged text could not be kept, or the backup
// exists but cannot be read: then nothing is written.
bool DurablePrefs::restore(const std::string& damaged, PrefsMap& base) {
    const std::string current = name(Slot::Current), backup = name(Slot::Backup);
    std::string error;
    const std::string kept = keepAside(Slot::Current, damaged, error);
    if (kept.empty()) {
        log("Preferences: " + current + " is damaged and could not be kept aside (" + error +
            "); it is left as it is and nothing is saved over it");
        return false;
    }
    const Stored last = read(Slot::Backup);
    if (last.state == Stored::Unreadable) {
        log("Preferences: " + current + " is damaged (kept as " + kept +
            ") and the last good copy " + backup + " cannot be read (" + last.text +
            "); both are left as they are and nothing is saved over them");
        return false;
    }
    if (last.state == Stored::Present && DecodePrefs(last.text, base)) {
        log("Preferences: " + current + " is damaged; kept it as " + kept +
            " and loaded the last good copy " + backup);
        return true;
    }
    std::string also;
    if (last.state == Stored::Present) {
        const std::string keptBackup = keepAside(Slot::Backup, last.text, error);
        if (keptBackup.empty()) {
            log("Preferences: " + current + " (kept as " + kept + ") and " + backup +
                " are damaged and the latter could not be kept aside (" + error +
                "); nothing is saved over them");
            return false;
        }
        also = ", the damaged backup as " + keptBackup;
    }
    log("Preferences: " + current + " is damaged; kept it as " + kept + also +
        "; no good copy, starting empty");
    return true;
}

void DurablePrefs::refresh() const {
    const Stored cur = read(Slot::Current);
    if (cur.state == Stored::Unreadable) return;
    if (cur.state == Stored::Missing) {
        // Removed by someone else: what was stored is gone, this copy's changes are not.
        if (seen_.empty()) return;
        seen_.clear();
        rebuild({});
        return;
    }
    if (cur.text == seen_) return;
    PrefsMap values;
    if (!DecodePrefs(cur.text, values)) return;  // damaged: the next write keeps it aside
    seen_ = cur.text;
    rebuild(std::move(values));
}

void DurablePrefs::rebuild(PrefsMap stored) const {
    PrefsImage next(std::move(stored));
    for (const PrefsChange& change : unsaved_)
        change(next);
    image_ = std::move(next);
}

}  // namespace eng

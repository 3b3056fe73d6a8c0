/*
 * Keeps an in-memory image of the stored text with this copy's unwritten changes on top. The
 * getters run refresh() first, which reads the medium again, and then answer from the image;
 * update() changes the image, queues the change in unsaved_ and calls requestSave(). save()
 * replays the queue over a fresh read under the store's lock, then rebuilds the image. The mutex
 * is not held while the medium is read or written, so written_ and writing_ tell refresh() when
 * what it read is out of date.
 */
#include "platform/system/DurablePrefs.h"

#include <algorithm>

#include "platform/system/PrefsText.h"

namespace eng {

DurablePrefs::DurablePrefs(LogFn warn, LogFn note)
    : warn_(std::move(warn)), note_(std::move(note)) {}

int DurablePrefs::getInt(const std::string& key, int def) const {
    refresh();
    std::lock_guard<std::mutex> held(mutex_);
    return image_.getInt(key, def);
}

float DurablePrefs::getFloat(const std::string& key, float def) const {
    refresh();
    std::lock_guard<std::mutex> held(mutex_);
    return image_.getFloat(key, def);
}

bool DurablePrefs::hasKey(const std::string& key) const {
    refresh();
    std::lock_guard<std::mutex> held(mutex_);
    return image_.hasKey(key);
}

PrefsMap DurablePrefs::values() const {
    refresh();
    std::lock_guard<std::mutex> held(mutex_);
    return image_.values();
}

bool DurablePrefs::saved() const {
    std::lock_guard<std::mutex> held(mutex_);
    return unsaved_.empty() && !repair_;
}

void DurablePrefs::update(const PrefsChange& change) {
    refresh();
    {
        std::lock_guard<std::mutex> held(mutex_);
        change(image_);
        unsaved_.push_back(change);
    }
    // Called with the mutex released: save() takes it again, and a std::mutex locked twice by one
    // thread can deadlock.
    requestSave();
}

void DurablePrefs::tick() {
    deliver();
    if (askAtTick_) {
        askAtTick_ = false;
        requestSave();
    }
}

std::string DurablePrefs::waiting() const {
    std::lock_guard<std::mutex> held(mutex_);
    std::vector<std::string> names;
    for (const PrefsChange& change : unsaved_)
        if (std::find(names.begin(), names.end(), change.what()) == names.end())
            names.push_back(change.what());
    // A repair is named only when no change waits beside it, so the line is not empty while save()
    // still has work.
    if (repair_ && names.empty()) names.push_back("the repaired store");
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Must be called without the mutex, which both paths take. On the owner's thread, queued lines go
// out first, so they keep their place ahead of this one.
void DurablePrefs::report(const std::string& line, bool news) const {
    if (std::this_thread::get_id() != owner_) {
        std::lock_guard<std::mutex> held(mutex_);
        undelivered_.push_back({line, news});
        return;
    }
    deliver();
    const LogFn& fn = news ? note_ : warn_;
    if (fn) fn(line);
}

void DurablePrefs::deliver() const {
    if (std::this_thread::get_id() != owner_) return;
    std::vector<Line> lines;
    {
        // The lines are swapped out under the mutex and logged after its release, so a log
        // function that reads the store does not meet a lock held here.
        std::lock_guard<std::mutex> held(mutex_);
        lines.swap(undelivered_);
    }
    for (const Line& l : lines)
        if (const LogFn& fn = l.news ? note_ : warn_) fn(l.text);
}

void DurablePrefs::load() {
    const Stored cur = read(Slot::Current);
    switch (cur.state) {
        case Stored::Missing:
            note("Preferences: nothing stored yet in " + name(Slot::Current) + ", starting empty");
            return;
        case Stored::Unreadable:
        case Stored::NotAFile:
            warn("Preferences: cannot read " + name(Slot::Current) + " (" + cur.text +
                 "); it is left as it is and nothing is saved over it");
            return;
        case Stored::Present:
        case Stored::TooLarge: {
            PrefsMap values;
            if (cur.state == Stored::Present && DecodePrefs(cur.text, values)) {
                std::lock_guard<std::mutex> held(mutex_);
                seen_ = cur.text;
                image_ = PrefsImage(std::move(values));
                return;
            }
            {
                std::lock_guard<std::mutex> held(mutex_);
                // Without this flag save() would return at once, since no change is queued yet.
                repair_ = true;
            }
            // Repaired at once when the lock is free; else once the owner's frames run.
            if (save() == Outcome::Busy) askAtTick_ = true;
            return;
        }
    }
}

DurablePrefs::Outcome DurablePrefs::save() {
    std::vector<PrefsChange> changes;
    {
        std::lock_guard<std::mutex> held(mutex_);
        if (unsaved_.empty() && !repair_) return Outcome::Written;
        // Copied, not moved: after a failed or busy attempt the changes must still be in unsaved_
        // for the next one.
        changes = unsaved_;
        writing_ = true;
    }
    // Clears writing_ on every way out, failures included; left set, it would make refresh()
    // ignore whatever it reads.
    struct Done {
        DurablePrefs& store;
        ~Done() {
            std::lock_guard<std::mutex> held(store.mutex_);
            store.writing_ = false;
        }
    } done{*this};
    const Locking locking = lock();
    if (!locking.held) {
        if (locking.busy) return Outcome::Busy;
        warn("Preferences: could not write " + name(Slot::Current) + " (" + locking.error + ")");
        return Outcome::Failed;
    }
    const Stored cur = read(Slot::Current);
    PrefsMap base;
    bool rotate = false;  // the current text, whole, becomes the backup
    switch (cur.state) {
        case Stored::Unreadable:
        case Stored::NotAFile:
            warn("Preferences: could not write " + name(Slot::Current) +
                 " (it cannot be read: " + cur.text + "; it is left as it is)");
            return Outcome::Failed;
        case Stored::Missing:
            break;
        case Stored::Present:
        case Stored::TooLarge:
            // After a restore `rotate` stays false, so the damaged text never becomes the backup.
            if (cur.state == Stored::Present && DecodePrefs(cur.text, base))
                rotate = true;
            else if (!restore(cur, base))
                return Outcome::Failed;
            break;
    }
    // The changes run on what is stored now, not on image_. If another copy has since stored b=2,
    // a change that sets a=3 here writes both.
    PrefsImage next(std::move(base));
    for (const PrefsChange& change : changes)
        change(next);
    const std::string text = EncodePrefs(next.values());
    // Changes that alter nothing skip both writes, so the backup is not replaced by a twin of the
    // current text; the queue is still emptied below. Without `rotate` the text is always written,
    // as the current one is missing or damaged.
    if (!(rotate && text == cur.text)) {  // else there is nothing to change
        // A backup that cannot be written does not stop the store; one that could not be
        // written because nothing can (a full disk) is told of as the store's own failure.
        const std::string backupError = rotate ? write(Slot::Backup, cur.text) : std::string();
        if (const std::string error = write(Slot::Current, text); !error.empty()) {
            warn("Preferences: could not write " + name(Slot::Current) + " (" + error + ")");
            return Outcome::Failed;
        }
        if (rotate) toldOfBackup(backupError);
    }
    // Declared after `done`, so it is released before ~Done() locks the same mutex. With two
    // changes copied and three queued by now, the first two are erased and the third stays.
    std::lock_guard<std::mutex> held(mutex_);
    // Changes made while this write was under way wait for the next one.
    unsaved_.erase(unsaved_.begin(),
                   unsaved_.begin() + static_cast<std::ptrdiff_t>(changes.size()));
    repair_ = false;
    seen_ = text;
    ++written_;
    // Lays the changes still queued over the new text, so the getters keep showing them.
    rebuild(next.values());
    return Outcome::Written;
}

void DurablePrefs::refresh() const {
    deliver();
    unsigned before = 0;
    {
        std::lock_guard<std::mutex> held(mutex_);
        // Noted before the read and compared after it: a write that finished in between makes the
        // numbers differ, and the older text is dropped.
        before = written_;
    }
    const Stored cur = read(Slot::Current);
    std::lock_guard<std::mutex> held(mutex_);
    // A write of this copy landed after the read, or is landing: what it leaves is newer than
    // what was read, or already holds the changes the image lays over what was read.
    if (written_ != before || writing_) return;
    if (cur.state == Stored::Unreadable || cur.state == Stored::NotAFile) return;
    // Damaged: the next write sets it aside.
    if (cur.state == Stored::TooLarge) return;
    if (cur.state == Stored::Missing) {
        // Removed by someone else: what was stored is gone, this copy's changes are not.
        if (seen_.empty()) return;
        seen_.clear();
        rebuild({});
        return;
    }
    // The image already rests on this text, so decoding it again would change nothing.
    if (cur.text == seen_) return;
    PrefsMap values;
    // A text that does not decode leaves the image on the last good values.
    if (!DecodePrefs(cur.text, values)) return;
    seen_ = cur.text;
    rebuild(std::move(values));
}

// Replays the queue in order, so the later change wins: stored a=1 with a=2 and then a=3 queued
// gives 3.
void DurablePrefs::rebuild(PrefsMap stored) const {
    PrefsImage next(std::move(stored));
    for (const PrefsChange& change : unsaved_)
        change(next);
    image_ = std::move(next);
}

}  // namespace eng

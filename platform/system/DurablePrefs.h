// A preferences store kept in permanent storage, which every copy of the game on the device
// shares.
//
// What is stored is one text (PrefsText.h) in two generations: the current one and the one it
// replaced, the backup. A change is written as one step under an exclusive lock: the current
// text is read again, the change is applied to what it holds now (so whatever another copy of
// the game wrote meanwhile is kept), the current text becomes the backup and the result becomes
// the current text. A backup that cannot be written costs a log line, not the write.
//
// A current text that fails its checksum, or is larger than any store (PrefsText.h), is set
// aside under a name with the time, and the backup takes its place; the same damaged text is
// never kept twice, and only the newest few kept copies stay. A current text that exists but
// cannot be read is never written over. Changes that could not be written stay in memory, each
// failed write says why in one log line, and they go out with the next write that succeeds; a
// change that waits for the lock is written once the lock is free.
//
// Reads see the values stored now: they read the current text again and, when another copy has
// replaced it, take its values with this copy's unwritten changes applied on top.
//
// Derived classes provide the medium (reading and replacing a generation, keeping a damaged one
// aside, the lock) and decide when a write is made: at once, or by a thread of their own.
// Reads and changes come from one thread, the owner's (the one that made the store); writes may
// come from any, and their log lines reach the owner's log functions on its own thread, at the
// next tick or call.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/MemoryPrefs.h"

namespace eng {

class DurablePrefs : public PrefsStore {
  public:
    using LogFn = std::function<void(const std::string&)>;
    // The exclusive lock of the store, held for one write; released when destroyed.
    struct Lock {
        virtual ~Lock() = default;
    };

    int getInt(const std::string& key, int def = 0) const override;
    float getFloat(const std::string& key, float def = 0.0f) const override;
    bool hasKey(const std::string& key) const override;
    void update(const PrefsChange& change) override;
    void tick() override;

    // The values as the game sees them now.
    PrefsMap values() const;
    // Whether every change so far has reached permanent storage.
    bool saved() const;

  protected:
    enum class Slot { Current, Backup };
    struct Stored {
        // TooLarge: larger than any store, so not read; NotAFile: a folder, a pipe, a device.
        enum State { Missing, Present, TooLarge, Unreadable, NotAFile };
        State state = Missing;
        std::string text;  // Present: what is stored; Unreadable, NotAFile: why it is no store
    };
    // The lock, or why there is none; `busy` when another program holds it (try again later).
    struct Locking {
        std::unique_ptr<Lock> held;
        bool busy = false;
        std::string error;
    };
    enum class Outcome { Written, Failed, Busy };

    // `warn` hears of what went wrong, `note` of what is plain news ("nothing stored yet").
    explicit DurablePrefs(LogFn warn, LogFn note = {});

    virtual Stored read(Slot slot) const = 0;
    // Replaces the generation whole, or leaves it as it was: empty, or why it failed.
    virtual std::string write(Slot slot, const std::string& text) = 0;
    // Sets the damaged generation of `slot` (`stored` is what reading it gave: Present,
    // TooLarge or Unreadable) aside under a new name of its own, the `slot`'s name followed by
    // ".damaged-" and a Stamp(), and returns that name; empty, with `error` set, when it cannot.
    // The generation itself may go in the move (it is written anew next). One kept already (the
    // same file, or the same text) is not kept again: its name is returned.
    virtual std::string keepAside(Slot slot, const Stored& stored, std::string& error) = 0;
    // The names of the copies kept aside of `slot` (and any other file whose name starts the
    // same), in any order; and the removal of one of them.
    virtual std::vector<std::string> keptCopies(Slot slot) const = 0;
    virtual void removeCopy(const std::string& name) = 0;
    // Takes the lock if it is free; never waits for it.
    virtual Locking lock() = 0;
    // What log lines call a generation: its path, its storage key.
    virtual std::string name(Slot slot) const = 0;
    // A change waits to be written: write it now, or arrange for save() to be called.
    virtual void requestSave() { save(); }

    // Reads the store. Derived constructors call it once their medium is ready; a damaged store
    // is repaired by a write at once when the lock is free, else by the next save().
    void load();
    // Writes the changes not yet stored, and repairs a damaged store. Busy when the lock is
    // held elsewhere: nothing was written or logged, and the changes still wait.
    Outcome save();
    // The changes waiting to be written, for a log line: "a finished game, SelSound".
    std::string waiting() const;
    void warn(const std::string& line) const { report(line, false); }
    void note(const std::string& line) const { report(line, true); }
    // Hands the log lines of writes made on other threads to the log functions; on the owner's
    // thread only (elsewhere it does nothing).
    void deliver() const;
    // The time in the names of kept copies, in UTC: 20260131T235959Z.
    static std::string Stamp();
    // How many copies kept aside of each generation stay.
    static constexpr size_t kKeptCopies = 5;
    // The number of the next copy named `base` (a name and Stamp()): 1 for `base` itself, n for
    // `base`-n, past every one in `copies`, so that names keep the order copies were made in.
    static int NextCopyNumber(const std::vector<std::string>& copies, const std::string& base);
    static std::string CopyName(const std::string& base, int n) {
        return n == 1 ? base : base + "-" + std::to_string(n);
    }

  private:
    bool restore(const Stored& damaged, PrefsMap& base);
    // keepAside(), then only the newest kept copies of the slot stay.
    std::string keep(Slot slot, const Stored& stored, std::string& error);
    // The backup was written, or not for `error`: told once for each reason.
    void toldOfBackup(const std::string& error);
    void refresh() const;
    // Under the mutex: the image is what is stored with the unwritten changes on top.
    void rebuild(PrefsMap stored) const;
    void report(const std::string& line, bool news) const;

    LogFn warn_, note_;
    const std::thread::id owner_ = std::this_thread::get_id();
    bool askAtTick_ = false;    // the repair at load met a held lock: ask again from a frame
    mutable std::mutex mutex_;  // everything below
    std::vector<PrefsChange> unsaved_;
    bool repair_ = false;   // the current text is damaged: the next write keeps it aside
    unsigned written_ = 0;  // writes made so far, so that a read older than one is not taken
    // A write is under way: the stored text may already hold changes still listed as unsaved,
    // so a read meanwhile must not lay them over it a second time.
    bool writing_ = false;
    mutable PrefsImage image_;
    mutable std::string seen_;   // the current text as last read or written
    std::string backupTrouble_;  // why the backup could not be written last time
    struct Line {
        std::string text;
        bool news;
    };
    mutable std::vector<Line> undelivered_;
};

}  // namespace eng

// A preferences store kept in permanent storage, which every copy of the game on the device
// shares.
//
// What is stored is one text (PrefsText.h) in two generations: the current one and the one it
// replaced, the backup. A change is written as one step under an exclusive lock: the current
// text is read again, the change is applied to what it holds now (so whatever another copy of
// the game wrote meanwhile is kept), the current text becomes the backup and the result becomes
// the current text. A current text that fails its checksum is copied aside under a name with the
// time, never deleted, and the backup takes its place. A current text that exists but cannot be
// read is never written over. Changes that could not be written stay in memory, each failed
// write says why in one log line, and they go out with the next write that succeeds; a change
// that waits for the lock is written once the lock is free.
//
// Reads see the values stored now: they read the current text again and, when another copy has
// replaced it, take its values with this copy's unwritten changes applied on top.
//
// Derived classes provide the medium (reading and replacing a generation, keeping a copy of a
// damaged one, the lock) and decide when a write is made: at once, or by a thread of their own.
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
        enum State { Missing, Present, Unreadable };
        State state = Missing;
        std::string text;  // Present: what is stored; Unreadable: why it cannot be read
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
    // Stores a copy of the damaged `text` of `slot` under a new name of its own and returns that
    // name; empty, with `error` set, when it cannot.
    virtual std::string keepAside(Slot slot, const std::string& text, std::string& error) = 0;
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

  private:
    bool restore(const std::string& damaged, PrefsMap& base);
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
    mutable PrefsImage image_;
    mutable std::string seen_;  // the current text as last read or written
    struct Line {
        std::string text;
        bool news;
    };
    mutable std::vector<Line> undelivered_;
};

}  // namespace eng

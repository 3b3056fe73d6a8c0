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
// write says why in one log line, and they go out with the next write that succeeds.
//
// Reads see the values stored now: they read the current text again and, when another copy has
// replaced it, take its values with this copy's unwritten changes applied on top.
//
// Derived classes provide the medium: reading and replacing a generation, keeping a copy of a
// damaged one, and the lock.
#pragma once

#include <functional>
#include <memory>
#include <string>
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

    // The values as the game sees them now.
    const PrefsMap& values() const;
    // Whether every change so far has reached permanent storage.
    bool saved() const { return unsaved_.empty() && !repair_; }

  protected:
    enum class Slot { Current, Backup };
    struct Stored {
        enum State { Missing, Present, Unreadable };
        State state = Missing;
        std::string text;  // Present: what is stored; Unreadable: why it cannot be read
    };

    explicit DurablePrefs(LogFn log) : log_(std::move(log)) {}

    virtual Stored read(Slot slot) const = 0;
    // Replaces the generation whole, or leaves it as it was: empty, or why it failed.
    virtual std::string write(Slot slot, const std::string& text) = 0;
    // Stores a copy of the damaged `text` of `slot` under a new name of its own and returns that
    // name; empty, with `error` set, when it cannot.
    virtual std::string keepAside(Slot slot, const std::string& text, std::string& error) = 0;
    // Null, with `error` set, when the lock cannot be had.
    virtual std::unique_ptr<Lock> lock(std::string& error) = 0;
    // What log lines call a generation: its path, its storage key.
    virtual std::string name(Slot slot) const = 0;
    // A change is written at once; a medium may defer it and call save() itself.
    virtual void requestSave() { save(); }

    // Reads the store. Derived constructors call it once their medium is ready.
    void load();
    // Writes the changes not yet stored, and repairs a damaged store: true when all is stored.
    bool save();
    void log(const std::string& line) const {
        if (log_) log_(line);
    }
    // The time in the names of kept copies, in UTC: 20260131T235959Z.
    static std::string Stamp();

  private:
    bool restore(const std::string& damaged, PrefsMap& base);
    void refresh() const;
    void rebuild(PrefsMap stored) const;

    LogFn log_;
    std::vector<PrefsChange> unsaved_;
    bool repair_ = false;  // the current text is damaged: the next write keeps it aside
    mutable PrefsImage image_;
    mutable std::string seen_;  // the current text as last read or written
};

}  // namespace eng

// The preferences store kept in a file, with its companions in the same folder:
//   prefs.txt                    the store
//   prefs.txt.bak                the generation before it, kept by every write that can
//   prefs.txt.damaged-TIME       a store that failed its checksum or was too large, set aside
//                                (a second name of the file, no copy); the newest few stay
//   prefs.txt.lock               taken (flock) by the copy of the game that is writing
//   prefs.txt.tmpPID             a write in progress, renamed over its target when whole
// Every write is a new file created for this user alone (never a name that is already there,
// so a planted link is not followed), flushed to the disk and renamed over the old one, so a
// kill at any moment leaves the old store or the new one, never a part of either.
//
// Writes are made by a thread of the store's own, so that no frame waits for the disk or for
// another copy of the game holding the lock. A change that meets a held lock waits for it to be
// free, as long as the program runs (the log says what waits once it has waited a while); when
// the store closes, it waits a little longer, then says what it could not write.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/DurablePrefs.h"

namespace eng {

class FilePrefs : public DurablePrefs {
  public:
    // Loads the store at `path` (its folder is made on the first write). `warn` and `note` are
    // called on the thread that made the store, until it is gone, its destructor included (a
    // change not written yet gets one more try).
    explicit FilePrefs(std::string path, LogFn warn = {}, LogFn note = {});
    ~FilePrefs() override;
    FilePrefs(const FilePrefs&) = delete;
    FilePrefs& operator=(const FilePrefs&) = delete;

    // Waits at most `patience` until every change so far is written, or has failed for a reason
    // other than a held lock; true when all is written.
    bool waitWritten(std::chrono::milliseconds patience);

    const std::string& path() const { return path_; }
    std::string backupPath() const { return path_ + ".bak"; }

    // The store's place: $TWINPATH_DATA_DIR, else $XDG_DATA_HOME/twinpath, else
    // ~/.local/share/twinpath; the file in it is "prefs.txt". Empty when none of them is set.
    static std::string DefaultPath();
    // The store at DefaultPath(); where there is none, a store that keeps this run's values in
    // memory only, with one warning.
    static std::unique_ptr<PrefsStore> OpenDefault(LogFn warn, LogFn note);

  protected:
    Stored read(Slot slot) const override;
    std::string write(Slot slot, const std::string& text) override;
    std::string keepAside(Slot slot, const Stored& stored, std::string& error) override;
    std::vector<std::string> keptCopies(Slot slot) const override;
    void removeCopy(const std::string& name) override;
    Locking lock() override;
    std::string name(Slot slot) const override { return file(slot); }
    void requestSave() override;
    // Gives what is not written yet a last, bounded wait and stops the writing thread. A class
    // that overrides the medium calls it in its own destructor, before its part is gone.
    void close();

  private:
    using Clock = std::chrono::steady_clock;
    std::string file(Slot slot) const { return slot == Slot::Current ? path_ : backupPath(); }
    std::string lockPath() const { return path_ + ".lock"; }
    std::string folder() const;
    // This program's temporary file, renamed over its target when whole.
    std::string temporary() const;
    void removeStaleTemporaries() const;
    std::string keptBefore(Slot slot, const Stored& stored) const;
    std::string replaceLock();
    // Under writerMutex_: the writing thread, started when first needed.
    bool startWriter();
    void writeWhenAsked();

    std::string path_;
    std::mutex writerMutex_;  // what follows
    std::condition_variable wake_, settled_;
    std::thread writer_;
    bool asked_ = false;     // a write is wanted
    bool working_ = false;   // a write is under way
    bool retrying_ = false;  // waiting to try a held lock again
    bool closing_ = false, closed_ = false, gaveUp_ = false;
    Clock::time_point closeBy_{};
};

}  // namespace eng

// The preferences store kept in a file, with its companions in the same folder:
//   prefs.txt                    the store
//   prefs.txt.bak                the generation before it, kept by every write
//   prefs.txt.damaged-TIME       a copy of a store that failed its checksum (never deleted)
//   prefs.txt.lock               taken (flock) by the copy of the game that is writing
//   prefs.txt.tmpPID             a write in progress, renamed over its target when whole
// Every write is a new file created for this user alone (never a name that is already there,
// so a planted link is not followed), flushed to the disk and renamed over the old one, so a
// kill at any moment leaves the old store or the new one, never a part of either.
#pragma once

#include <string>

#include "platform/system/DurablePrefs.h"

namespace eng {

class FilePrefs : public DurablePrefs {
  public:
    // Loads the store at `path` (its folder is made on the first write). `log` is called until
    // the store is gone, its destructor included (a change not written yet gets one more try).
    explicit FilePrefs(std::string path, LogFn log = {});
    ~FilePrefs() override;

    const std::string& path() const { return path_; }
    std::string backupPath() const { return path_ + ".bak"; }

    // The store's place: $TWINPATH_DATA_DIR, else $XDG_DATA_HOME/twinpath, else
    // ~/.local/share/twinpath; the file in it is "prefs.txt".
    static std::string DefaultPath();

  protected:
    Stored read(Slot slot) const override;
    std::string write(Slot slot, const std::string& text) override;
    std::string keepAside(Slot slot, const std::string& text, std::string& error) override;
    std::unique_ptr<Lock> lock(std::string& error) override;
    std::string name(Slot slot) const override { return file(slot); }

  private:
    std::string file(Slot slot) const { return slot == Slot::Current ? path_ : backupPath(); }
    std::string folder() const;
    void removeStaleTemporaries() const;
    std::string path_;
};

}  // namespace eng

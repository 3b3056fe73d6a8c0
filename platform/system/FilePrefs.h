// The preferences store kept in a file. Every change replaces the file atomically (a temporary
// file written, flushed and renamed over it), so a crash leaves the old or the new store, never
// half of one. A missing, truncated or damaged file reads as an empty store, with one log line.
#pragma once

#include <functional>
#include <string>

#include "platform/core/MemoryPrefs.h"

namespace eng {

class FilePrefs : public MemoryPrefs {
  public:
    using LogFn = std::function<void(const std::string&)>;
    // Loads the store at `path` (creating its folder on the first write).
    explicit FilePrefs(std::string path, LogFn log = {});

    const std::string& path() const { return path_; }
    // Whether the last write reached the disk.
    bool lastWriteOk() const { return lastWriteOk_; }

    // The text form of a store and back; Decode returns false for anything damaged.
    static std::string Encode(const std::map<std::string, Value>& values);
    static bool Decode(const std::string& text, std::map<std::string, Value>& values);

    // The store's place: $TWINPATH_DATA_DIR, else $XDG_DATA_HOME/twinpath, else
    // ~/.local/share/twinpath; the file in it is "prefs.txt".
    static std::string DefaultPath();

  protected:
    void changed() override;

  private:
    void load();
    void removeStaleTemporaries() const;
    std::string path_;
    LogFn log_;
    bool lastWriteOk_ = true;
};

}  // namespace eng

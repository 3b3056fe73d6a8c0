// Preferences kept in the browser's localStorage, which survives reloads and browser restarts,
// under two keys: the store ("twinpath.prefs") and the generation before it
// ("twinpath.prefs.backup"); a store that fails its checksum, or is larger than any store (and
// is then never read into the game), is set aside as "twinpath.prefs.damaged-TIME" and the
// backup takes its place. Every change re-reads the stored
// text and is applied to it, inside the Web Locks API's lock where the browser has it (the tabs
// of one site take turns), else at once; a change still waiting for the lock is written when the
// page is hidden or closed. Storage that is full or refused costs a log line a write, and the
// game goes on with the values in memory.
#pragma once

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/system/DurablePrefs.h"

namespace eng::web {

class StoragePrefs : public DurablePrefs {
  public:
    StoragePrefs(std::string storageKey, Log& log);
    ~StoragePrefs() override;
    StoragePrefs(const StoragePrefs&) = delete;
    StoragePrefs& operator=(const StoragePrefs&) = delete;

    // The lock's callback and the page's hiding come back here.
    void saveNow();

  protected:
    Stored read(Slot slot) const override;
    std::string write(Slot slot, const std::string& text) override;
    std::string keepAside(Slot slot, const Stored& stored, std::string& error) override;
    std::vector<std::string> keptCopies(Slot slot) const override;
    void removeCopy(const std::string& name) override;
    Locking lock() override;
    std::string name(Slot slot) const override { return key(slot); }
    void requestSave() override;

  private:
    std::string key(Slot slot) const { return slot == Slot::Current ? key_ : key_ + ".backup"; }
    std::string key_;
    bool waiting_ = false;  // a save waits for the lock
};

}  // namespace eng::web

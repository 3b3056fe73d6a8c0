// Preferences kept in the browser's localStorage, which survives reloads and browser restarts.
// Every change is written through at once. A damaged store reads as empty; storage that is full
// or refused (private mode, blocked site data) costs one log line and the game goes on with the
// values in memory.
#pragma once

#include <string>

#include "platform/Log.h"
#include "platform/core/MemoryPrefs.h"

namespace eng::web {

class StoragePrefs : public MemoryPrefs {
  public:
    StoragePrefs(std::string storageKey, Log& log);
    void deleteAll() override;

  protected:
    void changed() override;

  private:
    std::string key_;
    Log& log_;
    bool refusedLogged_ = false;
};

}  // namespace eng::web

// Test support for whole games: the app from its start-up scene on the headless engine, with
// every scene and template registered, a preferences store (in memory or a real file), the
// simulated ad client and the autoplayer. Each game is a fresh engine: a new program, whose
// class-wide state starts afresh.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "autoplay/AutoPlayer.h"
#include "menu/MenuScript.h"
#include "menu/StartScript.h"
#include "platform/ads/SimulatedAdClient.h"
#include "platform/headless/Headless.h"
#include "play/PlayScript.h"

namespace gametest {

struct GameOptions {
    uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    int width = 1080, height = 1920;
    std::string language = "English";
    std::string prefsFile;  // empty: a store in memory
    // When set, the store to play with instead (prefsFile is then not used).
    std::function<std::unique_ptr<eng::PrefsStore>()> prefsStore;
    eng::SimulatedAdConfig ads{};
    uint64_t shuffleSeed = 0;    // nonzero: behaviours' frame steps in a shuffled order
    double startTime = 0;        // game time before the first frame: a device up this long
    bool vibration = false;      // the device can vibrate
    bool reducedMotion = false;  // the system asks for less motion
    // Writes to the store before the game starts: what an earlier run left in it.
    std::function<void(eng::PrefsStore&)> stored;
    // Booted as the web page boots it: the object templates left for later.
    bool templatesLater = false;
};

// A fresh, empty temporary folder, removed when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

class Game {
  public:
    explicit Game(const GameOptions& options = {});

    eng::HeadlessApp& app() { return *app_; }
    eng::Engine& engine() { return app_->engine(); }
    eng::PrefsStore& prefs() { return engine().prefs(); }
    autoplay::AutoPlayer& player() { return *player_; }
    eng::SimulatedAdClient& ads() { return *ads_; }
    eng::RecordingDevice& device() { return app_->device(); }

    PlayScript* play() { return engine().findBehaviour<PlayScript>(); }
    MenuScript* menu() { return engine().findBehaviour<MenuScript>(); }
    GameState& shared() { return SharedState(engine()); }
    StartScript* start() { return engine().findBehaviour<StartScript>(); }

    // Runs plain frames (no play) until the scene is `name`.
    bool runUntilScene(const std::string& name, int maxFrames = 600);
    // Frames played by the autoplayer until `done`.
    bool playUntil(const std::function<bool()>& done, int maxFrames);
    // From the menu: waits out the menu's lock, presses Easy (0) or Hard (1) and waits for the
    // play scene.
    bool startGame(int mode);
    // In the play scene: plays every board until the final panel has settled.
    bool playToFinalPanel(int maxFrames = 60 * 60 * 20);
    // Start-up to menu, one whole game of `mode`, final panel settled.
    bool playWholeGame(int mode);
    // Taps a UI object for the next frame and runs that frame.
    bool pressUi(const std::string& path);
    // Text of the label at `path`, or "<missing>".
    std::string label(const std::string& path) const;
    // Game time of the first log line equal to `line` from position `from` of the timeline on,
    // or -1.
    double timeOf(const std::string& line, size_t from = 0) const;

    // Every log line with the game time it was written at.
    struct Entry {
        double time;
        std::string line;
    };
    std::vector<Entry> timeline;

  private:
    std::unique_ptr<eng::HeadlessApp> app_;
    eng::SimulatedAdClient* ads_ = nullptr;
    std::unique_ptr<autoplay::AutoPlayer> player_;
};

}  // namespace gametest

// One app on the headless engine, from its start-up scene on, that plays whole games with the
// autoplayer through the real input path: the menu button is pressed, tiles are tapped where
// they are seen, and the final panel's Home button leads back to the menu. It keeps count of what
// happens on the boards and, when asked, checks the board's rules after every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "platform/Ads.h"
#include "platform/headless/Headless.h"

namespace sim {

struct SessionOptions {
    uint64_t seed = 1;
    float fps = 60;
    // Stored as "RecordAllCount" before start-up: 0 is a new device (introductory easy maps),
    // more is a player who has finished games before (maps drawn from the tables).
    int recordAllCount = 1;
    bool checkInvariants = false;
    float maxGameSeconds = 3600;  // a game still running after this much game time is stuck
    eng::AdSettings adSettings;   // the identifiers the game passes to the ad network
};

struct GameStats {
    int mode = 0;
    bool finished = false;  // reached the final panel
    int boards = 0;         // boards laid out
    int autoRedeals = 0;    // times a board without pairs re-dealt itself
    int deadEnds = 0;       // boards where 50 re-deals found no pair
    int pairs = 0;          // pairs the player removed
    int taps = 0;           // taps the player sent
    int frames = 0;         // frames from the mode button to the final panel (or the end)
    float clock = 0;        // the game clock at the end
    std::string failure;    // why a game did not finish, other than a dead end
    std::vector<std::string> violations;
};

class Session {
  public:
    explicit Session(const SessionOptions& options);
    ~Session();

    eng::HeadlessApp& app() { return *app_; }
    eng::Engine& engine() { return app_->engine(); }
    autoplay::AutoPlayer& player() { return *player_; }

    // One frame; checks the board after it when checking is on, and notes each menu visit.
    void step();
    // Plain frames until the scene is `name`; false when maxFrames ran out.
    bool runUntilScene(const std::string& name, int maxFrames);
    // From wherever the app is: to the menu, one game of `mode` (0 easy, 1 hard) to the final
    // panel (or to a dead end, which is left with the top panel's Home), and back to the menu.
    GameStats playGame(int mode);
    // From wherever the app is: to the menu and into a new game of `mode` by its button.
    bool startGame(int mode, std::string& failure);
    // The game of `mode` now on the play screen, from where it stands to its end and back to
    // the menu.
    GameStats playStartedGame(int mode);

    // Broken rules seen since the last call (board rules and objects left over at the menu).
    std::vector<std::string> takeViolations();
    int menuVisits() const { return menuVisits_; }

  private:
    bool pressUntilScene(const std::string& button, const std::string& scene);
    void noteBoardEvents();
    void noteMenuVisit();

    SessionOptions opt_;
    std::unique_ptr<eng::HeadlessApp> app_;
    std::unique_ptr<autoplay::AutoPlayer> player_;
    std::vector<std::string> violations_;
    GameStats* current_ = nullptr;  // the game being counted
    std::string lastScene_;
    int menuVisits_ = 0;
    size_t menuObjects_ = 0;
    // The board as seen before the frame.
    eng::ObjRef boardObj_;
    float boardRepTime_ = 0;
    int boardRunStep_ = 0;
};

}  // namespace sim

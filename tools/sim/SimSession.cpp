/*
 * Runs the game on a headless engine and plays it from menu to menu. Frames go through step(),
 * which notes the board's state, advances the app and compares, so that re-deals and new boards
 * show up as changes between two frames. playGame() is startGame() followed by playStartedGame(),
 * which points current_ at its own stats while the loop runs; board events outside that loop
 * aren't counted. Broken rules collect in the session until takeViolations() hands them over.
 */
#include "tools/sim/SimSession.h"

#include "board/MakeCube.h"
#include "menu/MenuScript.h"
#include "platform/ads/SimulatedAdClient.h"
#include "play/PlayScript.h"
#include "scenes/Boot.h"
#include "tools/sim/BoardInvariants.h"

namespace sim {

namespace {

// The play screen's step once the final panel has settled.
constexpr int kFinalPanelSettled = 2900;

}  // namespace

Session::Session(const SessionOptions& o) : opt_(o) {
    eng::HeadlessConfig cfg;
    cfg.seed = o.seed;
    cfg.frameTime = 1.0f / o.fps;
    cfg.captureLog = false;  // a long run would keep every line
    app_ = std::make_unique<eng::HeadlessApp>(cfg);
    eng::Engine& e = app_->engine();
    // Has to be stored before BootGame() starts the game. A count of 0 writes nothing.
    if (o.recordAllCount > 0) e.prefs().setInt("RecordAllCount", o.recordAllCount);
    GameServices services;
    services.ads = std::make_unique<eng::SimulatedAdClient>(e);
    services.adSettings = o.adSettings;
    BootGame(e, std::move(services));
    lastScene_ = e.sceneName();
    player_ = std::make_unique<autoplay::AutoPlayer>(e);
}

// Members are destroyed in reverse order of declaration, so player_, which was built on the
// engine, goes before app_, which owns it.
Session::~Session() = default;

std::vector<std::string> Session::takeViolations() {
    std::vector<std::string> out;
    out.swap(violations_);
    return out;
}

void Session::step() {
    // Taken before the frame, for noteBoardEvents() to compare with afterwards. The board is kept
    // as an ObjRef and looked up again later, because the frame may remove it.
    const MakeCube* b = engine().findBehaviour<MakeCube>();
    boardObj_ = b ? &b->gameObject() : nullptr;
    boardRepTime_ = b ? b->RepTime : 0;
    boardRunStep_ = b ? b->RunStep : 0;

    app_->step();

    if (current_) noteBoardEvents();
    // Reacts to the change of scene, so a stay in the menu counts as one visit however many frames
    // it lasts.
    if (engine().sceneName() != lastScene_) {
        lastScene_ = engine().sceneName();
        if (lastScene_ == "Menu") noteMenuVisit();
    }
    if (opt_.checkInvariants) {
        std::vector<std::string> broken;
        if (CheckBoardInvariants(engine(), broken) > 0)
            for (auto& line : broken)
                violations_.push_back("frame " + std::to_string(engine().frameCount()) + ": " +
                                      line);
    }
}

void Session::noteBoardEvents() {
    // Only the board that was there before the frame and still is: a new play scene starts over.
    eng::GameObject* obj = boardObj_.get();
    const MakeCube* b = obj ? obj->getComponent<MakeCube>() : nullptr;
    if (!b) return;
    const PlayScriptShared& shared = SharedState(engine()).PlayScript;
    const bool cardsLeft = shared.CardAmount > 0;
    // Counts the one frame in which RunStep goes from 1001 to 1002, so a board that stays at 1002
    // isn't counted again. A cleared board has no pairs either, hence the test for cards left
    // before calling it a dead end.
    if (boardRunStep_ == 1001 && b->RunStep == 1002) {
        ++current_->boards;
        if (shared.enPairAmounmt == 0 && cardsLeft) ++current_->deadEnds;
    }
    // A re-deal is the frame in which RepTime runs out: 0.01 before and -0.006 after counts once,
    // and the next frame starts at or below 0 and doesn't.
    if (boardRepTime_ > 0 && b->RepTime <= 0) {
        ++current_->autoRedeals;
        if (shared.enPairAmounmt == 0 && cardsLeft) ++current_->deadEnds;
    }
}

void Session::noteMenuVisit() {
    // Every visit to the menu finds the same objects: nothing of a game outlives it.
    size_t n = GameObjectCount(engine());
    // The first visit sets the number that later visits are held to; more objects and fewer are
    // both reported. The count has already gone up when the message is built, so the second visit
    // reads "menu visit 2".
    if (menuVisits_++ == 0)
        menuObjects_ = n;
    else if (n != menuObjects_)
        violations_.push_back("menu visit " + std::to_string(menuVisits_) + ": " +
                              std::to_string(n) + " objects, " + std::to_string(menuObjects_) +
                              " at the first visit");
}

// Steps no frame if the scene is already there, and a scene reached on the very last frame still
// counts.
bool Session::runUntilScene(const std::string& name, int maxFrames) {
    for (int i = 0; i < maxFrames && engine().sceneName() != name; ++i)
        step();
    return engine().sceneName() == name;
}

bool Session::pressUntilScene(const std::string& button, const std::string& scene) {
    // A press can land while a screen is still locked or an ad covers it: press again a little
    // later, as a person would.
    const int retryFrames = static_cast<int>(opt_.fps * 0.5f) + 1;
    for (int attempt = 0; attempt < 40; ++attempt) {
        player_->tapUi(button);
        if (runUntilScene(scene, retryFrames)) return true;
    }
    return false;
}

// The limits are in seconds of game time, turned into frames with the rate cut to a whole number:
// 59.94 counts as 59. A rate below 1 would leave no frames to wait.
bool Session::startGame(int mode, std::string& failure) {
    const int fps = static_cast<int>(opt_.fps);
    if (!runUntilScene("Menu", 30 * fps)) {
        failure = "the menu did not open";
        return false;
    }
    // The menu's first frame and its input lock.
    step();
    step();
    // Waits up to 10 seconds for the lock to end. If it hasn't, the press goes ahead and its
    // retries cover the rest.
    if (MenuScript* m = engine().findBehaviour<MenuScript>())
        for (int i = 0; i < 10 * fps && m->keyBusyTime() > 0; ++i)
            step();
    const std::string button = mode == 1 ? "MenuGroup/Canvas/PbHard" : "MenuGroup/Canvas/PbEasy";
    if (!pressUntilScene(button, "MainGame")) {
        failure = "the mode button did not start a game";
        return false;
    }
    return true;
}

GameStats Session::playGame(int mode) {
    std::string failure;
    if (!startGame(mode, failure)) {
        // The game never began, so its counts stay 0. Rules broken on the way stay in the session
        // for the next takeViolations().
        GameStats stats;
        stats.mode = mode;
        stats.failure = failure;
        return stats;
    }
    return playStartedGame(mode);
}

GameStats Session::playStartedGame(int mode) {
    GameStats stats;
    stats.mode = mode;
    current_ = &stats;
    // The player's counters run on from game to game, so this game's share is the difference.
    const int pairsBefore = player_->pairsRemoved(), tapsBefore = player_->tapsSent();
    const int maxFrames = static_cast<int>(opt_.maxGameSeconds * opt_.fps);
    PlayScript* play = engine().findBehaviour<PlayScript>();
    // Ends at the settled final panel, at a dead end, when the play screen is gone or when the
    // frames run out (216000 for 3600 seconds at 60 fps). The play script is looked up again after
    // each step because the frame may have closed its scene.
    while (stats.frames < maxFrames && play && play->gameOverType() != kFinalPanelSettled &&
           stats.deadEnds == 0) {
        player_->beforeFrame(app_->frameTime());
        step();
        ++stats.frames;
        play = engine().findBehaviour<PlayScript>();
    }
    // Must be cleared before returning, as it points at a local; the frames on the way back to the
    // menu would otherwise be counted too.
    current_ = nullptr;
    stats.pairs = player_->pairsRemoved() - pairsBefore;
    stats.taps = player_->tapsSent() - tapsBefore;
    if (play) stats.clock = play->currentRunTime();
    stats.finished = play && play->gameOverType() == kFinalPanelSettled;
    // A dead end isn't a failure: it leaves finished false and is told by deadEnds.
    if (!stats.finished && stats.deadEnds == 0)
        stats.failure = play ? "no final panel after " + std::to_string(stats.frames) + " frames"
                             : "the play screen closed during the game";

    // Back to the menu: Home on the final panel, or on the top panel of a board with no move.
    const std::string home =
        stats.finished ? "FinalPanel/FinalPass/Canvas/PbHome" : "MenuPanel/Canvas/PbHome";
    // Home is pressed before the failure text is looked at, so a failed game also returns to the
    // menu, and its first failure is kept.
    if (engine().sceneName() == "MainGame" && !pressUntilScene(home, "Menu") &&
        stats.failure.empty())
        stats.failure = "Home did not lead back to the menu";
    // Taken after the return, so that what the menu visit finds left over is put down to this
    // game.
    stats.violations = takeViolations();
    return stats;
}

}  // namespace sim

// Plays the game from inside the program, for screen tests, measurements and demonstrations:
// it presses the menu's mode button, taps a removable pair on the board, asks for a hint and can
// play on to the final panel, and then on through more games. Every press goes through the engine's
// input queue at the screen point a player would touch. It also names the moments screenshots are
// taken at.
#pragma once

#include <string>

#include "app/desktop/Moments.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/GameSeries.h"
#include "platform/Engine.h"

namespace app {

struct DriverOptions {
    int mode = -1;           // -1: touch nothing; 0 easy, 1 hard: press that button on the menu
    bool tapPair = false;    // select a tile, then its partner, then ask for a hint
    bool playToEnd = false;  // go on removing pairs until the final panel
    bool cursor = false;     // first show the keys' cursor, select a tile with it, move it on
    bool pause = false;      // after the hint, pause (the cover's moment) and resume
    // Seconds in the menu before the mode button is pressed (the menu's animations are over by
    // "menu_later").
    float menuSeconds = 2.0f;
    bool showHelp = false;  // open the help picture then, and choose the mode a second later
    // 0: the one game, which stays on its final panel. N: once the first game is over, its
    // final panel is counted and left through the menu for further games of the mode, until N
    // are finished (with playToEnd).
    int games = 0;
};

class GameDriver {
  public:
    GameDriver(eng::Engine& engine, DriverOptions options)
        : engine_(engine), opt_(options), player_(engine), series_(engine, options.mode) {}

    // Looks at the game and queues at most one press; call before each frame.
    void beforeFrame(float dt);
    // Moments reached by the last frame (Record is 1.5 s after Final), each reported once.
    Moments takeMoments();
    // Games played to their final panel and seen there for a moment (counted when `games` is
    // set).
    int gamesFinished() const { return inSeries_ ? series_.gamesFinished() : 0; }

  private:
    enum class Step {
        Menu,
        Cursor,
        WaitBoard,
        First,
        Second,
        AfterPair,
        Hint,
        Pause,
        Playing,
        Done
    };
    void reach(Moment moment);
    void noteScene(float dt);
    void noteMoments(float dt);
    void stepMenu();
    void stepFirstTapped();
    void stepSecondTapped();
    void stepCursor();
    void stepPause();
    // Where to go when a pair has to be looked for again.
    Step searchStep() const;
    // Taps the first tile of the first removable pair and waits `wait` seconds on success.
    void tapFirstOfPair(float wait);

    eng::Engine& engine_;
    DriverOptions opt_;
    autoplay::AutoPlayer player_;  // its looks and taps; the sequence of moments is ours
    autoplay::GameSeries series_;  // plays on once the first game has come to its end
    bool inSeries_ = false;
    Step step_ = Step::Menu;
    float wait_ = 0;
    float inScene_ = 0;
    float sinceFinal_ = -1;
    float helpOpened_ = -1;  // time in the menu the help picture was opened at
    std::string scene_;
    autoplay::Pair pair_{};
    bool hintDone_ = false;
    int keysPressed_ = 0;  // of the cursor's moment
    bool cursorWaited_ = false;
    bool paused_ = false;
    Moments reached_, pending_;
};

}  // namespace app

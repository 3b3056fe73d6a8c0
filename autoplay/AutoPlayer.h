// An autoplayer that plays like a person: it reads which pairs are removable from the board,
// projects a tile's "Card" collider to the screen with the play camera and presses the pointer
// there, so every tap goes through the engine's input and the play screen's ray pick. It also
// presses the menu's and panels' buttons by their scene paths or their bound operations.
//
// It drives any engine: the headless one of the tests and the simulation, or the desktop
// program's in its demonstration and measuring runs. Call `beforeFrame` before each frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/PairFinder.h"
#include "platform/Engine.h"

class MakeCube;
class PlayScript;

namespace autoplay {

using pairs::Cell;
using pairs::Pair;

class AutoPlayer {
  public:
    struct Options {
        float thinkTime = 0.25f;  // seconds between the player's taps
        float giveUpTime = 1.5f;  // a tap with no visible effect is retried after this
    };
    explicit AutoPlayer(eng::Engine& engine);
    AutoPlayer(eng::Engine& engine, Options options);

    // Plays on: looks at the screen and queues at most one tap for the next frame.
    void beforeFrame(float dt);

    // ---- What the player sees ----
    MakeCube* board() const;
    PlayScript* play() const;
    // Whether the board in play is dealt, idle and takes taps.
    bool boardReady() const;
    bool holdsTile(Cell c) const;
    std::vector<Pair> removablePairs() const;
    // Where a tap lands on the tile in cell c, or nothing when the tile cannot be seen.
    std::optional<eng::Vec2> screenPointOfTile(Cell c) const;
    // Centre of a UI object by scene path; nothing when it is missing or hidden.
    std::optional<eng::Vec2> screenPointOfUi(const std::string& path) const;

    // ---- Taps, for the next frame; false when the target cannot be seen ----
    bool tapTile(Cell c);
    bool tapUi(const std::string& path);
    // The first active button bound to `operation` (and to `argument`, when given).
    bool pressButton(const std::string& operation, std::optional<int> argument = std::nullopt);

    int pairsRemoved() const { return pairsRemoved_; }
    int tapsSent() const { return tapsSent_; }

  private:
    enum class State { Idle, FirstTapped, SecondTapped };
    void tap(eng::Vec2 p);

    eng::Engine& engine_;
    Options opt_;
    State state_ = State::Idle;
    Pair pair_{};
    float wait_ = 0;      // seconds until the next action
    float sinceTap_ = 0;  // seconds since the last tap
    int pairsRemoved_ = 0;
    int tapsSent_ = 0;
};

}  // namespace autoplay

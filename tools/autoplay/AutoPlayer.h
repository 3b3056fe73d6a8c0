// An autoplayer that plays like a person: it reads which pairs are removable from the board's
// grids, projects a tile's "Card" collider to the screen with the play camera and presses the
// pointer there, so every tap goes through the engine's input and the play screen's ray pick.
// It also presses the menu's and panels' buttons by their scene paths.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/headless/Headless.h"

class MakeCube;
class PlayScript;

namespace autoplay {

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

struct Pair {
    Cell a, b;
};

// Whether the tiles in cells a and b join by at most three straight segments through empty
// cells of the board and its one-cell frame (the board's own rule, checked independently).
bool Connects(Cell a, Cell b);
// Every removable pair on the board now, in scan order (rows from the lowest, then columns).
std::vector<Pair> RemovablePairs();

class AutoPlayer {
  public:
    struct Options {
        float thinkTime = 0.25f;  // seconds between the player's taps
        float giveUpTime = 1.5f;  // a tap with no visible effect is retried after this
    };
    explicit AutoPlayer(eng::HeadlessApp& app);
    AutoPlayer(eng::HeadlessApp& app, Options options);

    // Looks at the screen and queues at most one tap for the next frame; call before each frame.
    void beforeFrame();
    // Runs frames, playing, until `done` holds; false when maxFrames ran out.
    bool playUntil(const std::function<bool()>& done, int maxFrames);

    // Where a tap lands on the tile in cell c, or nothing when the tile cannot be seen.
    std::optional<eng::Vec2> screenPointOfTile(Cell c) const;
    // Centre of a UI object by scene path; nothing when it is missing or hidden.
    std::optional<eng::Vec2> screenPointOfUi(const std::string& path) const;
    // Taps the centre of a UI object (for the next frame); false when it cannot be seen.
    bool tapUi(const std::string& path);

    MakeCube* board() const;
    PlayScript* play() const;
    int pairsRemoved() const { return pairsRemoved_; }
    int tapsSent() const { return tapsSent_; }

  private:
    enum class State { Idle, FirstTapped, SecondTapped };
    bool boardReady() const;
    bool tapTile(Cell c);

    eng::HeadlessApp& app_;
    Options opt_;
    State state_ = State::Idle;
    Pair pair_{};
    float wait_ = 0;      // seconds until the next action
    float sinceTap_ = 0;  // seconds since the last tap
    int pairsRemoved_ = 0;
    int tapsSent_ = 0;
};

}  // namespace autoplay

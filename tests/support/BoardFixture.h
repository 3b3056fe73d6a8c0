// Test support for the board: a play scene holding only the board's content on the headless
// engine, and boards drawn as text for the pure rules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/DrawLineProc.h"
#include "board/MakeCube.h"
#include "platform/headless/Headless.h"

namespace boardtest {

// Lays out a board from rows of text, the first row being the highest map row: '.' empty cell,
// 's' obstacle, 'A'..'Z' a tile of face 0..25. Sets the bounds; returns the tile count. Tile
// indices run in board order (lowest row first).
int SetBoard(MakeCubeShared& board, const std::vector<std::string>& rows);

// A board controller on an engine of its own, for the pure rules: no scene and no frames, just
// the controller (created, not started) and the grids it works on.
class RuleBoard {
  public:
    RuleBoard();
    MakeCube& mc() { return *mc_; }
    MakeCubeShared& grids() { return SharedState(app_.engine()).MakeCube; }
    int set(const std::vector<std::string>& rows) { return SetBoard(grids(), rows); }

  private:
    eng::HeadlessApp app_;
    MakeCube* mc_;
};

// The play scene's board part on a headless engine, first frame already run.
class BoardScene {
  public:
    struct Options {
        int selLevel = 0;
        int recordAllCount = -1;  // -1: key absent
        uint64_t seed = 1;
        float frameTime = 1.0f / 60.0f;
        int width = 1080, height = 1920;
    };
    BoardScene();
    explicit BoardScene(const Options& options);

    eng::HeadlessApp& app() { return *app_; }
    eng::Engine& engine() { return app_->engine(); }
    GameState& shared() { return SharedState(engine()); }
    MakeCube& board() { return *board_; }
    DrawLineProc& line() { return *line_; }

    // "StartNewLevel" and the frames up to the first lay-out.
    void startStage(int stage);
    // The object a tap picks on the tile in cell (x, y): its "Cards/Card", or nullptr.
    eng::GameObject* cardAt(int x, int y);
    // Sends "SeledObject" with the picked card of cell (x, y).
    void tap(int x, int y);
    // Frames until the board accepts input and no count or reshuffle is pending.
    bool waitIdle(int maxFrames = 600);

  private:
    std::unique_ptr<eng::HeadlessApp> app_;
    MakeCube* board_ = nullptr;
    DrawLineProc* line_ = nullptr;
};

}  // namespace boardtest

// The game's class-wide fields: one copy per engine, shared by every behaviour of the game and
// surviving scene switches. Each group bears the name of the class the fields belong to, so
// `Shared().PlayScript.FinalFlag` reads as the play screen's `FinalFlag`. The engine owns the
// state (it is made with the first behaviour that asks and goes with the engine), so a fresh
// engine is a fresh game.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Engine.h"

class SpecialEffectsScript;

// What a grid cell of `childCubeObjIdx` holds: empty, a tile's index, or an obstacle's code.
namespace cell {
constexpr int Empty = -1;
constexpr int FirstTile = 1;
constexpr int LastTile = 1000;
// Obstacles are coded by their cell, so that no two share a code.
constexpr int ObstacleBase = 1100;
constexpr int ObstacleCode(int x, int y) {
    return ObstacleBase + 100 * x + y;
}
constexpr bool IsTile(int v) {
    return v >= FirstTile && v <= LastTile;
}
constexpr bool IsObstacle(int v) {
    return v > LastTile;
}
}  // namespace cell

// What a cell of a decoded map (`childCubeObjDef`) holds: the map's own characters.
namespace mapcode {
constexpr int None = 0;        // outside the map
constexpr int Tile = '.';      // a tile is dealt here
constexpr int Obstacle = 's';  // an obstacle stands here
constexpr int Open = 'x';      // open ground: no tile, nothing in the way
// Whether a character of a map's text is a cell (anything else is skipped).
constexpr bool IsCell(int ch) {
    return ch == Tile || ch == Obstacle || ch == Open;
}
}  // namespace mapcode

// The board's grids, bounds and class-wide counters.
struct MakeCubeShared {
    static constexpr int GridSide = 50;                            // cells per axis of every grid
    static constexpr int MapSlots = 10;                            // stage slots of the map grid
    using Grid = std::array<std::array<int, GridSide>, GridSide>;  // [x][y]

    // Origins of the four board slots.
    static constexpr std::array<eng::Vec3, 4> DefaultFrameDefPos() {
        return {{{-4.5f, 0, -2.3f}, {-1.5f, 0, -2.3f}, {1.5f, 0, -2.3f}, {4.5f, 0, -2.3f}}};
    }
    // Faces 0..34, then 0.
    static constexpr std::array<int, 36> DefaultTabDefInit() {
        std::array<int, 36> t{};
        for (int i = 0; i < 35; ++i)
            t[i] = i;
        t[35] = 0;
        return t;
    }

    // Empty, a tile's index or an obstacle's code (see `cell`).
    Grid childCubeObjIdx{};
    // Face of the tile in a cell (0..33), the obstacle's code, or 0 after a removal.
    Grid childCubeObjType{};
    // Map grid per stage, in map codes (see `mapcode`); 0 where the map has no cell.
    std::array<Grid, MapSlots> childCubeObjDef{};
    int DefMaxX = 0;
    int DefMaxY = 0;
    std::array<eng::Vec3, 4> FrameDefPos = DefaultFrameDefPos();
    std::array<int, 36> TabDefInit = DefaultTabDefInit();
    // Running total inside a pair count.
    int enPairAmounmt = 0;
    // Seconds left of a shown hint.
    float ShowHintTime = 0;

    bool IsTileCell(int x, int y) const { return cell::IsTile(childCubeObjIdx[x][y]); }
    // A tile or an obstacle: what a path cannot pass.
    bool Blocks(int x, int y) const { return childCubeObjIdx[x][y] > 0; }
    // All three grids back to zeros.
    void ClearGrids() {
        childCubeObjIdx = {};
        childCubeObjType = {};
        childCubeObjDef = {};
    }
};

// Sound cues: what a behaviour writes into `PlayAudioIndex` to have the play screen play a clip.
// Every value has its meaning, also those nothing raises: they play their clip, or clear the
// slot without a sound, if they are ever written.
enum SoundCue : int {
    AIDX_Paired = 1,
    AIDX_Dick = 2,
    AIDX_Reshuffle = 3,
    AIDX_Final = 4,
    AIDX_GameOver = 5,
    AIDX_Good = 6,
    AIDX_Start = 7,
    AIDX_Shake = 8,
    AIDX_ShakeDown = 9,
    AIDX_Shift = 10,
    AIDX_Next = 11,
    AIDX_Hint = 12,
};

// The play screen's fields that the board and the panels read.
struct PlayScriptShared {
    int PlayAudioIndex = -1;  // pending sound cue, -1 none
    int FinalFlag = 0;        // 1 once the last pair of the board in play is gone
    int enPairAmounmt = 0;    // removable pairs on the board
    int CardAmount = 0;       // tiles left on the board
    int PairsRemoved = 0;     // pairs removed since the program started, by any board
};

// The menu's selection, and the board's deal buffer.
struct MenuScriptShared {
    int SelLevel = 0;  // 0 easy, 1 hard
    int SelStyle = 0;  // tile style; no control changes it
    bool SelSoundFlag = true;
    int HintCount = 0;       // hints left in this game
    int ReshuffleCount = 0;  // reshuffles of this game, counted downwards from 0
    std::array<int, 310> TabDefBuf{};
};

// The start-up controller's language, date and requests to the advertising step machine.
struct StartScriptShared {
    std::string Langauge;
    int SystemNowYear = 0;
    bool InterstitialShowFlag = false;
    bool InterstitialReloadFlag = false;
    bool InterstitialCloseFlag = false;
    bool BannerViewReloadFlag = false;
    bool BannerViewCloseFlag = false;
    // Ad-network identifiers, set when the game boots.
    std::string AD_BANNER_ID;
    std::string AD_INTER_ID;
    std::string AD_REWARD_ID;
    std::string APPID;
    std::string TEST_ID;
};

// The player's settings other than the sound switch (which is the menu's SelSoundFlag), as the
// store holds them; state/Settings.h reads and interprets them.
struct SettingsShared {
    bool VibrationOn = true;
    int Motion = 0;    // 0 as the system asks, 1 reduced, 2 full
    int Language = 0;  // 0 the system's, 1 English, 2 Chinese
    // The system's language as start-up found it (both Chinese variants read "Chinese").
    std::string SystemLanguage;
};

// The bonus game's dealt cards.
struct BonusScriptShared {
    std::vector<eng::ObjRef> childCubeObj;  // the latest deal, first MaxActCard slots
    bool SeledCardOpened = false;           // true once the selected card has finished opening
};

// One step and one status for every timed move: each instance's frame advances the same step.
struct SelfMoveToPosShared {
    int ObjectStep = 0;
    int ObjectStatus = 0;
};

struct SpecialEffectsScriptShared {
    // The live effect spawner; the spawner clears it when it goes, so it never dangles.
    SpecialEffectsScript* Instance = nullptr;
};

// How far booting went.
struct BootShared {
    // The object templates, sprites and clips that every scene after the start-up one uses.
    bool TemplatesRegistered = false;
};

struct GameState {
    BootShared Boot;
    MakeCubeShared MakeCube;
    PlayScriptShared PlayScript;
    MenuScriptShared MenuScript;
    StartScriptShared StartScript;
    SettingsShared Settings;
    BonusScriptShared BonusScript;
    SelfMoveToPosShared SelfMoveToPos;
    SpecialEffectsScriptShared SpecialEffectsScript;
};

// The game state of an engine.
inline GameState& SharedState(eng::Engine& engine) {
    return engine.appState<GameState>();
}

// Base of the behaviours that read or write the class-wide fields. A behaviour finds its
// engine's state once, on its first access (its first frame at the latest), and keeps the
// reference: the engine's state outlives every behaviour of it, and reaching it costs what a
// class-wide field costs. A copy (a clone of a template) finds the state of its own engine.
template <class Derived>
class GameScript : public eng::Script<Derived> {
  public:
    GameScript() = default;
    GameScript(const GameScript& other) : eng::Script<Derived>(other) {}
    GameScript& operator=(const GameScript& other) {
        eng::Script<Derived>::operator=(other);
        return *this;
    }

    GameState& Shared() const {
        if (!shared_) shared_ = &SharedState(this->engine());
        return *shared_;
    }

  private:
    mutable GameState* shared_ = nullptr;
};

// MakeCube: the board controller of the play scene.
//
// One instance lives on the scene object "Scripts" and runs the puzzle of every board of one game:
// the level maps and their ground, the deal, the per-frame timers, the path rule, taps, the pair
// count with hint and reshuffle, and the connection line. Its operations are spread over the
// MakeCube*.cpp files by topic; the grids and bounds are class-wide so the whole board reads them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/Engine.h"
#include "state/GameState.h"

class AniCellScript;

namespace board_defaults {
// "fruit_01".."fruit_36".
inline std::array<std::string, 36> FruitNames() {
    std::array<std::string, 36> n;
    for (int i = 0; i < 36; ++i)
        n[i] = std::string("fruit_") + (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
    return n;
}
}  // namespace board_defaults

class MakeCube : public GameScript<MakeCube> {
  public:
    // Cell animation kinds handed to SetAniCellsToStart.
    static constexpr int ANI_START = 1;
    static constexpr int ANI_SElED = 2;
    static constexpr int ANI_NORMAL = 3;
    static constexpr int ANI_REMOVE = 4;

    static constexpr int GridSide = MakeCubeShared::GridSide;
    static constexpr int MapSlots = MakeCubeShared::MapSlots;
    static constexpr int TileSlots = 500;     // per-tile arrays, by tile index
    static constexpr int AniCellSlots = 300;  // cell animations, by tile index
    // Largest map the grids hold: the frame column and the 20 scanned rows above the map must
    // stay inside the grids, and tile index 0 is never handed out.
    static constexpr int MaxMapCells = GridSide - 2;
    static constexpr int MaxMapRows = GridSide - 21;
    static constexpr int MaxMapTiles = AniCellSlots - 2;

    using Grid = MakeCubeShared::Grid;

    // ---- Grids, bounds, stage ----
    int ExtDefMaxY = 0;
    std::array<int, 5> CardDefAmounts{};
    int CardDefAmount = 0;
    int RunSelStage = 0;
    int SelLevel = 0;
    int RecordCount = 0;

    // ---- Tiles and faces ----
    std::array<eng::ObjRef, TileSlots> childCubeObj{};
    std::array<eng::Vec3, TileSlots> childCubeObjOrgPos{};
    std::array<eng::Vec3, TileSlots> childCubeObjNewPos{};
    int MaxCardStyle = 34;
    std::array<std::string, 36> TabDefFruitSpritesName = board_defaults::FruitNames();
    float MasterScale = 1.0f;

    // ---- Layout and ground ----
    eng::ObjRef FrameGroups;
    std::array<eng::ObjRef, 10> FrameGroup{};
    float MasterStepX = 0.285f;
    float MasterStepY = 0.345f;
    float RateWH = 0;
    float ScreenOffsetY = 0;

    // ---- Frame loop ----
    int RunStep = 0;
    float StepTime = 0;
    float RepTime = 0;
    float BusyTime = 0;
    float StartCheckEnPairAmountTime = 0;
    eng::ObjRef MoundGroup;
    float MoundAllTime = 0;

    // ---- Path search results ----
    int TrackPosCount = 0;
    eng::Vec3 TrackPos0{};
    eng::Vec3 TrackPos1{};

    // ---- Selection and removal ----
    int SeledCount = 0;
    std::string SeledName0;
    int SeledIndex0 = 0;
    int TouchLocXR = 0, TouchLocYR = 0;
    int TouchLocX0 = 0, TouchLocY0 = 0;
    int TouchLocX1 = 0, TouchLocY1 = 0;
    eng::ObjRef SeledExp;
    eng::ObjRef SeledExp1;
    float MasterStepZ = 0.187f;

    // ---- Tile cell animation ----
    // A tile's animation behaviour, valid only while `tile` still is the tile object it sits on.
    struct AniCellSlot {
        eng::ObjRef tile;
        AniCellScript* script = nullptr;
    };
    std::array<AniCellSlot, AniCellSlots> AniCellScripts{};
    int childCubeMaskIdx0 = -1;

    // ---- Pairs, hint, reshuffle ----
    int enPairHitX1 = -1, enPairHitY1 = -1;
    int enPairHitX2 = -1, enPairHitY2 = -1;
    eng::ObjRef childCubeHint0;
    eng::ObjRef childCubeHint1;
    int ShowHintStep = 0;
    float ShowHintStepTime = 0;
    std::array<eng::Vec3, 2> ShowHintOrgPos{};
    std::array<eng::Vec3, 2> ShowHintNewPos{};

    // ---- Connection line ----
    eng::ObjRef ScriptsManager;
    eng::Vec3 SeledPos0{};
    eng::Vec3 SeledPos1{};

    // Rotation handed to the next clone; identity between clones.
    eng::Quat quatAng{};

    // ---- Engine steps ----
    void Awake() override;
    void Start() override;
    void Update() override;
    bool OnMessage(std::string_view name, const eng::MsgArg& arg) override;

    // ---- Level loading ----
    struct MapSize {
        int W = 0, R = 0, N = 0;
        bool refused = false;  // past the grid limits: the slot is left empty
    };
    // Decodes a map into the board's childCubeObjDef[stage] (cleared first). A map past the
    // limits is refused and leaves the slot empty with all sizes 0.
    static MapSize DecodeLevelMap(MakeCubeShared& board, std::string_view map, int stage);
    void Start1();
    void CopyLevelBuffer0(int idx);
    void ReadRecord(int rei);
    void CleanMem();

    // ---- Deal ----
    void StartNewLevel(int idx);
    void ClearAllObject();
    void InitData(int red, int rel);
    void CreateCube(int red, int rel, int levelidx);
    void ChangeSprite(eng::GameObject* obj, int rei);
    void RandomStartup(bool flag, int levelidx);

    // ---- Layout and ground ----
    static float ScreenOffsetFor(float rateWH);
    // Inline: the path rule places the corners of every path it finds with them.
    float CaleLocPointX(int rex) const {
        const MakeCubeShared& b = Shared().MakeCube;
        float h = (b.DefMaxX % 2 != 0) ? 0.5f : 1.0f;
        return MasterStepX * (static_cast<float>(rex - 1 - b.DefMaxX / 2) + h);
    }
    float CaleLocPointY(int rey) const {
        return ScreenOffsetY +
               MasterStepY * (static_cast<float>(rey - 1 - Shared().MakeCube.DefMaxY / 2) + 0.85f);
    }
    void InitFrame();
    void CreateFrame(int idx);

    // ---- Path search ----
    // The walks below take the grids that CaleMatch reached once, as `b`; the pair count hands
    // its own reference to the second form.
    int CaleMatch(int sel2Y, int sel2X, int sel1Y, int sel1X);
    int CaleMatch(const MakeCubeShared& b, int sel2Y, int sel2X, int sel1Y, int sel1X);
    // How far tile 2's four walks run before a cell blocks them: the cells from minX to maxX of
    // its row and from minY to maxY of its column are free (tile 2's own cell aside).
    struct Reach {
        int minX, maxX, minY, maxY;
    };
    static Reach ReachOf(const MakeCubeShared& b, int y, int x);
    // Whether every walk from the tile in (x, y) stops at its first cell (its reach is the tile
    // alone): then only a neighbour joins it. Four reads.
    static bool Enclosed(const MakeCubeShared& b, int y, int x);
    bool CheckCard2Line(const MakeCubeShared& b, const Reach& r2, int sel2Y, int sel2X, int y1,
                        int x1);
    bool CheckSamedLineX(const MakeCubeShared& b, int y2, int x2, int y1, int x1);
    bool CheckSamedLineY(const MakeCubeShared& b, int y2, int x2, int y1, int x1);
    void CaleTrackPoint(const MakeCubeShared& b, int y2, int x2, int y1, int x1);

    // ---- Selection and removal ----
    void SeledObject(eng::GameObject* obj);
    // Decodes the cell of a tile name "MJ:i:x:y"; false for a name that does not carry one.
    bool GetTouchedIndexXY(std::string_view str);
    void CreateExp(eng::Vec3 pos);
    void CreateExp1(eng::Vec3 pos);

    // ---- Tile cell animation ----
    void SetAniCellsToStart(int idx, int type);
    void ShowMaskCube0();
    void HideMaskCube0();
    // The selected tile is marked so that a still picture shows it: a frame on its top (the
    // tile's child of this name, shown while selected) and a tint of its box, besides the bob.
    static constexpr const char* SelectedMarkName = "SelectedMark";
    static constexpr eng::Color TileColor{1.0f, 0.96f, 0.86f, 1};
    static constexpr eng::Color SelectedTileColor{0.70f, 0.83f, 1.0f, 1};
    void MarkSelected(int idx, bool selected);

    // ---- Pairs, hint, reshuffle ----
    int CheckEnPairAmount();
    int ReshuffleProc();
    void SetReshuffle(int rei);
    void SetHint(int rei);
    void UpdateShowHint(float dtime);

    // ---- Connection line ----
    void DrawLine(int type);
    eng::Vec3 FixedSeledObjectPos(int x1, int y1) const;

  private:
    void RemovePair();
    eng::GameObject* TileObject(int idx) const;
    void DestroyHintArrows();
};

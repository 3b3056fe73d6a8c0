// Board model and level loading: creation, first frame, map choice and decoding, messages.
#include <algorithm>
#include <variant>

#include "board/LevelTable.h"
#include "board/MakeCube.h"

namespace {

// An int argument of a named message, also accepted as a float.
int IntArg(const eng::MsgArg& arg) {
    if (auto* i = std::get_if<int>(&arg)) return *i;
    if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
    return 0;
}

}  // namespace

void MakeCube::Awake() {
    // The grids start afresh with every board object.
    Shared().MakeCube.ClearGrids();
}

void MakeCube::Start() {
    RateWH = engine().screen().aspect();
    ScriptsManager = engine().find("Scripts");
    MoundGroup = engine().find("MoundGroup");
    CleanMem();
    ScreenOffsetY = ScreenOffsetFor(RateWH);
    SelLevel = Shared().MenuScript.SelLevel;
    ReadRecord(0);
    InitFrame();
    Shared().SelfMoveToPos.ObjectStep = 0;
    Shared().SelfMoveToPos.ObjectStatus = 0;
    Shared().MakeCube.ShowHintTime = 0;
    RepTime = 0;
    BusyTime = 0;
    SeledCount = 0;
    Start1();
}

bool MakeCube::OnMessage(std::string_view name, const eng::MsgArg& arg) {
    if (name == "StartNewLevel") {
        StartNewLevel(IntArg(arg));
    } else if (name == "SeledObject") {
        auto* ref = std::get_if<eng::ObjRef>(&arg);
        SeledObject(ref ? ref->get() : nullptr);
    } else if (name == "SetHint") {
        SetHint(IntArg(arg));
    } else if (name == "SetReshuffle") {
        SetReshuffle(IntArg(arg));
    } else {
        return false;
    }
    return true;
}

void MakeCube::CleanMem() {
    Grid& type = Shared().MakeCube.childCubeObjType;
    for (int x = 0; x < 18; ++x)
        for (int y = 0; y < 18; ++y)
            type[x][y] = 0;
}

void MakeCube::ReadRecord(int) {
    RecordCount = std::clamp(engine().prefs().getInt("RecordAllCount", 0), 0, 1999);
}

void MakeCube::Start1() {
    for (auto& col : Shared().MakeCube.childCubeObjIdx)
        col.fill(cell::Empty);
    int stages = SelLevel != 0 ? 4 : 3;
    for (int s = 0; s < stages; ++s)
        CopyLevelBuffer0(s);
    for (int s = 0; s < stages; ++s)
        CreateFrame(s);
    childCubeMaskIdx0 = -1;
}

void MakeCube::CopyLevelBuffer0(int idx) {
    if (idx < 0 || idx >= MapSlots) return;
    const bool hard = SelLevel != 0;
    const int count =
        static_cast<int>(hard ? LevelTable::TabDefH0.size() : LevelTable::TabDefE0.size());
    // Drawn in every case, also when the introductory map is taken.
    int k = engine().random().range(0, count);
    std::string_view map = hard ? LevelTable::TabDefH0[k] : LevelTable::TabDefE0[k];
    if (!hard && RecordCount <= 0 && idx < static_cast<int>(LevelTable::TabDefED0.size()))
        map = LevelTable::TabDefED0[idx];

    MapSize size = DecodeLevelMap(Shared().MakeCube, map, idx);
    if (size.refused) {
        // Nothing of it is loaded; the bounds of the other stages stay as they are.
        engine().log("CopyLevelBuffer0 refused " + std::to_string(k));
        CardDefAmounts[std::min(idx, 4)] = 0;
        return;
    }
    if (size.N % 2 != 0)
        engine().log("Count0 ToTal = " + std::to_string(k) + " " + std::to_string(size.N));
    Shared().MakeCube.DefMaxX = size.W + 1;
    Shared().MakeCube.DefMaxY = size.R + 1;
    ExtDefMaxY = Shared().MakeCube.DefMaxY + 20;
    if (idx < static_cast<int>(CardDefAmounts.size())) CardDefAmounts[idx] = size.N;
}

MakeCube::MapSize MakeCube::DecodeLevelMap(MakeCubeShared& board, std::string_view map, int stage) {
    MapSize out;
    if (stage < 0 || stage >= MapSlots) {
        out.refused = true;
        return out;
    }
    Grid& slot = board.childCubeObjDef[stage];
    for (auto& col : slot)
        col.fill(0);

    // First pass: widest row and row count. Also the widest column the cell pass will reach,
    // which counts unknown characters too, so the limits guard every write below.
    int w = 0, reach = 0, widestReach = 0;
    for (char ch : map) {
        if (ch == 'z') break;
        if (ch == '-') {
            ++out.R;
            out.W = std::max(out.W, w);
            widestReach = std::max(widestReach, reach);
            w = reach = 0;
        } else {
            if (mapcode::IsCell(ch)) ++w;
            if (ch == mapcode::Tile) ++out.N;
            ++reach;
        }
    }
    widestReach = std::max(widestReach, reach);
    if (widestReach > MaxMapCells || out.R > MaxMapRows || out.N > MaxMapTiles) {
        return MapSize{0, 0, 0, true};
    }

    // Second pass: the cells. Row k of the text is row y = R - k.
    int k = 0, c = 0;
    for (char ch : map) {
        if (ch == 'z') break;
        if (ch == '-') {
            ++k;
            c = 0;
        } else {
            ++c;
            if (mapcode::IsCell(ch)) slot[c][out.R - k] = ch;
        }
    }
    return out;
}

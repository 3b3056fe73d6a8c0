// The connection line of a removed pair, handed to DrawLineProc by named messages.
#include <algorithm>

#include "board/MakeCube.h"

eng::Vec3 MakeCube::FixedSeledObjectPos(int x1, int y1) const {
    const eng::Vec3 F = Shared().MakeCube.FrameDefPos[std::clamp(RunSelStage, 0, 3)];
    return {CaleLocPointX(x1) + F.x, F.y, CaleLocPointY(y1) + F.z};
}

void MakeCube::DrawLine(int) {
    SeledPos0 = FixedSeledObjectPos(TouchLocX0, TouchLocY0);
    SeledPos1 = FixedSeledObjectPos(TouchLocX1, TouchLocY1);
    SeledPos0.z -= 0.1f;
    SeledPos1.z -= 0.1f;
    TrackPos0.z -= 0.1f;
    TrackPos1.z -= 0.1f;
    eng::GameObject* scripts = ScriptsManager.get();
    auto& e = engine();
    if (TrackPosCount != 0) {
        e.sendMessage(scripts, "SetLine0", SeledPos0);
        e.sendMessage(scripts, "SetLine1", TrackPos0);
        e.sendMessage(scripts, "SetLine2", TrackPos1);
        e.sendMessage(scripts, "SetLine3", SeledPos1);
    } else {
        // Neighbours: the middle segment joins the tiles, the outer two have no length.
        e.sendMessage(scripts, "SetLine0", SeledPos0);
        e.sendMessage(scripts, "SetLine1", SeledPos0);
        e.sendMessage(scripts, "SetLine2", SeledPos1);
        e.sendMessage(scripts, "SetLine3", SeledPos1);
    }
    e.sendMessage(scripts, "StartLine", 0.4f);
}

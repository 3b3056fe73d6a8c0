// SkyDecorLayout: places the play screen's ornaments where they are seen and cover nothing that
// matters: in the room above and below the board on a tall screen, beside it on a wide one, or
// beside the top panel where the board fills the rest, sized to that room. It follows the
// board's place on the screen (the fitted view, a new screen shape) in every GUI pass.
#pragma once

#include <array>
#include <vector>

#include "platform/Engine.h"
#include "play/ViewFit.h"
#include "state/GameState.h"

class SkyDecorLayout : public GameScript<SkyDecorLayout> {
  public:
    // Spots carrying a ViewAnchor: top left, top right, bottom left, bottom right.
    std::array<eng::ObjRef, 4> spots{};

    void OnGUI() override;

  private:
    std::vector<eng::Vec3> outline_;  // the board's outline, its storage kept between passes
    // What the ornaments were last placed by.
    bool laidOut_ = false;
    struct Laid {
        std::vector<eng::Vec3> outline;
        viewfit::Pose view;
        eng::Screen screen;
        eng::Rect top;
    } laid_;
};

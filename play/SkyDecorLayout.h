// SkyDecorLayout: places the play screen's ornaments where they are seen and cover nothing that
// matters: in the room above and below the board on a tall screen, beside it on a wide one, or
// beside the top panel where the board fills the rest, sized to that room. It follows the
// board's place on the screen (the fitted view, a new screen shape): every GUI pass asks the play
// screen's layout version, and lays the ornaments out again when it changed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Engine.h"
#include "play/PlayScreenRef.h"
#include "state/GameState.h"

class PlayScript;

class SkyDecorLayout : public GameScript<SkyDecorLayout> {
  public:
    // Spots carrying a ViewAnchor: top left, top right, bottom left, bottom right.
    std::array<eng::ObjRef, 4> spots{};

    // The play screen is looked up once, when the layout starts.
    void Start() override;
    void OnGUI() override;

  private:
    void Layout(const PlayScript& play);
    PlayScreenRef play_;
    std::vector<eng::Vec3> outline_;  // the board's outline, its storage kept between passes
    // The play screen's layout version the ornaments were last placed by.
    bool placed_ = false;
    uint64_t placedVersion_ = 0;
};

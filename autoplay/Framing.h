// What a player sees of the board in play, measured the way a finger meets it: where each tile's
// tap target lies on the screen, how large it is, and where the margin ring around the board
// (the cells a connection line may run through) lies. Screen tests, the browser's test queries
// and the framing test all read the board through this.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace autoplay {

struct TileOnScreen {
    std::string name;                  // the tile object's name, "MJ:idx:x:y"
    eng::Vec2 centre;                  // the tap target's middle
    std::array<eng::Vec2, 4> corners;  // the four corners of its top face
    float tapWidth = 0,
          tapHeight = 0;  // across and up-down through the middle, where a tap hits it
};

struct BoardOnScreen {
    std::vector<TileOnScreen> tiles;
    std::vector<eng::Vec2> margin;  // where the line runs through each cell of the margin ring
};

// A picture of the scene on the screen: the rectangle around it, in pixels.
struct PictureOnScreen {
    std::string name;
    float left = 0, top = 0, right = 0, bottom = 0;
    float turn = 0;  // degrees about its own z axis, as the object holds it
};

// The board in play seen by the play camera, in screen pixels; empty outside the play scene.
// Tap sizes are measured by casting the picking ray in steps of `step` pixels.
BoardOnScreen LookAtBoard(eng::Engine& engine, float step = 0.25f);

// The decorations of the menu and the play screen (the title "TitleLogo", the style picture
// "StylePicture", the ornaments "DecorRing", "DecorStar", "DecorLeafL", "DecorLeafR") and the
// hint markers ("HintArrow"), as the main camera sees them.
std::vector<PictureOnScreen> LookAtPictures(const eng::Engine& engine);

}  // namespace autoplay

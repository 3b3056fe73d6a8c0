// What must hold on the board after every frame of the play scene, whatever the player does:
// the tile count agrees with the grid, every face is there an even number of times, and every
// tile object's name says where it lies.
#pragma once

#include <string>
#include <vector>

#include "platform/Engine.h"

namespace sim {

// Checks the board of the scene now (nothing when there is no board) and appends one line per
// broken rule to `out`; returns the number of lines added.
int CheckBoardInvariants(const eng::Engine& engine, std::vector<std::string>& out);

// Objects of the scene that belong to the game, without the ad network's test placeholders,
// which come and go with the network's own timing.
size_t GameObjectCount(const eng::Engine& engine);

}  // namespace sim

// The asset folder, checked at start-up: a game drawn from a missing or incomplete folder would
// show a magenta board with no fruit and no text, so the program stops and says what is missing.
#pragma once

#include <string>

namespace app {

// The first file the game needs that `dir` lacks (every picture and sound the game registers,
// and the font), as a message naming the folder; empty when the folder is complete.
std::string MissingAsset(const std::string& dir);

// MissingAsset, printed on standard error when there is something missing: false then.
bool CheckAssetFolder(const std::string& dir);

}  // namespace app

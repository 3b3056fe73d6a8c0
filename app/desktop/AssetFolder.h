// Where the program finds its pictures, sounds and font: the folder given with --assets, else
// $TWINPATH_ASSETS, else the data folder that installing puts beside the program's own folder.
// Nothing of the build tree is compiled in, so an installed copy works under any prefix (/usr,
// /usr/local, a home folder, /app) and the build's own program finds the build's assets the same
// way (the build lays them out as an install does).
#pragma once

#include <string>

namespace app {

// `option` when given, else `env` when set and not empty, else `fromProgram` taken from the
// folder of `program`, tidied (/usr/games/../share/games/twinpath is /usr/share/games/twinpath).
// Empty when it comes to the program's folder and `program` is empty.
std::string AssetFolder(const std::string& option, const char* env, const std::string& program,
                        const std::string& fromProgram);

// The running program's own file, links followed; empty where the system cannot say.
std::string RunningProgram();

}  // namespace app

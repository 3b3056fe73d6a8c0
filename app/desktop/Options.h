// The desktop program's command line.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace app {

struct Options {
    int width = 540, height = 960;             // window size
    std::string scene = "Start";               // first scene
    int frames = 0;                            // stop after this many frames (0: run until closed)
    std::optional<float> fixedDt;              // frame time of every frame instead of the clock's
    bool fast = false;                         // do not pace the loop to 60 frames per second
    std::string screenshot;                    // PNG written after the last frame
    std::map<std::string, std::string> shots;  // moment -> PNG
    bool exitAfterShots = false;               // stop once every named moment has been written
    int mode = -1;                             // -1: no driver; 0 easy, 1 hard
    bool demo = false;                         // tap a pair and ask for a hint
    bool autoplay = false;                     // play to the final panel
    int games = 0;         // play this many games one after another through the menu, then stop
    bool measure = false;  // print CPU per frame, draw calls and peak memory
    std::string assets;    // asset folder
    std::optional<unsigned long long> seed;
    bool logToStderr = true;      // warnings and errors on standard error
    bool logDiagnostics = false;  // diagnostic lines too
    bool help = false;            // print the usage and stop
    bool version = false;         // print the version and stop
};

// Parses argv; on a bad option returns nothing and sets `error` to a line naming the option and
// what it takes.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
// Every option with what it does.
std::string Usage();

}  // namespace app

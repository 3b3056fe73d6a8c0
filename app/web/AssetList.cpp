// Writes every asset file the game registers (sprites and sound clips), one a line, to the file
// named by the first argument: the web build ships exactly these. Runs under node at build time.
#include <cstdio>
#include <set>
#include <string>

#include "platform/Engine.h"
#include "scenes/Boot.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    eng::Engine engine;
    BootGame(engine, {}, "");
    std::set<std::string> files;
    for (const auto& [path, sprite] : engine.resources().sprites())
        files.insert(sprite->file);
    for (const auto& [name, clip] : engine.resources().clips())
        files.insert(clip->file);
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) return 1;
    for (const std::string& f : files)
        if (!f.empty()) std::fprintf(out, "%s\n", f.c_str());
    return std::fclose(out) == 0 ? 0 : 1;
}

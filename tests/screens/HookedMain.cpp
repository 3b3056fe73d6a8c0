// The desktop program as the screen tests run it: the program a player runs, and with
// --test-hook the layout hook printing what the tests read (LayoutHook.h).
#include <cstring>
#include <memory>
#include <vector>

#include "app/desktop/DesktopProgram.h"
#include "tests/screens/LayoutHook.h"

int main(int argc, char** argv) {
    std::vector<char*> args;
    bool hooked = false;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--test-hook") == 0)
            hooked = true;
        else
            args.push_back(argv[i]);
    }
    app::ObserverFactory hook;
    if (hooked)
        hook = [](eng::Engine& engine) { return std::make_unique<screens::LayoutHook>(engine); };
    return app::RunDesktopProgram(static_cast<int>(args.size()), args.data(), hook);
}

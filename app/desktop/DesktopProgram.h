// The desktop program from its command line to its exit status: options, the window, the
// renderer, the game and its loop. main() is this with no observer; a test program passes one.
#pragma once

#include "app/desktop/LoopObserver.h"

namespace app {

// The exit status: 0, 1 when something the program needs is missing or a screenshot failed, 2
// on a bad command line or scene.
int RunDesktopProgram(int argc, char** argv, const ObserverFactory& makeObserver = {});

}  // namespace app

// The desktop program: the game in a GLFW window, drawn with OpenGL ES, heard through OpenAL,
// with its preferences in a file under the user's data folder.
#include "app/desktop/DesktopProgram.h"

int main(int argc, char** argv) {
    return app::RunDesktopProgram(argc, argv);
}

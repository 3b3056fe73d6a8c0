// The OpenGL ES 3.0 header, the same on the desktop (Mesa) and in the browser (WebGL2).
#pragma once

#include <GLES3/gl3.h>

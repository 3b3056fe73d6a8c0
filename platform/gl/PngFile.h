// Writing a picture to a PNG file, with the reason when it could not be written whole.
#pragma once

#include <string>

namespace gl {

// `rgba` holds `height` rows of `width` pixels, top row first. Empty when the file is written
// whole; else why not (a missing folder, a full disk).
std::string WritePngFile(const std::string& path, int width, int height, const unsigned char* rgba);

}  // namespace gl

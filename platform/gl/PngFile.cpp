/*
 * Encodes a picture as PNG in memory, then writes the bytes to disk and checks the write, the
 * flush and the close, giving back the reason for a failure as text.
 */
#include "platform/gl/PngFile.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace gl {

std::string WritePngFile(const std::string& path, int width, int height,
                         const unsigned char* rgba) {
    // Encoded in memory first: stb's own file writer does not report a failed write.
    std::vector<unsigned char> png;
    auto append = [](void* to, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(to);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba, width * 4))
        return "the picture could not be encoded";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return std::strerror(errno);
    // Cleared so that an older error is not reported as the reason for a short write.
    errno = 0;
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    const bool flushed = written && std::fflush(f) == 0;
    // Saved before fclose, which may set errno itself.
    const int err = errno;
    const bool closed = std::fclose(f) == 0;
    if (written && flushed && closed) return {};
    // When only the close failed, err is normally still 0 and errno holds the reason.
    const int why = err ? err : errno;
    return why ? std::strerror(why) : "the file could not be written whole";
}

}  // namespace gl

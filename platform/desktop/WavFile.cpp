/*
 * Turns the bytes of a WAV file into its format and samples. LoadWav() reads the whole file and
 * hands it to ParseWav(), which walks the chunks, keeps the two it needs in whichever order they
 * come, and checks the format once the walk is done.
 */
#include "platform/desktop/WavFile.h"

#include <fstream>
#include <iterator>

namespace desk {
namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened first: 128 or more shifted by 24 would not fit a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

std::optional<WavData> ParseWav(const std::vector<uint8_t>& b) {
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return std::nullopt;
    WavData w;
    bool haveFormat = false, haveData = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id(b.begin() + at, b.begin() + at + 4);
        uint32_t len = U32(b, at + 4);
        size_t body = at + 8;
        // Compared with the bytes left rather than by adding, so a huge length cannot wrap round.
        if (len > b.size() - body) return std::nullopt;
        if (id == "fmt ") {
            if (len < 16 || U16(b, body) != 1) return std::nullopt;  // PCM only
            w.channels = U16(b, body + 2);
            w.sampleRate = static_cast<int>(U32(b, body + 4));
            w.bitsPerSample = U16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            w.samples.assign(b.begin() + body, b.begin() + body + len);
            haveData = true;
        }
        // Chunks are padded to an even length: one of 5 bytes takes up 6.
        at = body + len + (len & 1);
    }
    if (!haveFormat || !haveData) return std::nullopt;
    if ((w.channels != 1 && w.channels != 2) || (w.bitsPerSample != 8 && w.bitsPerSample != 16) ||
        w.sampleRate <= 0)
        return std::nullopt;
    size_t frame = static_cast<size_t>(w.channels) * (w.bitsPerSample / 8);
    // Drops a cut-off last frame: 16 bit stereo has 4 bytes a frame, so 10 bytes become 8. The
    // checks above keep the divisor from being 0.
    w.samples.resize(w.samples.size() / frame * frame);
    return w;
}

std::optional<WavData> LoadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return ParseWav(bytes);
}

}  // namespace desk

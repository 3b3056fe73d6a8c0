/*
 * Turns the bytes of a WAV file into a WavData, and that into floating-point samples. LoadWav()
 * reads the file and hands it to ParseWav(), which walks the chunks until it reaches the sample
 * data. PlanarSamples() and seconds() then work from the channel count and sample width found
 * there.
 */
#include "platform/audio/WavFile.h"

#include "platform/FileBytes.h"

#include <cstring>

namespace eng {
namespace {

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

float WavData::seconds() const {
    const size_t frame = static_cast<size_t>(channels) * (bitsPerSample / 8);
    // A zero channel count, a width under 8 bits or a rate of zero gives a length of 0 instead of
    // a division by zero.
    if (frame == 0 || sampleRate <= 0) return 0;
    return static_cast<float>(samples.size() / frame) / static_cast<float>(sampleRate);
}

std::optional<WavData> ParseWav(const std::vector<uint8_t>& bytes) {
    const size_t n = bytes.size();
    const uint8_t* b = bytes.data();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WavData wav;
    bool haveFormat = false;
    size_t pos = 12;
    // Eight bytes are a chunk's name and size. With them known to be present, n - body below
    // cannot wrap around.
    while (pos + 8 <= n) {
        const uint8_t* chunk = b + pos;
        const uint32_t size = Le32(chunk + 4);
        const size_t body = pos + 8;
        if (size > n - body) return std::nullopt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return std::nullopt;
            const uint16_t format = Le16(b + body);
            wav.channels = Le16(b + body + 2);
            wav.sampleRate = static_cast<int>(Le32(b + body + 4));
            wav.bitsPerSample = Le16(b + body + 14);
            if (format != 1 || (wav.channels != 1 && wav.channels != 2) ||
                (wav.bitsPerSample != 8 && wav.bitsPerSample != 16) || wav.sampleRate <= 0 ||
                wav.sampleRate > 192000)
                return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame size comes from the format chunk, so sample data ahead of it is refused.
            if (!haveFormat) return std::nullopt;
            const size_t frame = static_cast<size_t>(wav.channels) * (wav.bitsPerSample / 8);
            // Drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame, keep
            // 8.
            const size_t usable = size - size % frame;
            wav.samples.assign(b + body, b + body + usable);
            return wav;
        }
        pos = body + size + (size & 1);  // chunks are padded to an even length
    }
    return std::nullopt;
}

std::optional<WavData> LoadWav(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return ParseWav(*bytes);
}

// Separates interleaved frames into channel runs: stereo L0 R0 L1 R1 becomes L0 L1 R0 R1, the
// second channel starting at index frames. An 8-bit 0 gives -1 and 255 gives about 0.992, so 1
// itself is not reached.
std::vector<float> PlanarSamples(const WavData& wav) {
    const size_t channels = static_cast<size_t>(wav.channels);
    const size_t bytes = static_cast<size_t>(wav.bitsPerSample / 8);
    if (channels == 0 || bytes == 0) return {};
    const size_t frames = wav.samples.size() / (channels * bytes);
    std::vector<float> out(frames * channels);
    const uint8_t* p = wav.samples.data();
    for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < channels; ++c, p += bytes)
            // 8-bit samples are unsigned around 128, 16-bit ones signed.
            out[c * frames + f] =
                bytes == 1 ? static_cast<float>(p[0]) / 128.0f - 1.0f
                           : static_cast<float>(static_cast<int16_t>(Le16(p))) / 32768.0f;
    return out;
}

}  // namespace eng

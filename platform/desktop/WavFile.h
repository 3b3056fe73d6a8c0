// Reads the PCM WAV files the asset build writes (8 or 16 bit, mono or stereo). Anything else,
// or a damaged file, reads as nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desk {

struct WavData {
    int channels = 1;
    int sampleRate = 44100;
    int bitsPerSample = 16;
    std::vector<uint8_t> samples;  // interleaved PCM, as stored
};

std::optional<WavData> ParseWav(const std::vector<uint8_t>& bytes);
std::optional<WavData> LoadWav(const std::string& path);

}  // namespace desk

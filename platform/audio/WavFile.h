// Reads the PCM sound files of the asset folder (RIFF WAVE, 8 or 16 bit, mono or stereo).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct WavData {
    int channels = 1;
    int bitsPerSample = 16;
    int sampleRate = 44100;
    std::vector<uint8_t> samples;  // the data chunk as stored (little-endian)
    float seconds() const;
};

// nullopt for anything but well-formed uncompressed PCM.
std::optional<WavData> ParseWav(const std::vector<uint8_t>& bytes);
// The same for a file; nullopt also when it cannot be read.
std::optional<WavData> LoadWav(const std::string& path);
// The samples as numbers from -1 to 1, one channel after the other (all of the first channel's
// frames, then the second's): what a Web Audio buffer is filled with.
std::vector<float> PlanarSamples(const WavData& wav);

}  // namespace eng

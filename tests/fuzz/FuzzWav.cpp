// The sound file reader: it reads the asset folder at run time, so a damaged or foreign file must
// read as nothing, never as a crash. Whatever it accepts is PCM it can play: one or two channels
// of 8 or 16 bits, a positive rate, whole frames only.
#include <cstdint>
#include <vector>

#include "platform/audio/WavFile.h"

namespace {

void ExpectPlayable(const eng::WavData& w, size_t inputSize) {
    if (w.channels != 1 && w.channels != 2) __builtin_trap();
    if (w.bitsPerSample != 8 && w.bitsPerSample != 16) __builtin_trap();
    if (w.sampleRate <= 0) __builtin_trap();
    const size_t frame = static_cast<size_t>(w.channels) * static_cast<size_t>(w.bitsPerSample / 8);
    if (w.samples.size() % frame != 0 || w.samples.size() > inputSize) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    if (auto w = eng::ParseWav(bytes)) ExpectPlayable(*w, size);
    return 0;
}

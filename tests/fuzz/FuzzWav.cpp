// The sound file readers of the desktop and the web build: they read the asset folder at run
// time, so a damaged or foreign file must read as nothing, never as a crash. Whatever they accept
// is PCM they can play: one or two channels of 8 or 16 bits, a positive rate, whole frames only.
#include <cstdint>
#include <vector>

#include "platform/desktop/WavFile.h"
#include "platform/web/WavFile.h"

namespace {

template <class Wav>
void ExpectPlayable(const Wav& w, size_t inputSize) {
    if (w.channels != 1 && w.channels != 2) __builtin_trap();
    if (w.bitsPerSample != 8 && w.bitsPerSample != 16) __builtin_trap();
    if (w.sampleRate <= 0) __builtin_trap();
    const size_t frame = static_cast<size_t>(w.channels) * static_cast<size_t>(w.bitsPerSample / 8);
    if (w.samples.size() % frame != 0 || w.samples.size() > inputSize) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    if (auto w = desk::ParseWav(bytes)) ExpectPlayable(*w, size);
    if (auto w = eng::web::ParseWav(bytes)) ExpectPlayable(*w, size);
    return 0;
}

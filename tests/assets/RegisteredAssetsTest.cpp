// Every sprite and clip the game registers has its file in the asset folder the build made, and
// each picture has the shape the game lays it out with.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/headless/Headless.h"
#include "scenes/Boot.h"

namespace {

const std::string kAssetDir = TP_ASSET_DIR;

struct PngSize {
    bool ok = false;
    int width = 0, height = 0;
};

// Width and height from a PNG's header chunk (bytes 16..23, big-endian).
PngSize ReadPngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return {};
    constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return {};
    auto be32 = [&](int at) {
        return int(uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 |
                   uint32_t(head[at + 2]) << 8 | uint32_t(head[at + 3]));
    };
    return {true, be32(16), be32(20)};
}

// Channels, sample bits, rate and length from a canonical (44-byte) WAV header.
struct WavFormat {
    bool ok = false;
    int channels = 0, bits = 0, rate = 0;
    double seconds = 0;
};

WavFormat ReadWavFormat(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 44> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return {};
    if (std::string(head.begin(), head.begin() + 4) != "RIFF" ||
        std::string(head.begin() + 8, head.begin() + 12) != "WAVE" ||
        std::string(head.begin() + 36, head.begin() + 40) != "data")
        return {};
    auto le16 = [&](int at) { return int(head[at] | head[at + 1] << 8); };
    auto le32 = [&](int at) { return le16(at) | le16(at + 2) << 16; };
    WavFormat f{true, le16(22), le16(34), le32(24)};
    const int frameBytes = f.channels * f.bits / 8;
    if (frameBytes <= 0 || f.rate <= 0) return {};
    f.seconds = double(le32(40)) / frameBytes / f.rate;
    return f;
}

class RegisteredAssets : public ::testing::Test {
  protected:
    void SetUp() override { BootGame(app.engine(), {}, ""); }
    eng::HeadlessApp app;
};

TEST_F(RegisteredAssets, EverySpriteHasItsPictureInTheRegisteredShape) {
    const auto& sprites = app.engine().resources().sprites();
    ASSERT_FALSE(sprites.empty());
    for (const auto& [path, sprite] : sprites) {
        SCOPED_TRACE(path);
        EXPECT_EQ(sprite->file, path + ".png");
        const PngSize png = ReadPngSize(kAssetDir + "/" + sprite->file);
        ASSERT_TRUE(png.ok) << "no picture " << sprite->file;
        // The layout scales a picture to the registered size; a different aspect would squash it.
        const double registered = double(sprite->width) / sprite->height;
        const double drawn = double(png.width) / png.height;
        EXPECT_NEAR(drawn / registered, 1.0, 0.03)
            << "picture " << png.width << "x" << png.height << ", registered " << sprite->width
            << "x" << sprite->height;
    }
}

TEST_F(RegisteredAssets, EveryClipIsASixteenBitMonoWave) {
    const auto& clips = app.engine().resources().clips();
    ASSERT_FALSE(clips.empty());
    for (const auto& [name, clip] : clips) {
        SCOPED_TRACE(name);
        const WavFormat wav = ReadWavFormat(kAssetDir + "/" + clip->file);
        ASSERT_TRUE(wav.ok) << "no sound " << clip->file;
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_TRUE(wav.rate == 44100 || wav.rate == 22050) << wav.rate;
        // The game keeps a clip's registered length; the sound should last about that long.
        EXPECT_NEAR(wav.seconds, clip->seconds, 0.1);
    }
}

}  // namespace

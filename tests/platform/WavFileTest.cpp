#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/audio/WavFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Files are put together as text (one char a byte), then handed over as bytes.
void Put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>(v >> (8 * i)));
}
void Put16(std::string& b, uint16_t v) {
    b.push_back(static_cast<char>(v));
    b.push_back(static_cast<char>(v >> 8));
}
void PutTag(std::string& b, const char* tag) {
    b.append(tag, 4);
}
Bytes ToBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

struct Format {
    uint16_t format = 1, channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
};

// A WAVE file: optional extra chunk, the format chunk, then `data`.
Bytes Wav(const Format& f, const Bytes& data, const std::string& extra = "") {
    std::string b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // the reader does not rely on the RIFF size
    PutTag(b, "WAVE");
    if (!extra.empty()) {
        PutTag(b, "LIST");
        Put32(b, static_cast<uint32_t>(extra.size()));
        b += extra;
        if (extra.size() % 2) b.push_back(0);  // padding
    }
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, f.format);
    Put16(b, f.channels);
    Put32(b, f.rate);
    Put32(b, f.rate * f.channels * f.bits / 8);
    Put16(b, static_cast<uint16_t>(f.channels * f.bits / 8));
    Put16(b, f.bits);
    PutTag(b, "data");
    Put32(b, static_cast<uint32_t>(data.size()));
    b.append(data.begin(), data.end());
    return ToBytes(b);
}

TEST(WavFile, ReadsPcmAfterOtherChunks) {
    const Bytes samples(22050 * 2, 7);  // one second of 16-bit mono
    auto wav = eng::ParseWav(Wav({}, samples, "odd"));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->bitsPerSample, 16);
    EXPECT_EQ(wav->sampleRate, 22050);
    EXPECT_EQ(wav->samples, samples);
    EXPECT_FLOAT_EQ(wav->seconds(), 1.0f);
}

TEST(WavFile, DropsAHalfFrameAtTheEnd) {
    auto wav = eng::ParseWav(Wav({1, 2, 8000, 16}, Bytes(10, 1)));  // 2.5 stereo frames
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->samples.size(), 8u);
}

TEST(WavFile, RefusesWhatItCannotPlay) {
    const Bytes data(64, 0);
    const Bytes good = Wav({}, data);
    Bytes truncated(good.begin(), good.end() - 10);  // data chunk says more than there is
    Bytes notWave = good;
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    std::string dataBeforeFormat;
    PutTag(dataBeforeFormat, "RIFF");
    Put32(dataBeforeFormat, 0);
    PutTag(dataBeforeFormat, "WAVE");
    PutTag(dataBeforeFormat, "data");
    Put32(dataBeforeFormat, 0);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated", truncated},
        {"not WAVE", notWave},
        {"compressed", Wav({2, 1, 22050, 16}, data)},
        {"24-bit", Wav({1, 1, 22050, 24}, data)},
        {"six channels", Wav({1, 6, 22050, 16}, data)},
        {"no rate", Wav({1, 1, 0, 16}, data)},
        {"data before format", ToBytes(dataBeforeFormat)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(eng::ParseWav(c.bytes)) << c.what;
}

// What a Web Audio buffer is filled with: each channel's frames in turn, from -1 to just under 1.
TEST(WavFile, SplitsChannelsIntoNumbersFromMinusOneToOne) {
    const struct {
        const char* what;
        Format format;
        Bytes data;
        std::vector<float> planar;
    } cases[] = {
        {"8-bit mono", {1, 1, 8000, 8}, {0x00, 0x80, 0xff}, {-1.0f, 0.0f, 127.0f / 128}},
        {"8-bit stereo", {1, 2, 8000, 8}, {0x00, 0xc0, 0x80, 0x40}, {-1.0f, 0.0f, 0.5f, -0.5f}},
        // Little-endian, signed: 0x8000 is the lowest, 0x7fff the highest.
        {"16-bit mono",
         {1, 1, 8000, 16},
         {0x00, 0x80, 0xff, 0x7f, 0x00, 0x40},
         {-1.0f, 32767.0f / 32768, 0.5f}},
        {"16-bit stereo",
         {1, 2, 8000, 16},
         {0x00, 0x00, 0x00, 0xc0, 0xff, 0xff, 0x01, 0x00},
         {0.0f, -1.0f / 32768, -0.5f, 1.0f / 32768}},
    };
    for (const auto& c : cases) {
        auto wav = eng::ParseWav(Wav(c.format, c.data));
        ASSERT_TRUE(wav) << c.what;
        EXPECT_EQ(eng::PlanarSamples(*wav), c.planar) << c.what;
    }
}

}  // namespace

/*
 * Feeds pictures and sounds built in memory, some valid and some deliberately spoiled, to the
 * texture and audio decoders. Good input is checked for size, sample count and length. Input that
 * cannot be used must give null and exactly one error in a LogCapture opened before the call. A
 * WAV whose data chunk is cut short or claims too much is not refused but decoded as far as its
 * bytes go. One Ogg test uses an external encoder and skips itself where that is not installed.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"

using namespace iotest;

namespace {

// The fixed name "clip" is what the failure tests look for in the log.
std::shared_ptr<engine::AudioClip> DecodeClip(const Bytes& bytes) {
    return engine::AudioClip::Decode(bytes.data(), bytes.size(), "clip");
}

// Writes the lowest byte first, as RIFF files store numbers: the value 8 becomes 08 00 00 00. The
// four bytes must already exist, since nothing is appended.
void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

TEST(TextureDecode, PngGivesRgbaPixelsAndFreshIds) {
    const Bytes png = MakePng(3, 2, 0x11223344);
    auto a = engine::Texture2D::Decode(png.data(), png.size(), "a");
    auto b = engine::Texture2D::Decode(png.data(), png.size(), "b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width, 3);
    EXPECT_EQ(a->height, 2);
    ASSERT_EQ(a->pixels.size(), 3u * 2u * 4u);
    // The colour is read from its highest byte down as red, green, blue, alpha, so 0x11 comes
    // first and 0x44 fourth.
    EXPECT_EQ(a->pixels[0], 0x11);
    EXPECT_EQ(a->pixels[3], 0x44);
    EXPECT_NE(a->id, b->id);

    auto sprite = engine::Sprite::FromTexture(a, "a");
    EXPECT_EQ(sprite->Size(), glm::vec2(3, 2));
    EXPECT_EQ(sprite->texture, a);
}

TEST(TextureDecode, GarbageAndTruncatedPngLogAnError) {
    const Bytes png = MakePng(8, 8);
    // The PNG signature takes 8 bytes and the header chunk 25, so a cut at 40 leaves the header
    // whole and ends 7 bytes into the next chunk.
    const Bytes cases[] = {ToBytes("not a picture at all"), Bytes(png.begin(), png.begin() + 40), Bytes{}};
    for (const auto& bytes : cases) {
        engine::LogCapture log;
        EXPECT_EQ(engine::Texture2D::Decode(bytes.data(), bytes.size(), "bad"), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Texture 'bad'"), 1);
    }
}

TEST(WavDecode, PcmLayoutsGiveSignedSamplesAndLength) {
    struct Case {
        int channels, rate, bits, frames;
    };
    for (const Case c : {Case{1, 22050, 8, 22050}, Case{2, 44100, 16, 11025}, Case{1, 8000, 16, 4000},
                         Case{2, 48000, 8, 4800}}) {
        SCOPED_TRACE(testing::Message() << c.channels << "ch " << c.bits << "bit");
        const Bytes wav = MakeWav(c.channels, c.rate, c.bits, c.frames);
        auto clip = DecodeClip(wav);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->sampleRate, c.rate);
        // Samples are counted across channels: 11025 stereo frames give 22050.
        EXPECT_EQ(clip->samples.size(), static_cast<std::size_t>(c.frames * c.channels));
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / static_cast<float>(c.rate));
        EXPECT_EQ(clip->encoded, wav);
        // A quarter period into a 440 Hz sine at half scale: clearly positive for both widths.
        const std::size_t quarter =
            static_cast<std::size_t>(c.rate / 440 / 4) * static_cast<std::size_t>(c.channels);
        // At 44100 Hz the division gives 100, then 25 frames, so index 50 in stereo. Half scale
        // peaks near 16384, and 12000 leaves room for the rounding. In WAV, 8-bit samples are
        // unsigned, so this also checks their conversion.
        EXPECT_GT(clip->samples[quarter], 12000);
    }
}

TEST(WavDecode, DataChunkCutShortKeepsTheWholeFramesThere) {
    Bytes wav = MakeWav(2, 44100, 16, 1000);
    // A 44-byte header, then 4 bytes a frame (two channels of two bytes). The extra 2 bytes are
    // half a frame and must be dropped, leaving 998 samples.
    wav.resize(44 + 499 * 4 + 2);  // cut inside the 500th frame
    auto clip = DecodeClip(wav);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples.size(), 499u * 2u);
}

TEST(WavDecode, HostileHeadersLogAnErrorAndGiveNothing) {
    const Bytes good = MakeWav(1, 8000, 16, 100);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
    };
    // The offsets follow the plain 44-byte WAV header: chunk size at 16, format at 20, channels at
    // 22, rate at 24, block align at 32, bits at 34 and the data chunk from 36. Changing one low
    // byte is enough where the value is small, as its high byte is already zero.
    const Case cases[] = {
        {"not RIFF", [](Bytes& b) { b[0] = 'X'; }},
        {"only the RIFF header", [](Bytes& b) { b.resize(12); }},
        {"format chunk claims 4 GB", [](Bytes& b) { PutU32(b, 16, 0xffffffffu); }},
        {"format chunk too short", [](Bytes& b) { PutU32(b, 16, 8); }},
        {"zero channels", [](Bytes& b) { b[22] = 0; }},
        {"24-bit samples", [](Bytes& b) { b[34] = 24; }},
        {"zero sample rate", [](Bytes& b) { PutU32(b, 24, 0); }},
        {"compressed format", [](Bytes& b) { b[20] = 2; }},
        {"block align lies", [](Bytes& b) { b[32] = 7; }},
        {"no data chunk", [](Bytes& b) { b.resize(44 - 8); }},
        {"data before format", [](Bytes& b) { std::copy_n("data", 4, b.begin() + 12); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils a fresh copy, so the faults do not add up.
        Bytes wav = good;
        c.spoil(wav);
        engine::LogCapture log;
        EXPECT_EQ(DecodeClip(wav), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "AudioClip 'clip'"), 1);
    }
}

TEST(WavDecode, DataChunkDeclaringMoreThanThereIsReadsWhatIsThere) {
    Bytes wav = MakeWav(1, 8000, 16, 100);
    // Offset 40 holds the data chunk's declared size. Only 200 bytes follow it, which at two bytes
    // a sample makes 100.
    PutU32(wav, 40, 0x7fffffffu);
    auto clip = DecodeClip(wav);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples.size(), 100u);
}

TEST(OggDecode, GarbageAfterTheOggMagicLogsAnError) {
    Bytes ogg = ToBytes("OggS");
    // The magic sends the bytes to the Ogg decoder, as the message checked below shows. The filler
    // is computed, so each run sees the same bytes.
    for (int i = 0; i < 500; ++i) ogg.push_back(static_cast<std::uint8_t>(i * 37));
    engine::LogCapture log;
    EXPECT_EQ(DecodeClip(ogg), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Ogg Vorbis"), 1);
}

TEST(OggDecode, VorbisFileFromOggencDecodesToItsLength) {
    if (std::system("command -v oggenc >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "oggenc (vorbis-tools) is not installed";
    TempDir dir;
    const auto wavPath = dir.Write("tone.wav", MakeWav(2, 22050, 16, 22050));
    const auto oggPath = dir.path() / "tone.ogg";
    const std::string command = "oggenc -Q -o '" + oggPath.string() + "' '" + wavPath.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(oggPath, std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const Bytes ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = DecodeClip(ogg);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, 22050);
    // 22050 frames at 22050 Hz last one second; the tolerance allows about 220 frames of
    // difference after encoding.
    EXPECT_NEAR(clip->length(), 1.0f, 0.01f);
}

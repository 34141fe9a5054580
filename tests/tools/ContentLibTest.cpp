/*
 * Checks the building blocks of the content tools on data held in memory: digests, the bundle zip,
 * the version file's JSON and the sound routines. Expected values are exact where the output
 * format is fixed and use tolerances where samples are computed. Bytes and Sine make the inputs
 * for several tests, and bundles are opened again through ZipReader to look inside. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "ZipReader.h"
#include "tools/content_lib/BundleWriter.h"
#include "tools/content_lib/Digest.h"
#include "tools/content_lib/Pcm.h"
#include "tools/content_lib/VersionFile.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The CRC value is the well-known check result for the digits 1 to 9. Other CRC-32 variants give a
// different number, so this pins down the variant in use.
TEST(Digest, KnownVectors) {
    EXPECT_EQ(content::Md5Hex(Bytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(content::Md5Hex(Bytes("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(content::Crc32(Bytes("123456789")), 0xCBF43926u);
}

// The writer has to sort the assets itself, or the order in which files are found would change the
// bytes and any hash taken over them. bundle.json still comes first in the archive, before the
// sorted assets.
TEST(BundleWriter, SameAssetsInAnyOrderGiveIdenticalBytes) {
    std::string error;
    auto a = content::WriteBundle("ui/pic/shap.ab",
                                  {{"circle", "sprite", "circle.png", Bytes("png-1")}, {"b", "text", "b.txt", Bytes("t")}}, error);
    auto b = content::WriteBundle("ui/pic/shap.ab",
                                  {{"b", "text", "b.txt", Bytes("t")}, {"circle", "sprite", "circle.png", Bytes("png-1")}}, error);
    ASSERT_TRUE(a && b) << error;
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(ZipMemberNames(*a), (std::vector<std::string>{"bundle.json", "b.txt", "circle.png"}));
}

TEST(BundleWriter, ManifestNamesTheBundleAndEveryAsset) {
    std::string error;
    auto bytes = content::WriteBundle("config.ab", {{"tableshap", "text", "TableShap.xml", Bytes("<root/>")}}, error);
    ASSERT_TRUE(bytes) << error;
    auto manifest = nlohmann::json::parse(ReadZipMember(*bytes, "bundle.json").value());
    EXPECT_EQ(manifest["name"], "config.ab");
    // The manifest is keyed by the asset name, while "file" keeps the letter case of the zip
    // member. A reader goes from the first to the second to find the data.
    EXPECT_EQ(manifest["assets"]["tableshap"]["type"], "text");
    EXPECT_EQ(manifest["assets"]["tableshap"]["file"], "TableShap.xml");
    EXPECT_EQ(ReadZipMember(*bytes, "TableShap.xml"), "<root/>");
}

TEST(BundleWriter, DuplicateAssetNameIsRefused) {
    std::string error;
    // The two assets differ in type and file name, but the name alone is the key in the manifest,
    // so only one of them could be listed.
    auto bytes = content::WriteBundle("a.ab", {{"x", "text", "x.txt", {}}, {"x", "sprite", "x.png", {}}}, error);
    EXPECT_FALSE(bytes);
    EXPECT_NE(error.find("\"x\""), std::string::npos);
}

// Compares the exact text, so member order counts. A default nlohmann::json object sorts its keys
// and would put UpdateWholeGroup before Version, which would break this test.
TEST(VersionFile, WritesMembersInDeclarationOrderWithoutWhiteSpace) {
    content::VersionDoc doc{"v1_0_0", {{"Main", "2", true, {{"config.ab", {"audio.ab"}, "0aff", 7}}}}};
    EXPECT_EQ(content::WriteVersionJson(doc),
              R"({"Version":"v1_0_0","ResGroups":{"Main":{"AssetBundles":{"config.ab":{"AssetBundleName":"config.ab",)"
              R"("DependenciesBundleNames":["audio.ab"],"HashString":"0aff","Crc":7}},"Version":"2","UpdateWholeGroup":true}}})");
}

// Group "B" comes before "A" in the text and must stay first, so groups may not be sorted by name.
// The Crc is the largest unsigned 32-bit value and would not fit a signed one. Null dependencies
// read as an empty list, and the empty group "A" is accepted.
TEST(VersionFile, ParsesAnyMemberOrderAndKeepsGroupOrder) {
    std::string error;
    auto doc = content::ParseVersionJson(R"({"ResGroups": {"B": {"UpdateWholeGroup": true, "AssetBundles": {
        "x.ab": {"Crc": 4294967295, "HashString": "h", "DependenciesBundleNames": null}}}, "A": {}}, "Version": "v2"})",
                                         error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->version, "v2");
    ASSERT_EQ(doc->groups.size(), 2u);
    EXPECT_EQ(doc->groups[0].name, "B");
    EXPECT_TRUE(doc->groups[0].updateWholeGroup);
    EXPECT_EQ(doc->groups[0].bundles[0].name, "x.ab");  // the key stands in for a missing name
    EXPECT_EQ(doc->groups[0].bundles[0].crc, 4294967295u);
    EXPECT_TRUE(doc->groups[0].bundles[0].dependencies.empty());
}

TEST(VersionFile, MalformedTextIsAnErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(content::ParseVersionJson("{\"Version\": ", error));
    // This text is valid JSON, but the group's Version is a number where a string is required, so
    // types are checked as well as syntax.
    EXPECT_FALSE(content::ParseVersionJson(R"({"ResGroups": {"A": {"Version": 3}}})", error));
}

// The rate is fixed at 44100, so callers must pass the same rate to the function under test. Half
// a second gives 22050 samples; the phase is in radians.
std::vector<float> Sine(double hz, double amplitude, double seconds, double phase = 0) {
    std::vector<float> out(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / 44100 + phase));
    return out;
}

TEST(Pcm, LevellingReachesTheTargetAndKeepsPeaksUnderTheCeiling) {
    for (double amplitude : {0.01, 0.3, 0.99}) {
        for (double target : {content::kSoundLoudnessDb, content::kMusicLoudnessDb, -4.0}) {
            std::vector<float> s = Sine(440, amplitude, 0.5);
            content::LevelTo(s, 44100, target);
            // A sine louder than -4 dBFS RMS cannot stay under the ceiling: it is rounded off instead.
            if (target < -6) {
                EXPECT_NEAR(content::LoudnessDb(s, 44100), target, 0.1) << amplitude << " " << target;
            }
            EXPECT_LE(content::PeakOf(s), content::FromDb(content::kPeakCeilingDb) + 1e-6) << amplitude << " " << target;
        }
    }
    // Silence has no level to scale from, so a gain worked out from it would not be finite. The
    // samples must stay exactly zero, and a NaN would fail the comparison too.
    std::vector<float> silence(4410, 0.0f);
    content::LevelTo(silence, 44100, -20);
    EXPECT_EQ(content::PeakOf(silence), 0.0);
}

TEST(Pcm, ALoopIsTurnedToAGentleZeroCrossingAndStaysContinuous) {
    // 0.5 s of 441 Hz is a whole number of periods: a perfect circle that starts off zero.
    std::vector<float> s = Sine(441, 0.5, 0.5, 1.0);
    // CloseLoopSeam works in place, so the original is copied for the comparison at the end.
    const std::vector<float> before = s;
    content::CloseLoopSeam(s, 44100, 0.05);
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_EQ(s.back(), 0.0f);
    double largest = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) largest = std::max(largest, std::abs(double(s[i + 1]) - s[i]));
    const double seam = std::abs(double(s.front()) - s.back());
    // When the loop repeats, the last sample is followed by the first. That step may not be larger
    // than the largest one inside the sound, or it could be heard as a click.
    EXPECT_LE(seam, largest);
    // Turned, not changed: the same samples but for the two set to zero.
    std::vector<float> sorted = s, original = before;
    // Sorting removes the positions, so turning the loop alone leaves both lists equal. Setting
    // samples to zero shifts a few ranks, which the 0.02 tolerance and the allowance of 4 leave
    // room for.
    std::sort(sorted.begin(), sorted.end());
    std::sort(original.begin(), original.end());
    int differing = 0;
    for (std::size_t i = 0; i < s.size(); ++i) differing += std::abs(sorted[i] - original[i]) > 0.02f;
    EXPECT_LE(differing, 4);
}

TEST(Pcm, DecodesSixteenBitPcmAndRefusesAnythingElse) {
    // Builds a WAV file with a 44-byte header. The data is always 16-bit, while format, channels
    // and bits go into the header as given, so a case can claim something the decoder must refuse.
    auto wav = [](int format, int channels, int bits, std::vector<std::int16_t> samples) {
        std::vector<std::uint8_t> out;
        // Writes the lowest n bytes of v, lowest first, as RIFF requires.
        auto put = [&](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        auto tag = [&](const char* t) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
        };
        tag("RIFF");
        // The RIFF size leaves out its own 8-byte chunk header: 36 bytes of remaining header plus
        // two per sample.
        put(36 + 2 * static_cast<std::uint32_t>(samples.size()), 4);
        tag("WAVE");
        tag("fmt ");
        put(16, 4), put(format, 2), put(channels, 2), put(22050, 4), put(22050 * 2 * channels, 4),
            put(2 * channels, 2), put(bits, 2);
        tag("data");
        put(2 * static_cast<std::uint32_t>(samples.size()), 4);
        for (std::int16_t v : samples) put(static_cast<std::uint16_t>(v), 2);
        return out;
    };
    auto mono = content::DecodeWav16(wav(1, 1, 16, {0, 16384, -32768}));
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->rate, 22050);
    // Samples are divided by 32768, so 16384 gives 0.5 and -32768 gives -1. These fractions are
    // exact in a float, so plain equality works.
    EXPECT_EQ(mono->samples, (std::vector<float>{0.0f, 0.5f, -1.0f}));
    auto stereo = content::DecodeWav16(wav(1, 2, 16, {16384, 0, -16384, -16384}));
    ASSERT_TRUE(stereo);
    // Each left and right pair is averaged into one sample: 16384 and 0 give 8192, which is 0.25.
    EXPECT_EQ(stereo->samples, (std::vector<float>{0.25f, -0.5f}));
    // In turn: format 3 instead of PCM, 8 bits, three channels, a bare tag and no data.
    for (const auto& bad : {wav(3, 1, 16, {0}), wav(1, 1, 8, {0}), wav(1, 3, 16, {0}), Bytes("RIFF"), Bytes("")})
        EXPECT_FALSE(content::DecodeWav16(bad));
    std::vector<std::uint8_t> cut = wav(1, 1, 16, {1, 2, 3, 4});
    // Four samples take 8 bytes. Cutting 3 leaves 5, which is two whole samples and one odd byte
    // that must be dropped.
    cut.resize(cut.size() - 3);  // a data size larger than the file, as a pipe leaves it
    auto partial = content::DecodeWav16(cut);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->samples.size(), 2u);
}

}  // namespace

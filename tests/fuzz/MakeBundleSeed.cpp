// Writes the seed inputs of the bundle targets, which are binary and so are made at fuzz time
// instead of kept in git: a small bundle (fuzz_bundle) and its members (fuzz_bundle_members).
//
//   fuzz_make_bundle_seed <bundle corpus dir> <bundle members corpus dir>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <stb_image_write.h>

#include "BundleMembersText.h"
#include "tools/content_lib/ZipWriter.h"

namespace {

using fuzz::Member;

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Encodes a 4x4 RGBA image in memory, giving the sprite member real PNG data to decode.
std::vector<std::uint8_t> TinyPng() {
    std::vector<std::uint8_t> rgba(4 * 4 * 4);
    // The cast wraps at 256, so the values repeat every 16 bytes: 0, 16, ... 240, then 0 again.
    // Each row of four pixels is therefore the same.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 16);
    std::vector<std::uint8_t> png;
    // The encoder hands its output to the callback, which appends it to `png` through the context
    // pointer.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &png, 4, 4, 4, rgba.data(), 4 * 4);
    return png;
}

// 16-bit mono PCM at 8000 Hz, eight samples.
std::vector<std::uint8_t> TinyWav() {
    std::vector<std::uint8_t> wav;
    // Copies exactly four characters, without the terminating zero; that is why "fmt " carries a
    // trailing space.
    auto text = [&](const char* four) { wav.insert(wav.end(), four, four + 4); };
    // WAV numbers are little-endian, so the lowest byte goes first whatever the host's byte order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        wav.push_back(static_cast<std::uint8_t>(v));
        wav.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const std::uint32_t dataBytes = 8 * 2;
    text("RIFF");
    // The RIFF size counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for
    // the data header and 16 of samples, 52 in all.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    // Format 1 is PCM; the next 1 is the channel count.
    u16(1);
    u16(1);
    u32(8000);
    // Bytes per second: the rate times 2 bytes per mono sample.
    u32(8000 * 2);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    // A ramp from 0 to 28000, which stays within a signed 16-bit sample.
    for (int i = 0; i < 8; ++i) u16(static_cast<std::uint16_t>(i * 4000));
    return wav;
}

// bundle.json must come first, since `JoinMembers` writes no name for the first member. Its "file"
// entries must match the member names below it.
std::vector<Member> SeedMembers() {
    return {
        {"bundle.json", Bytes(R"({"name":"ui/fuzz.ab","assets":{)"
                              R"("dot":{"type":"sprite","file":"dot.png"},)"
                              R"("beep":{"type":"audio","file":"beep.wav"},)"
                              R"("notes":{"type":"text","file":"notes.xml"},)"
                              R"("uifuzz":{"type":"template","file":"uifuzz.json"}}})")},
        {"dot.png", TinyPng()},
        {"beep.wav", TinyWav()},
        {"notes.xml", Bytes(R"(<root><row id="1" Name="dot" Sound="beep"/></root>)")},
        {"uifuzz.json", Bytes(R"({"name":"UIFuzz","rect":{"sizeDelta":[100,100]},"components":[)"
                              R"({"type":"Image","sprite":"UI/Fuzz/dot"}],"children":[{"name":"Text",)"
                              R"("rect":{},"components":[{"type":"Text","text":"hi"}]}]})")},
    };
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends up as false here, because writing to a failed stream leaves it
    // failed.
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <bundle corpus dir> <bundle members corpus dir>\n", argv[0]);
        return 2;
    }
    // Both seeds come from this one list, so the two targets start from the same content.
    const auto members = SeedMembers();
    content::ZipWriter zip;
    for (const auto& [name, bytes] : members) zip.Add(name, bytes);
    std::string error;
    const auto archive = zip.Finish(error);
    if (!archive) {
        std::fprintf(stderr, "cannot zip the seed bundle: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    // Errors are not checked here: if a folder is missing, opening the seed file in it fails and
    // `WriteFile` reports that.
    std::filesystem::create_directories(argv[1], ec);
    std::filesystem::create_directories(argv[2], ec);
    if (!WriteFile(std::filesystem::path(argv[1]) / "seed.ab", *archive) ||
        !WriteFile(std::filesystem::path(argv[2]) / "seed_media", fuzz::JoinMembers(members))) {
        std::fprintf(stderr, "cannot write the seeds\n");
        return 1;
    }
    return 0;
}

/*
 * Reads PCM WAV data into 16-bit samples by walking the RIFF chunks. The format chunk must come
 * before the data chunk, since its layout tells how to cut the data into frames; the first data
 * chunk ends the walk. `out` is written only on success and `error` only on failure.
 */
#include "engine/assets/WavDecoder.h"

#include <cstring>

namespace engine {

namespace {

// RIFF numbers are little-endian; building them from bytes works on any host and at any alignment.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool DecodeWav(const std::uint8_t* data, std::size_t size, WavData& out, std::string& error) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    int channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t sampleRate = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= size) {
        const std::uint8_t* chunk = data + pos;
        const std::size_t declared = ReadU32(chunk + 4);
        const std::size_t available = size - pos - 8;
        // Cut to what is there, so a data chunk that claims more than the file holds still gives
        // the frames present.
        const std::size_t length = declared < available ? declared : available;
        const std::uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) {
                error = "format chunk too short";
                return false;
            }
            std::uint16_t format = ReadU16(body);
            // The extensible layout keeps the real format code in the first two bytes of its
            // sub-format field, at offset 24, so 26 bytes are needed.
            if (format == kFormatExtensible && length >= 26) format = ReadU16(body + 24);
            if (format != kFormatPcm) {
                error = "only PCM WAV is supported (format " + std::to_string(format) + ")";
                return false;
            }
            channels = ReadU16(body + 2);
            sampleRate = ReadU32(body + 4);
            blockAlign = ReadU16(body + 12);
            bits = ReadU16(body + 14);
            // Matching blockAlign to the layout, such as 2 * 16 / 8 = 4 for 16-bit stereo, also
            // keeps it above zero for the division below.
            if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || sampleRate == 0 ||
                sampleRate > 384000 || blockAlign != channels * bits / 8) {
                error = "unsupported WAV layout: " + std::to_string(channels) + " channels, " +
                        std::to_string(bits) + " bits, " + std::to_string(sampleRate) + " Hz";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return false;
            }
            // Only whole frames count: 10 bytes at 4 a frame give 2 frames, and the last 2 bytes
            // are dropped.
            const std::size_t frames = length / static_cast<std::size_t>(blockAlign);
            const std::size_t count = frames * static_cast<std::size_t>(channels);
            out.samples.resize(count);
            if (bits == 16) {
                for (std::size_t i = 0; i < count; ++i)
                    out.samples[i] = static_cast<std::int16_t>(ReadU16(body + i * 2));
            } else {
                // 8-bit WAV is unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
                // becomes 32512.
                for (std::size_t i = 0; i < count; ++i)
                    out.samples[i] = static_cast<std::int16_t>((static_cast<int>(body[i]) - 128) * 256);
            }
            out.channels = channels;
            out.sampleRate = static_cast<int>(sampleRate);
            return true;
        }
        // A chunk running past the end has nothing after it, and stopping here keeps `pos` within
        // the data's range.
        if (declared > available) break;
        pos += 8 + declared + (declared & 1);  // chunks are padded to an even length
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

}  // namespace engine

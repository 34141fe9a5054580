// WavDecoder: RIFF/WAVE PCM (8 or 16 bit, mono or stereo) into interleaved signed 16-bit samples.
//
//   engine::WavData wav;
//   std::string why;
//   if (!engine::DecodeWav(bytes, size, wav, why)) Log::Error("bad clip: ", why);
//
// Every length in the file is checked against the bytes really there; a data chunk cut short
// keeps the whole frames it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WavData {
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
};

bool DecodeWav(const std::uint8_t* data, std::size_t size, WavData& out, std::string& error);

}  // namespace engine

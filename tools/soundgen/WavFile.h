// Writes mono samples in [-1, 1] as a 16-bit PCM WAV file.
//
//   std::vector<std::uint8_t> wav = EncodeWav16(samples, 44100);
#pragma once

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> EncodeWav16(const std::vector<float>& samples, int sampleRate);

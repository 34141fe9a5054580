// Random: the one seedable generator every draw of the game goes through, so that a run repeats
// from its seed. It is a std::mt19937 (default seed 5489) owned by the current runtime; the
// mapping to ranges is our own, so a seed gives the same numbers with any standard library.
//
//   engine::Random::Seed(42);
//   int slot = engine::Random::Range(0, 4);           // 0..3
//   float x  = engine::Random::Range(-1.0f, 1.0f);    // -1..1 inclusive
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(std::uint32_t seed);
    // min <= n < maxExclusive; min when the range is empty.
    static int Range(int min, int maxExclusive);
    // min <= x <= max.
    static float Range(float min, float max);
    // 0 <= x <= 1.
    static float value();

    // The generator itself (the runtime's, or a process-wide one when there is no runtime).
    static std::mt19937& Generator();
};

}  // namespace engine

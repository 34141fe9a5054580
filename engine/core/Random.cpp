/*
 * Maps raw 32-bit draws from the current runtime's generator, or a static fallback without one,
 * onto integer and float ranges.
 */
#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

namespace engine {

std::mt19937& Random::Generator() {
    static std::mt19937 fallback;
    Runtime* rt = Runtime::Current();
    return rt ? rt->random() : fallback;
}

void Random::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::mt19937& g = Generator();
    // Widening before subtracting keeps the full int range from overflowing.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely (no modulo bias).
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    // For Range(0, 3) the limit is 4294967295, so just that one draw is repeated.
    std::uint64_t draw = g();
    while (draw >= limit) draw = g();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::value() {
    return static_cast<float>(static_cast<double>(Generator()()) / 4294967295.0);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace engine

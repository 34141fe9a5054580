/*
 * Decodes WAV bytes into mono floats and reshapes such sample buffers. The finishing steps change
 * the caller's vector in place and share the decibel helpers, in which amplitude 1 is 0 dB.
 * Levelling measures loudness, scales through the soft limiter and measures again until the target
 * is close. Apart from the vectors passed in, no state is kept between calls.
 */
#include "tools/content_lib/Pcm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace content {

namespace {

std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
    // Little-endian; the caller must make sure that four bytes remain. The top byte is widened to
    // unsigned first, since shifting it as an int could reach the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Raised-cosine ramp from 0 to 1 over `width` seconds.
double Ramp(double t, double width) {
    if (t <= 0) return 0;
    // Also keeps a zero width from reaching the division: t = 0 gives 0 and a later t gives 1.
    if (t >= width) return 1;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / width);
}

// Below the knee samples pass unchanged; above it they bend smoothly towards the ceiling.
float SoftLimit(float x, double ceiling) {
    const double knee = ceiling * 0.7;
    const double a = std::abs(x);
    if (a <= knee) return x;
    // The slope of tanh at 0 is 1, so the curve leaves the knee without a kink. With a ceiling of
    // 0.891 the knee is 0.624, and an input of 1.0 comes out near 0.861.
    const double bent = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
    return static_cast<float>(std::copysign(bent, x));
}

}  // namespace

// Walks the RIFF chunks until the first "data" chunk and returns its samples. The "fmt " chunk has
// to come before it, because the zero defaults of `bits`, `channels` and `rate` are refused there;
// other chunks are stepped over.
std::optional<Pcm> DecodeWav16(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    int channels = 0, rate = 0, bits = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = Read32(bytes, at + 4);
        const std::size_t body = at + 8;
        // espeak-ng writing to a pipe leaves the data size at its maximum: take what is there.
        const std::size_t end = std::min<std::size_t>(bytes.size(), body + static_cast<std::size_t>(size));
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && end - body >= 16) {
            if (Read16(bytes, body) != 1) return std::nullopt;
            channels = Read16(bytes, body + 2);
            rate = static_cast<int>(Read32(bytes, body + 4));
            bits = Read16(bytes, body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            if (bits != 16 || (channels != 1 && channels != 2) || rate <= 0) return std::nullopt;
            Pcm pcm;
            pcm.rate = rate;
            const std::size_t frame = 2 * static_cast<std::size_t>(channels);
            // A partial frame at the end is dropped, and an empty data chunk gives a result with
            // no samples.
            for (std::size_t i = body; i + frame <= end; i += frame) {
                double sum = 0;
                for (int c = 0; c < channels; ++c) sum += static_cast<std::int16_t>(Read16(bytes, i + 2 * c));
                // Channels are averaged: a stereo frame of 16384 and 0 becomes 8192 / 32768 =
                // 0.25.
                pcm.samples.push_back(static_cast<float>(sum / channels / 32768.0));
            }
            return pcm;
        }
        // RIFF pads chunks to an even length, so a size of 5 moves on by 6 bytes.
        at = body + size + (size & 1);
        if (at < body) break;  // a size that wraps around
    }
    return std::nullopt;
}

double ToDb(double amplitude) {
    return amplitude > 0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}
double FromDb(double db) { return std::pow(10.0, db / 20.0); }

double PeakOf(std::span<const float> samples) {
    double peak = 0;
    for (float s : samples) peak = std::max(peak, static_cast<double>(std::abs(s)));
    return peak;
}

double LoudnessDb(std::span<const float> samples, int rate) {
    // 2205 samples at 44100 Hz. The minimum of 1 keeps the loop advancing at rates below 20.
    const std::size_t block = std::max<std::size_t>(1, static_cast<std::size_t>(rate / 20));
    std::vector<double> energies;
    for (std::size_t start = 0; start < samples.size(); start += block) {
        const std::size_t end = std::min(samples.size(), start + block);
        double sum = 0;
        for (std::size_t i = start; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        energies.push_back(sum / static_cast<double>(end - start));
    }
    if (energies.empty()) return ToDb(0);
    // The blocks hold squared amplitudes, so the factor 0.1 for -20 dB is applied twice: a loudest
    // block of 0.04 puts the gate at 0.0004. The loudest block passes its own gate, so `count` is
    // not zero for finite samples.
    const double gate = *std::max_element(energies.begin(), energies.end()) * FromDb(-20.0) * FromDb(-20.0);
    double sum = 0;
    std::size_t count = 0;
    for (double e : energies) {
        if (e >= gate) sum += e, ++count;
    }
    return ToDb(std::sqrt(sum / static_cast<double>(count)));
}

void LevelTo(std::vector<float>& samples, int rate, double targetDb) {
    const double now = LoudnessDb(samples, rate);
    // Silent or empty input measures minus infinity; no gain could level it, so it stays as it is.
    if (!std::isfinite(now)) return;
    // Each pass scales this untouched copy; working on the previous result would limit the same
    // peaks again and again.
    const std::vector<float> source = samples;
    const double ceiling = FromDb(kPeakCeilingDb);
    double gain = FromDb(targetDb - now);
    // Rounding off the peaks lowers the level a little; a few passes make up for it.
    for (int pass = 0; pass < 4; ++pass) {
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = SoftLimit(static_cast<float>(source[i] * gain), ceiling);
        const double error = targetDb - LoudnessDb(samples, rate);
        if (std::abs(error) < 0.05) break;
        // A result 0.5 dB too quiet raises the gain by about 1.059. After four passes the level is
        // taken as it is, even if still off target.
        gain *= FromDb(error);
    }
}

void TrimSilence(std::vector<float>& samples, int rate, double marginSeconds) {
    const double floor = FromDb(-50.0);
    auto loud = [&](float s) { return std::abs(s) >= floor; };
    auto first = std::find_if(samples.begin(), samples.end(), loud);
    // A clip with nothing above the floor is left whole, not emptied.
    if (first == samples.end()) return;
    // `base()` points one past the last loud sample, which makes `first` and `last` a half-open
    // range.
    auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    const auto margin = static_cast<std::ptrdiff_t>(marginSeconds * rate);
    first = samples.begin() + std::max<std::ptrdiff_t>(0, (first - samples.begin()) - margin);
    last = samples.begin() + std::min<std::ptrdiff_t>(std::ssize(samples), (last - samples.begin()) + margin);
    samples = std::vector<float>(first, last);
}

void FadeEnds(std::vector<float>& samples, int rate, double fadeInSeconds, double fadeOutSeconds) {
    if (samples.empty()) return;
    const double dt = 1.0 / rate;
    // Computed only after the empty check, since `size() - 1` would wrap around at zero.
    const double last = static_cast<double>(samples.size() - 1) * dt;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) * dt;
        samples[i] = static_cast<float>(samples[i] * Ramp(t, fadeInSeconds) * Ramp(last - t, fadeOutSeconds));
    }
    samples.front() = 0.0f;
    samples.back() = 0.0f;
}

void CloseLoopSeam(std::vector<float>& samples, int rate, double searchSeconds) {
    const std::size_t n = samples.size();
    if (n < 4) return;
    const auto reach = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(searchSeconds * rate),
                                                static_cast<std::ptrdiff_t>(n / 2) - 1);
    auto at = [&](std::ptrdiff_t i) {
        const auto size = static_cast<std::ptrdiff_t>(n);
        // The second modulo brings negative indexes back into range, so `at(-1)` is the last
        // sample of the circle.
        return samples[static_cast<std::size_t>(((i % size) + size) % size)];
    };
    // The seam falls between samples start-1 and start; the best place is a sign change where both
    // sit closest to zero, so zeroing them changes the wave by the least.
    std::ptrdiff_t best = 0;
    double bestCost = std::numeric_limits<double>::infinity();
    for (std::ptrdiff_t start = -reach; start <= reach; ++start) {
        const float before = at(start - 1), after = at(start);
        // Skips places where both neighbours lie strictly on one side of zero. If no place
        // qualifies, `best` stays 0 and the clip is not turned.
        if ((before < 0) == (after < 0) && before != 0 && after != 0) continue;
        const double cost = std::abs(before) + std::abs(after);
        if (cost < bestCost || (cost == bestCost && std::abs(start) < std::abs(best))) bestCost = cost, best = start;
    }
    const auto size = static_cast<std::ptrdiff_t>(n);
    // Sample `best` becomes the first one and its predecessor the last: with 100 samples and a
    // best of -3, sample 97 moves to the front.
    std::rotate(samples.begin(), samples.begin() + ((best % size) + size) % size, samples.end());
    samples.front() = 0.0f;
    samples.back() = 0.0f;
}

std::vector<float> Upsample2(std::span<const float> samples) {
    std::vector<float> out;
    out.reserve(samples.size() * 2);
    const auto n = static_cast<std::ptrdiff_t>(samples.size());
    auto at = [&](std::ptrdiff_t i) { return samples[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, n - 1))]; };
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        out.push_back(samples[static_cast<std::size_t>(i)]);
        // The weights add up to 16, so a constant signal keeps its level; 0, 0, 1, 1 gives (9 - 1)
        // / 16 = 0.5 in the middle. At the ends the clamp repeats the outermost sample.
        out.push_back((-at(i - 1) + 9.0f * at(i) + 9.0f * at(i + 1) - at(i + 2)) / 16.0f);
    }
    return out;
}

}  // namespace content

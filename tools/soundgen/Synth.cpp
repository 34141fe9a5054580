/*
 * Renders in three stages: it measures the song from its beats, adds every note into one buffer of
 * doubles, then scales and fades that buffer into floats. VoiceSample gives one sample at a time,
 * and its phase, low and noise arguments carry state from one sample to the next, so a note must
 * be computed in time order.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Extra seconds a voice rings after its note's length.
double TailOf(const std::string& voice) {
    if (voice == "bell") return 0.6;
    if (voice == "pluck") return 0.3;
    if (voice == "pad") return 0.25;
    if (voice == "bass") return 0.2;
    if (voice == "noise") return 0.1;
    // Covers "sweep" as well as any name not listed above.
    return 0.05;
}

// Raised-cosine ramp from 0 to 1 over `width` seconds.
double Ramp(double t, double width) {
    // The slope is zero at both ends, so a gain that follows it starts and stops without a corner.
    // Halfway through the width it is 0.5.
    if (t <= 0) return 0;
    if (t >= width) return 1;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / width);
}

struct Noise {
    std::uint32_t state = 0x9e3779b9u;  // fixed seed: the same recipe gives the same bytes
    double Next() {
        state = state * 1664525u + 1013904223u;
        // The shift keeps the upper 24 bits, 0 to 16777215. Dividing by 2^23 and taking away 1
        // maps them to [-1, 1).
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

// One voice sample at time t (seconds since the note started) for a note of length d.
double VoiceSample(const std::string& voice, const Note& note, double hz, double t, double d, double& phase,
                   double& low, Noise& noise, double dt) {
    if (voice == "bell") {
        return std::exp(-t * 3.5) * (std::sin(kTwoPi * hz * t) + 0.35 * std::exp(-t * 6) * std::sin(kTwoPi * 2 * hz * t) +
                                     0.12 * std::exp(-t * 9) * std::sin(kTwoPi * 3.01 * hz * t));
    }
    if (voice == "pluck") {
        const double x = kTwoPi * hz * t;
        // Odd harmonics at 1/9 and 1/25 with alternating signs are the start of a triangle wave.
        // The higher ones die away faster, so the tone gets duller as it rings.
        return std::exp(-t * 5) * (std::sin(x) - std::sin(3 * x) / 9.0 * std::exp(-t * 10) + std::sin(5 * x) / 25.0 * std::exp(-t * 20));
    }
    if (voice == "pad") {
        // Holds full level for the written length d, then decays through the tail.
        const double gate = t < d ? 1.0 : std::exp(-(t - d) * 12);
        return gate * Ramp(t, 0.06) * (std::sin(kTwoPi * hz * t) + 0.2 * std::sin(kTwoPi * 2 * hz * t) +
                                       0.05 * std::sin(kTwoPi * 3 * hz * t));
    }
    if (voice == "bass") {
        const double gate = t < d ? 1.0 : std::exp(-(t - d) * 20);
        return gate * std::exp(-t * 2.5) * (std::sin(kTwoPi * hz * t) + 0.25 * std::sin(kTwoPi * 2 * hz * t));
    }
    if (voice == "sweep") {
        // hz[0] exists here because the caller loops over the pitches, and a rest has none.
        const double from = note.hz[0], to = note.glide ? note.hz[1] : note.hz[0];
        const double u = std::min(t / d, 1.0);
        // Moves by equal ratios, not equal steps in Hz: from 300 to 900, the halfway point is 300
        // * sqrt(3), about 520 Hz. Both ends must be above zero.
        const double f = from * std::pow(to / from, u);
        // The frequency changes with each sample, so the phase is summed up step by step.
        // Computing it as frequency times t would bend the pitch away from f.
        phase += kTwoPi * f * dt;
        const double body = std::pow(1.0 - 0.8 * u, 1.5) * (t < d ? 1.0 : std::exp(-(t - d) * 40));
        return body * (std::sin(phase) + 0.2 * std::sin(2 * phase));
    }
    // noise: a soft burst, low-passed with a cutoff that glides when given two values
    const double from = note.hz.empty() ? 2000 : note.hz[0];
    const double to = note.glide ? note.hz[1] : from;
    const double cutoff = from * std::pow(to / from, std::min(t / d, 1.0));
    // The coefficient of a one-pole low-pass filter. A 2000 Hz cutoff at 44100 samples per second
    // gives about 0.25, so low moves a quarter of the way to each new noise value.
    const double alpha = 1.0 - std::exp(-kTwoPi * cutoff * dt);
    low += alpha * (noise.Next() - low);
    return 2.5 * low * std::exp(-t * 12);
}

}  // namespace

std::vector<float> RenderRecipe(const Recipe& recipe, int sampleRate) {
    const double secondsPerBeat = 60.0 / recipe.tempo;
    const double dt = 1.0 / sampleRate;
    double songEnd = 0;
    for (const Track& track : recipe.tracks) {
        double beats = 0;
        for (const Note& note : track.notes) beats += note.beats;
        songEnd = std::max(songEnd, beats * secondsPerBeat);
    }
    double end = songEnd;
    for (const Track& track : recipe.tracks) end = std::max(end, songEnd + TailOf(track.voice));
    const auto loopLength = static_cast<std::size_t>(std::llround(songEnd * sampleRate));
    // A loop ends exactly at the last beat, while a one-shot gets room for the longest tail among
    // its tracks. At tempo 120, four beats are 2 s; with a bell track the one-shot lasts 2.6 s.
    const auto total = static_cast<std::size_t>(std::llround((recipe.loop ? songEnd : end) * sampleRate));
    std::vector<double> mix(std::max<std::size_t>(total, 1), 0.0);

    // One generator runs through all tracks, so reordering tracks or notes changes the samples of
    // noise voices.
    Noise noise;
    for (const Track& track : recipe.tracks) {
        double start = 0;
        for (const Note& note : track.notes) {
            const double d = note.beats * secondsPerBeat;
            const double length = d + TailOf(track.voice);
            // Rounds the running time in seconds, so the rounding errors of single notes do not
            // add up along the track.
            const auto first = static_cast<std::size_t>(std::llround(start * sampleRate));
            const auto count = static_cast<std::size_t>(length * sampleRate);
            // A glide is one sound, not a chord of its two ends. Sweep and noise read the end
            // value from the note itself; other voices hold the first frequency.
            const std::vector<double> pitches = note.glide ? std::vector<double>{note.hz[0]} : note.hz;
            for (double hz : pitches) {
                double phase = 0, low = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    const double t = static_cast<double>(i) * dt;
                    // The release is timed to the end of the tail, so the note reaches zero
                    // however much of its decay is left.
                    const double env = Ramp(t, 0.004) * Ramp(length - t, 0.012);
                    double v = env * VoiceSample(track.voice, note, hz, t, d, phase, low, noise, dt);
                    // Dividing by the root of the chord size keeps chords from growing much louder
                    // than single notes: four pitches each get half the gain.
                    v *= track.gain / std::sqrt(static_cast<double>(pitches.size()));
                    std::size_t at = first + i;
                    if (recipe.loop && loopLength > 0) at %= loopLength;  // the tail rings into the loop's start
                    if (at < mix.size()) mix[at] += v;
                }
            }
            // Advances by the written length without the tail, so a ringing note overlaps the next
            // one.
            start += d;
        }
    }

    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    // Brings the loudest sample to 0.85. A silent mix has peak 0 and stays silent instead of
    // dividing by zero.
    const double scale = peak > 0 ? 0.85 / peak : 0;
    std::vector<float> out(mix.size());
    const double duration = static_cast<double>(mix.size()) * dt;
    // A loop is a circle already; fading its ends would put a dip in the seam.
    const double fadeIn = 0.005, fadeOut = 0.04;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double t = static_cast<double>(i) * dt;
        const double fade = recipe.loop ? 1.0 : Ramp(t, fadeIn) * Ramp(duration - t, fadeOut);
        out[i] = static_cast<float>(mix[i] * scale * fade);
    }
    return out;
}

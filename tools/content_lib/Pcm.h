// Mono 16-bit PCM for the sound tools and the content checks: WAV decoding, the loudness measure
// every sound is levelled to, and the finishing steps (levelling, silent ends, a seamless loop).
//
//   auto pcm = content::DecodeWav16(bytes);               // nullopt unless mono or stereo PCM16
//   double db = content::LoudnessDb(pcm->samples, pcm->rate);
//   content::LevelTo(samples, 44100, content::kSoundLoudnessDb);
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace content {

// Loudness targets (dBFS of the gated RMS below): feedback sounds and voices, and the music,
// which sits lower so the feedback stays clear over it. No sample goes above the ceiling.
inline constexpr double kSoundLoudnessDb = -20.0;
inline constexpr double kMusicLoudnessDb = -26.0;
inline constexpr double kPeakCeilingDb = -1.0;

struct Pcm {
    int rate = 0;
    std::vector<float> samples;  // mono, in [-1, 1]; stereo files are mixed down
};

std::optional<Pcm> DecodeWav16(std::span<const std::uint8_t> bytes);

double ToDb(double amplitude);
double FromDb(double db);
double PeakOf(std::span<const float> samples);
// The RMS over the 50 ms blocks that are no more than 20 dB below the loudest block, in dBFS:
// the level a listener hears, untouched by the silence and the fading tail of a clip.
double LoudnessDb(std::span<const float> samples, int rate);

// Scales to `targetDb` loudness; peaks that would pass the ceiling are rounded off softly.
void LevelTo(std::vector<float>& samples, int rate, double targetDb);
// Cuts leading and trailing silence (below -50 dBFS), keeping `marginSeconds` of it.
void TrimSilence(std::vector<float>& samples, int rate, double marginSeconds);
// Fades both ends and sets the first and last samples to exactly zero.
void FadeEnds(std::vector<float>& samples, int rate, double fadeInSeconds, double fadeOutSeconds);
// For a clip rendered as a circle (its tail wrapped onto its start): turns it by at most
// `searchSeconds` so that it starts and ends where the wave crosses zero most gently, then sets
// those two samples to zero. The loop stays continuous through its seam.
void CloseLoopSeam(std::vector<float>& samples, int rate, double searchSeconds);
// Doubles the sample rate by cubic interpolation.
std::vector<float> Upsample2(std::span<const float> samples);

}  // namespace content

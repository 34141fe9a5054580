// A sound recipe: named tracks of notes played by simple synthesised voices.
// Notes are written as "C5:0.5 E5 G5+C6:2 r:1 300-900:1": a pitch (or chord joined by "+", or a
// rest "r", or a glide "F0-F1" in Hz) and a length in beats (1 when left out).
//
//   std::string error;
//   auto recipes = ParseRecipes(jsonText, error);  // nullopt and error on a bad recipe
#pragma once

#include <optional>
#include <string>
#include <vector>

struct Note {
    std::vector<double> hz;  // empty for a rest; two values (from, to) for a glide
    bool glide = false;
    double beats = 1.0;
};

struct Track {
    std::string voice;  // bell, pluck, pad, bass, sweep, noise
    double gain = 0.5;
    std::vector<Note> notes;
};

struct Recipe {
    std::string name;
    bool builtin = false;  // shipped as a built-in resource instead of in the "Audio" bundle
    bool loop = false;     // tails wrap to the start so the track loops without a seam
    double tempo = 120.0;  // beats per minute
    std::vector<Track> tracks;
};

std::optional<std::vector<Recipe>> ParseRecipes(const std::string& text, std::string& error);
// "A4" -> 440; "C#5", "Bb3"; nullopt for a malformed pitch.
std::optional<double> PitchToHz(const std::string& pitch);

/*
 * Turns recipe JSON into structs in three layers: ParseRecipes walks sounds and tracks, ParseNote
 * reads one token, and PitchToHz turns a pitch name into a frequency. The first bad note or member
 * ends the parse with nullopt, so a caller gets all recipes or none.
 */
#include "tools/soundgen/Recipe.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

std::optional<double> PitchToHz(const std::string& pitch) {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (pitch.size() < 2 || pitch[0] < 'A' || pitch[0] > 'G') return std::nullopt;
    int semitone = kSemitone[pitch[0] - 'A'];
    std::size_t i = 1;
    if (pitch[i] == '#') semitone += 1, ++i;
    else if (pitch[i] == 'b') semitone -= 1, ++i;
    // Exactly one octave digit from 0 to 8 must be left, and it must end the text. For "A#" the
    // length test fails first, so nothing past the end is read.
    if (i + 1 != pitch.size() || pitch[i] < '0' || pitch[i] > '8') return std::nullopt;
    const int octave = pitch[i] - '0';
    // MIDI numbering, where A4 is 69: 12 * (4 + 1) + 9 = 69, which gives 440 Hz. "Cb4" has
    // semitone -1 and becomes 59, the same as B3.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

std::optional<Note> ParseNote(const std::string& token, std::string& error) {
    Note note;
    std::string pitch = token;
    // The length is split off first, so it applies to rests, glides and chords alike.
    if (auto colon = token.find(':'); colon != std::string::npos) {
        pitch = token.substr(0, colon);
        try {
            note.beats = std::stod(token.substr(colon + 1));
        } catch (const std::exception&) {
            error = "bad length in \"" + token + "\"";
            return std::nullopt;
        }
    }
    if (pitch == "r") return note;
    // A glide holds plain frequencies, not pitch names: "300-900:1" gives hz {300, 900} and one
    // beat. A leading dash does not count as a glide and fails below as a bad pitch.
    if (auto dash = pitch.find('-'); dash != std::string::npos && dash > 0) {
        try {
            note.hz = {std::stod(pitch.substr(0, dash)), std::stod(pitch.substr(dash + 1))};
        } catch (const std::exception&) {
            error = "bad glide \"" + token + "\"";
            return std::nullopt;
        }
        note.glide = true;
        return note;
    }
    std::stringstream chord(pitch);
    std::string part;
    // "G5+C6" adds two frequencies. An empty part, as in "G5++C6", is reported as a bad pitch.
    while (std::getline(chord, part, '+')) {
        auto hz = PitchToHz(part);
        if (!hz) {
            error = "bad pitch \"" + part + "\" in \"" + token + "\"";
            return std::nullopt;
        }
        note.hz.push_back(*hz);
    }
    return note;
}

}  // namespace

std::optional<std::vector<Recipe>> ParseRecipes(const std::string& text, std::string& error) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("sounds") || !doc["sounds"].is_array()) {
        error = "expected an object with a \"sounds\" array";
        return std::nullopt;
    }
    std::vector<Recipe> recipes;
    // at() throws on a missing member and get() on a wrong type, so name, tracks, voice and notes
    // are required, while the members read with value() may be left out.
    try {
        for (const auto& item : doc["sounds"]) {
            Recipe recipe;
            recipe.name = item.at("name").get<std::string>();
            recipe.builtin = item.value("builtin", false);
            recipe.loop = item.value("loop", false);
            recipe.tempo = item.value("tempo", 120.0);
            for (const auto& trackJson : item.at("tracks")) {
                Track track;
                track.voice = trackJson.at("voice").get<std::string>();
                track.gain = trackJson.value("gain", 0.5);
                std::string notes;
                if (trackJson.at("notes").is_array()) {
                    // The added space keeps the last note of one line apart from the first note of
                    // the next.
                    for (const auto& line : trackJson["notes"]) notes += line.get<std::string>() + " ";
                } else {
                    notes = trackJson["notes"].get<std::string>();
                }
                std::stringstream tokens(notes);
                std::string token;
                while (tokens >> token) {
                    auto note = ParseNote(token, error);
                    if (!note) {
                        error = recipe.name + ": " + error;
                        return std::nullopt;
                    }
                    track.notes.push_back(*note);
                }
                recipe.tracks.push_back(std::move(track));
            }
            recipes.push_back(std::move(recipe));
        }
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    return recipes;
}

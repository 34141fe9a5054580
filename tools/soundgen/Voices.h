// Spoken clips: the texts of the voice list (written out, read from window templates, or read
// from a table's rows) spoken by espeak-ng, then trimmed, levelled and faded like every sound.
// Each clip is "Audio/Voice/<text>.wav": the game finds a voice by the very text it shows.
//
//   std::vector<std::string> errors;
//   auto texts = CollectVoiceTexts(listJson, "content/templates", "content/tables", errors);
//   MakeVoices(*texts, "/usr/bin/espeak-ng", settings, "build/gen/sound", errors);
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct SpeechSettings {
    std::string voice = "cmn";
    int speed = 115;  // words per minute
    int pitch = 62;   // 0..99
};

struct VoiceList {
    SpeechSettings speech;
    std::set<std::string> texts;  // sorted and without repeats, so the build order never varies
};

// An empty, "/"-free, control-free text that does not start with "." or "-"; it names a file.
bool IsVoiceText(const std::string& text);

std::optional<VoiceList> CollectVoiceTexts(const std::string& listJson, const std::filesystem::path& templates,
                                           const std::filesystem::path& tables, std::vector<std::string>& errors);

// Writes <out>/Audio/Voice/<text>.wav for every text; false (with errors) when one fails.
bool MakeVoices(const VoiceList& list, const std::string& espeak, const std::filesystem::path& out,
                std::vector<std::string>& errors);

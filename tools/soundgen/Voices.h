// Spoken clips, per language: the voice list's table of clip name -> text (its "zh" table), and the texts read
// from window templates or from a table's rows (each named by its text), spoken by espeak-ng, then
// trimmed, levelled and faded like every sound. Each clip is "Audio/Voice/<name>.wav": the game
// finds a text it shows by that very text, and a piece's name by the piece's picture name.
// A clip whose phonemes switch to another language (espeak-ng's "(en)" marks) is refused: such a
// clip would read its words letter by letter, in another tongue.
//
//   std::vector<std::string> errors;
//   auto list = CollectVoiceTexts(listJson, "content/templates", "content/tables", errors);
//   MakeVoices(*list, "/usr/bin/espeak-ng", "build/gen/sound", errors);
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/content_lib/StringTables.h"

struct SpeechSettings {
    std::string voice = "cmn-latn-pinyin";
    int speed = 115;  // words per minute
    int pitch = 62;   // 0..99
};

struct VoiceList {
    std::string language = "zh";
    SpeechSettings speech;
    // Clip name -> the text it speaks; sorted, so the build order never varies.
    std::map<std::string, std::string> clips;
};

// An empty, "/"-free, control-free text that does not start with "." or "-"; it names a file.
bool IsVoiceText(const std::string& text);

std::optional<VoiceList> CollectVoiceTexts(const std::string& listJson, const std::filesystem::path& templates,
                                           const std::filesystem::path& tables, std::vector<std::string>& errors);

// The languages the voice list speaks: "zh" and each language with settings of its own under
// "espeak" ({"zh": {...}, "en": {...}}; flat settings are those of "zh").
std::vector<std::string> VoiceLanguages(const std::string& listJson);

// Another language's clips: the same names as the "zh" clips, each spoken from the list's table
// of that language, else from the string tables' text of the same key (the clip named by a "zh"
// text speaks that text's translation); a clip with neither fails, and so does a name of that
// table that names no "zh" clip.
std::optional<VoiceList> TranslateVoices(const VoiceList& zh, const std::string& listJson,
                                         const std::string& language, const content::StringTables* strings,
                                         std::vector<std::string>& errors);

// The first language switch in espeak-ng's phoneme output ("(en)", "(cmn)" ...); empty when none.
std::string LanguageSwitchIn(const std::string& phonemes);

// Writes <out>/Audio/Voice/<name>.wav for every "zh" clip, <out>/Audio/Voice/<language>/<name>.wav
// for another language's; false (with errors) when one fails or
// switches language.
bool MakeVoices(const VoiceList& list, const std::string& espeak, const std::filesystem::path& out,
                std::vector<std::string>& errors);

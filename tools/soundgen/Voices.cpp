/*
 * Turns a JSON voice list into finished WAV clips by running espeak-ng once per clip.
 * CollectVoiceTexts builds the default-language list of clip name and spoken text from the list
 * itself, the templates and the XML tables; TranslateVoices takes that result and keeps its clip
 * names while replacing the texts and speech settings for another language. MakeVoices then speaks
 * either kind of list, rejects clips whose phonemes show a switch of language, and trims, levels
 * and fades the rest. Problems are gathered in the caller's error list, and a list is returned
 * only when its own step added none.
 */
#include "tools/soundgen/Voices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "tools/content_lib/FileIO.h"
#include "tools/content_lib/Pcm.h"
#include "tools/content_lib/RequiredChildren.h"
#include "tools/soundgen/WavFile.h"

// POSIX leaves this declaration to the program; it is handed to posix_spawnp so the child inherits
// the environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Every clip is written at this rate, and the trim, level and fade steps count their times in it.
constexpr int kRate = 44100;

// Gives the first string `text` of a "Text" component on the object at `child`. Malformed JSON, a
// missing object and an object without text all end in the same "no text" error; only an
// unreadable file has its own.
std::optional<std::string> TemplateText(const fs::path& file, const std::string& child, std::string& error) {
    auto bytes = content::ReadFileBytes(file);
    if (!bytes) {
        error = file.string() + ": cannot read the file";
        return std::nullopt;
    }
    auto doc = nlohmann::ordered_json::parse(bytes->begin(), bytes->end(), nullptr, false);
    const nlohmann::ordered_json* node = doc.is_discarded() ? nullptr : content::FindChildPath(doc, child);
    if (node && node->contains("components") && (*node)["components"].is_array()) {
        for (const auto& component : (*node)["components"]) {
            if (component.is_object() && component.value("type", "") == "Text" && component.contains("text") &&
                component["text"].is_string())
                return component["text"].get<std::string>();
        }
    }
    error = file.string() + ": no text at \"" + child + "\"";
    return std::nullopt;
}

// Runs espeak-ng without a shell: the text goes through a file, never through a command line. The
// phonemes it spoke are written to `phonemeFile`.
bool Speak(const std::string& espeak, const SpeechSettings& speech, const fs::path& textFile, const fs::path& wavFile,
           const fs::path& phonemeFile, std::string& error) {
    const std::vector<std::string> args = {espeak,
                                           "-b",
                                           "1",
                                           "-v",
                                           speech.voice,
                                           "-s",
                                           std::to_string(speech.speed),
                                           "-p",
                                           std::to_string(speech.pitch),
                                           "-x",
                                           "--phonout=" + phonemeFile.string(),
                                           "-w",
                                           wavFile.string(),
                                           "-f",
                                           textFile.string()};
    // `argv` borrows the strings of `args`, so `args` must stay alive and unchanged until the
    // spawn returns. The list must end in a null pointer, and the const_cast is there because the
    // call takes char* entries.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, espeak.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        error = espeak + ": cannot start it";
        return false;
    }
    int status = 0;
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED is tested first; a child
    // ended by a signal counts as failed.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = espeak + ": failed";
        return false;
    }
    return true;
}

// A character of the CJK Unified Ideographs (U+4E00..U+9FFF), whose UTF-8 form starts E4..E9.
bool HasHanCharacter(const std::string& text) {
    // Looking at every byte is enough: continuation bytes are 80..BF, two-byte leads end at DF and
    // four-byte leads start at F0, so only a three-byte lead can match. For example U+4E2D is E4
    // B8 AD and matches on its first byte, while kana (E3) and Hangul syllables (EA..ED) do not.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xE4 && byte <= 0xE9;
    });
}

bool GoodSettings(const SpeechSettings& speech) {
    // The voice becomes the argument after "-v", so it follows the same rule as a clip name: not
    // empty and no leading dash. Both number ranges include their ends.
    return IsVoiceText(speech.voice) && speech.speed >= 80 && speech.speed <= 450 && speech.pitch >= 0 &&
           speech.pitch <= 99;
}

}  // namespace

// A passing name can be used as a file stem: it has no separator to leave the output folder and no
// leading dot. Bytes are read as unsigned so that UTF-8 names pass; as signed values, bytes from
// 0x80 up would fall below 0x20.
bool IsVoiceText(const std::string& text) {
    if (text.empty() || text.front() == '.' || text.front() == '-') return false;
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    return true;
}

std::optional<VoiceList> CollectVoiceTexts(const std::string& listJson, const fs::path& templates,
                                           const fs::path& tables, std::vector<std::string>& errors) {
    auto doc = nlohmann::json::parse(listJson, nullptr, false);
    if (!doc.is_object()) {
        errors.push_back("the voice list is not a JSON object");
        return std::nullopt;
    }
    VoiceList list;
    const std::size_t errorsBefore = errors.size();
    auto addClip = [&](const std::string& name, const std::string& text, const std::string& from) {
        // For texts from templates and tables the name is the text, so an empty one is already
        // refused here; the "has no text" case is reached only from the "zh" table. emplace keeps
        // the first text for a name, so a text found in several places makes one clip and an
        // earlier "zh" spelling wins.
        if (!IsVoiceText(name))
            errors.push_back(from + ": \"" + name + "\" cannot name a voice clip");
        else if (text.empty())
            errors.push_back(from + ": \"" + name + "\" has no text");
        else
            list.clips.emplace(name, text);
    };
    // A text read from a template or a table is its own clip's name; the "zh" table, read first,
    // may give it another spelling (pinyin with tones where a character is read wrongly).
    auto add = [&](const std::string& text, const std::string& from) { addClip(text, text, from); };
    try {
        if (doc.contains("espeak")) {
            const auto& settings = doc["espeak"];
            // Settings may sit directly under "espeak" or per language under "espeak"."zh"; fields
            // left out keep the defaults of SpeechSettings.
            const auto& e = settings.contains("zh") ? settings["zh"] : settings;
            list.speech.voice = e.value("voice", list.speech.voice);
            list.speech.speed = e.value("speed", list.speech.speed);
            list.speech.pitch = e.value("pitch", list.speech.pitch);
        }
        if (doc.contains("zh")) {
            const nlohmann::json& table = doc["zh"];
            if (!table.is_object()) errors.push_back("the voice list: \"zh\" is not a table of clip name -> text");
            // A value that is not a string throws here, which ends the reading of the whole list
            // in the catch below.
            for (auto it = table.begin(); table.is_object() && it != table.end(); ++it)
                addClip(it.key(), it.value().get<std::string>(), "zh");
        }
        for (const auto& item : doc.value("fromTemplates", nlohmann::json::array())) {
            const fs::path file = templates / item.at("template").get<std::string>();
            std::string error;
            if (auto text = TemplateText(file, item.at("child").get<std::string>(), error))
                add(*text, file.string());
            else
                errors.push_back(error);
        }
        for (const auto& item : doc.value("fromTables", nlohmann::json::array())) {
            const fs::path file = tables / (item.at("table").get<std::string>() + ".xml");
            const std::string attribute = item.at("attribute").get<std::string>();
            pugi::xml_document table;
            if (!table.load_file(file.c_str())) {
                errors.push_back(file.string() + ": cannot read the table");
                continue;
            }
            // A row without the attribute gives an empty string, which addClip reports with the
            // row's id.
            for (pugi::xml_node row : table.child("root").children("row"))
                add(row.attribute(attribute.c_str()).value(), file.string() + " row " + row.attribute("id").value());
        }
    } catch (const nlohmann::json::exception& e) {
        errors.push_back(std::string("the voice list: ") + e.what());
    }
    if (!GoodSettings(list.speech)) errors.push_back("the voice list: bad espeak settings");
    if (errors.size() != errorsBefore) return std::nullopt;
    return list;
}

// The default language comes first, followed by the object members of "espeak" in key order. With
// {"zh": {...}, "en": {...}} the result is zh, en; in the flat form the members are plain values,
// so only the default is returned.
std::vector<std::string> VoiceLanguages(const std::string& listJson) {
    std::vector<std::string> languages = {content::kDefaultLanguage};
    auto doc = nlohmann::json::parse(listJson, nullptr, false);
    if (!doc.is_object() || !doc.contains("espeak") || !doc["espeak"].is_object()) return languages;
    for (auto it = doc["espeak"].begin(); it != doc["espeak"].end(); ++it)
        if (it.value().is_object() && it.key() != content::kDefaultLanguage) languages.push_back(it.key());
    return languages;
}

std::optional<VoiceList> TranslateVoices(const VoiceList& zh, const std::string& listJson,
                                         const std::string& language, const content::StringTables* strings,
                                         std::vector<std::string>& errors) {
    const std::size_t errorsBefore = errors.size();
    VoiceList list;
    list.language = language;
    try {
        // Unlike the parse in CollectVoiceTexts this one throws on malformed JSON, and `at` throws
        // for a language without settings; the catch turns both into errors.
        const auto doc = nlohmann::json::parse(listJson);
        const auto& e = doc.at("espeak").at(language);
        // There is no default voice for another language: a missing one stays empty and
        // GoodSettings refuses it.
        list.speech.voice = e.value("voice", std::string());
        list.speech.speed = e.value("speed", list.speech.speed);
        list.speech.pitch = e.value("pitch", list.speech.pitch);
        const nlohmann::json own = doc.value(language, nlohmann::json::object());
        // An entry for an unknown clip would otherwise go unnoticed, since the loop below visits
        // only the default-language clips.
        for (auto it = own.begin(); it != own.end(); ++it)
            if (!zh.clips.contains(it.key()))
                errors.push_back(language + ": \"" + it.key() + "\" names no " + content::kDefaultLanguage + " clip");
        for (const auto& [name, zhText] : zh.clips) {
            // Looks up by clip name, not by `zhText`: the name is the text as the string tables
            // hold it, while `zhText` may be a respelling for the voice.
            const std::string* translated = strings ? strings->Translate(language, name) : nullptr;
            // The list's own table wins over the string tables. An empty string there does not
            // fall back to them; it is reported as having no voice.
            const std::string text = own.contains(name) ? own[name].get<std::string>()
                                     : translated       ? *translated
                                                        : std::string();
            if (text.empty())
                errors.push_back(language + ": \"" + name + "\" has no voice: give it in the voice list's \"" +
                                 language + "\" table or in the string tables");
            else if (HasHanCharacter(text))
                // Another language's voice names such a character ("Chinese letter") without marking a switch.
                errors.push_back(language + ": \"" + name + "\": \"" + text + "\" has Chinese characters");
            else
                list.clips.emplace(name, text);
        }
    } catch (const nlohmann::json::exception& ex) {
        errors.push_back("the voice list (" + language + "): " + ex.what());
    }
    if (!GoodSettings(list.speech)) errors.push_back("the voice list: bad espeak settings for " + language);
    if (errors.size() != errorsBefore) return std::nullopt;
    return list;
}

// Returns the first switch mark with its parentheses, or an empty string. In "a(en)b" the
// parentheses are at 1 and 4, the inside is "en" and the result is "(en)". Empty parentheses, or
// ones holding digits or capitals, are passed over.
std::string LanguageSwitchIn(const std::string& phonemes) {
    // espeak-ng marks a switch as "(xx)" or "(xx-yy)", letters and dashes only.
    for (std::size_t open = phonemes.find('('); open != std::string::npos; open = phonemes.find('(', open + 1)) {
        const std::size_t close = phonemes.find(')', open);
        if (close == std::string::npos || close == open + 1) continue;
        const std::string inside = phonemes.substr(open + 1, close - open - 1);
        if (std::all_of(inside.begin(), inside.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; }))
            return phonemes.substr(open, close - open + 1);
    }
    return {};
}

// The work files are overwritten for each clip, so two runs must not share `out` at the same time.
// Clips written before an error stay in place.
bool MakeVoices(const VoiceList& list, const std::string& espeak, const fs::path& out,
                std::vector<std::string>& errors) {
    const fs::path work = out / ".voice_work";
    const fs::path textFile = work / "text.txt", wavFile = work / "speech.wav", phonemeFile = work / "phonemes.txt";
    for (const auto& [name, text] : list.clips) {
        std::string error;
        if (!content::WriteFileText(textFile, text, error) ||
            !Speak(espeak, list.speech, textFile, wavFile, phonemeFile, error)) {
            errors.push_back("\"" + name + "\": " + error);
            // A failed write or run of the tool stops the whole list, whereas a language switch
            // concerns one text only and lets the loop go on to report others.
            break;
        }
        auto phonemes = content::ReadFileBytes(phonemeFile);
        // An unreadable phoneme file counts as empty, so it shows no switch.
        const std::string spoken = phonemes ? std::string(phonemes->begin(), phonemes->end()) : std::string();
        if (const std::string other = LanguageSwitchIn(spoken); !other.empty()) {
            errors.push_back("\"" + name + "\": \"" + text + "\" switches to " + other + " in voice " +
                             list.speech.voice + " (" + spoken.substr(0, spoken.find('\n')) +
                             "): give its words in that voice's own spelling");
            continue;
        }
        auto bytes = content::ReadFileBytes(wavFile);
        auto pcm = bytes ? content::DecodeWav16(*bytes) : std::nullopt;
        if (!pcm || (pcm->rate != kRate && pcm->rate * 2 != kRate) || pcm->samples.empty()) {
            errors.push_back("\"" + name + "\": espeak-ng gave no 22050 or 44100 Hz PCM");
            break;
        }
        // The check above leaves two rates: 44100 is used as it is, and 22050 is doubled to 44100.
        std::vector<float> samples = pcm->rate == kRate ? pcm->samples : content::Upsample2(pcm->samples);
        // Trimming comes before levelling because its silence threshold is an absolute level,
        // which a change of gain would shift. The fade-out is as long as the margin kept here,
        // 0.03 s or 1323 samples, so it falls mainly on the quiet end rather than on speech.
        content::TrimSilence(samples, kRate, 0.03);
        content::LevelTo(samples, kRate, content::kSoundLoudnessDb);
        content::FadeEnds(samples, kRate, 0.005, 0.03);
        // Clip names are the same in every language, so each other language needs its own
        // subfolder to keep from overwriting the default clips.
        const fs::path folder = list.language == content::kDefaultLanguage ? out / "Audio" / "Voice"
                                                                           : out / "Audio" / "Voice" / list.language;
        if (!content::WriteFileBytes(folder / (name + ".wav"), EncodeWav16(samples, kRate), error)) {
            errors.push_back(error);
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    // Tests the whole list, not just this call's share: errors already in it on entry make the
    // result false.
    return errors.empty();
}

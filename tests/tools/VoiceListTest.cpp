// The voice list through the real soundgen and espeak-ng: what it speaks and what it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Result of one run of the generator. The tests only compare `exitCode` with zero, and they use
// `voices` both to look for clips and to find the scratch folder again when it is removed.
struct Spoken {
    int exitCode = 0;
    std::string errors;
    fs::path voices;
};

// Speaks `listJson` into a fresh folder; stderr is kept.
Spoken Speak(const std::string& listJson) {
    // The random suffix gives each run its own folder, so clips and errors left by another case
    // cannot answer for this one.
    const fs::path dir = fs::temp_directory_path() / ("kids_voicelist_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the list is completely on disk
    // before the generator starts.
    std::ofstream(dir / "voices.json") << listJson;
    const fs::path source = KIDS_SOURCE_DIR;
    const std::string command = std::string(KIDS_SOUNDGEN) + " --out " + (dir / "out").string() + " --voices " +
                                (dir / "voices.json").string() + " --templates " +
                                (source / "content/templates").string() + " --tables " +
                                (source / "content/tables").string() + " --espeak " + KIDS_ESPEAK + " 2> " +
                                (dir / "errors.txt").string();
    Spoken spoken;
    // `std::system` hands the line to the shell, which also carries out the `2>` redirection, and
    // it waits for the command to end, so errors.txt can be read right after.
    spoken.exitCode = std::system(command.c_str());
    std::stringstream errors;
    errors << std::ifstream(dir / "errors.txt").rdbuf();
    spoken.errors = errors.str();
    spoken.voices = dir / "out" / "Audio" / "Voice";
    return spoken;
}

TEST(VoiceList, AClipWhosePhonemesSwitchLanguageIsRefusedByName) {
    struct Case {
        const char* what;
        const char* list;
        bool made;
        const char* clip;
    };
    // `clip` is the key of the list entry, which names both the .wav and the error, while the
    // value is what gets spoken. In the fourth case the key 狗 is plain Chinese and only its text
    // "狗 dog" changes language, yet the whole clip must be refused.
    const Case cases[] = {
        {"Mandarin characters", R"({"espeak": {"voice": "cmn-latn-pinyin"}, "zh": {"dog": "狗"}})", true, "dog"},
        {"pinyin with tones", R"({"espeak": {"voice": "cmn-latn-pinyin"}, "zh": {"zebra": "ban1 ma3"}})", true,
         "zebra"},
        {"an English word", R"({"espeak": {"voice": "cmn-latn-pinyin"}, "zh": {"hello": "hello"}})", false,
         "hello"},
        {"a word that turns English midway",
         R"({"espeak": {"voice": "cmn-latn-pinyin"}, "zh": {"狗": "狗 dog"}})", false, "狗"},
        {"the voice that spells pinyin as English", R"({"espeak": {"voice": "cmn"}, "zh": {"猫": "猫"}})", false,
         "猫"},
    };
    for (const Case& c : cases) {
        const Spoken spoken = Speak(c.list);
        EXPECT_EQ(spoken.exitCode == 0, c.made) << c.what << "\n" << spoken.errors;
        // Checked in both directions: a refused clip must also leave no .wav behind.
        EXPECT_EQ(fs::exists(spoken.voices / (std::string(c.clip) + ".wav")), c.made) << c.what;
        if (!c.made) {
            EXPECT_NE(spoken.errors.find(std::string("\"") + c.clip + "\""), std::string::npos) << spoken.errors;
            EXPECT_NE(spoken.errors.find("switches to (en)"), std::string::npos) << spoken.errors;
        }
        // `voices` is <scratch>/out/Audio/Voice, so three parents up is the scratch folder itself.
        fs::remove_all(spoken.voices.parent_path().parent_path().parent_path());
    }
}

TEST(VoiceList, AnotherLanguageSpeaksEveryClipInItsOwnVoiceOrTheBuildFails) {
    struct Case {
        const char* what;
        const char* list;
        bool made;
        const char* refusal;  // part of the error when not made
    };
    // Here "espeak" holds one settings object per language, where the test above gives a single
    // voice directly.
    const char* settings = R"("espeak": {"zh": {"voice": "cmn-latn-pinyin"}, "en": {"voice": "en-us", "speed": 135}})";
    const Case cases[] = {
        {"an English text for the clip", R"("zh": {"dog": "狗"}, "en": {"dog": "dog"})", true, ""},
        {"no English text for the clip", R"("zh": {"dog": "狗"}, "en": {})", false, "\"dog\" has no voice"},
        {"an English text for no clip", R"("zh": {"dog": "狗"}, "en": {"dog": "dog", "cat": "cat"})", false,
         "\"cat\" names no zh clip"},
        {"Chinese in the English voice", R"("zh": {"dog": "狗"}, "en": {"dog": "狗"})", false,
         "has Chinese characters"},
    };
    for (const Case& c : cases) {
        // Joins the shared settings and the case into one object: {"espeak": {...}, "zh": {...},
        // "en": {...}}.
        const Spoken spoken = Speak(std::string("{") + settings + ", " + c.list + "}");
        EXPECT_EQ(spoken.exitCode == 0, c.made) << c.what << "\n" << spoken.errors;
        // The zh clip lies directly in the voice folder and the English one in en/. Both follow
        // `made`, so a fault in the English list must also keep back the zh clip: in the "cat"
        // case dog.wav may appear in neither place.
        EXPECT_EQ(fs::exists(spoken.voices / "en" / "dog.wav"), c.made) << c.what;
        EXPECT_EQ(fs::exists(spoken.voices / "dog.wav"), c.made) << c.what;
        if (!c.made) {
            EXPECT_NE(spoken.errors.find(c.refusal), std::string::npos) << c.what << "\n" << spoken.errors;
        }
        fs::remove_all(spoken.voices.parent_path().parent_path().parent_path());
    }
}

}  // namespace

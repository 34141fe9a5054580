// The string tables: what the content build refuses, and the game's own tables against its templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tools/content_lib/StringTables.h"

namespace fs = std::filesystem;

namespace {

// Puts string tables through ReadStringTables and then CheckTemplateTexts, first with small tables
// written for each case and then with the tables and templates of the game. Both steps add to one
// list of errors, and the second runs only if the first returned tables. The tests judge the
// result by that list, which Joined turns into one text for searching and printing.
const fs::path kContent = fs::path(KIDS_SOURCE_DIR) / "content";

std::string Joined(const std::vector<std::string>& errors) {
    std::string all;
    for (const std::string& error : errors) all += error + "\n";
    return all;
}

TEST(StringTables, AMissingKeyOrTextIsRefusedByName) {
    struct Case {
        const char* what;
        const char* zh;
        const char* en;
        const char* template_;  // one Text's text; empty for none
        const char* refusal;    // part of the error; empty when the tables pass
    };
    const Case cases[] = {
        {"both languages, every key", R"({"start": "开始"})", R"({"start": "Start"})", "开始", ""},
        {"a key without English", R"({"start": "开始", "ok": "确定"})", R"({"start": "Start"})", "", "\"ok\" has no en"},
        {"an English key nobody shows", R"({"start": "开始"})", R"({"start": "Start", "x": "X"})", "",
         "\"x\" of en has no zh"},
        {"an empty text", R"({"start": "开始"})", R"({"start": ""})", "", "\"start\" has no text"},
        {"a text that is not a string", R"({"start": "开始"})", R"({"start": 7})", "", "\"start\" has no text"},
        {"two keys with one Chinese text", R"({"a": "开始", "b": "开始"})", R"({"a": "Start", "b": "Go"})", "",
         "have the same zh text"},
        {"a damaged table", R"({"start": "开始"})", R"({"start": )", "", "not a JSON table"},
        {"a template text without a key", R"({"start": "开始"})", R"({"start": "Start"})", "继续",
         "the text \"继续\" has no key"},
        {"an ASCII template text needs none", R"({"start": "开始"})", R"({"start": "Start"})", "FPS", ""},
    };
    for (const Case& c : cases) {
        const fs::path dir = fs::temp_directory_path() / ("kids_strings_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "strings");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before it is read below.
        std::ofstream(dir / "strings" / "zh.json") << c.zh;
        std::ofstream(dir / "strings" / "en.json") << c.en;
        // The smallest template with a Text in it. The case's text is pasted in unescaped, so it
        // may not contain quotes or backslashes.
        std::ofstream(dir / "UIMain.json")
            << R"({"name": "UIMain", "children": [{"name": "Title", "components": [{"type": "Text", "text": ")"
            << c.template_ << R"("}]}]})";
        std::vector<std::string> errors;
        // Tables that could not be read leave nothing to check the template against; the errors of
        // the reading remain.
        if (auto tables = content::ReadStringTables(dir / "strings", errors))
            content::CheckTemplateTexts(*tables, {dir / "UIMain.json"}, errors);
        // A case without a refusal must produce no error at all; the others only need their phrase
        // somewhere among the errors.
        if (*c.refusal == '\0') {
            EXPECT_TRUE(errors.empty()) << c.what << "\n" << Joined(errors);
        } else {
            EXPECT_NE(Joined(errors).find(c.refusal), std::string::npos) << c.what << "\n" << Joined(errors);
        }
        fs::remove_all(dir);
    }
}

TEST(StringTables, TheGameHasAKeyForEveryTemplateTextAndBothLanguagesForEveryKey) {
    std::vector<fs::path> templates;
    for (const auto& entry : fs::recursive_directory_iterator(kContent / "templates"))
        if (entry.path().extension() == ".json") templates.push_back(entry.path());
    std::vector<std::string> errors;
    const auto tables = content::ReadStringTables(kContent / "strings", errors);
    ASSERT_TRUE(tables) << Joined(errors);
    // Adds to the errors of the reading, so the next check covers the tables and the templates at
    // once.
    content::CheckTemplateTexts(*tables, templates, errors);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    // Looked up by the Chinese text, not by its key. The pointer is null when there is no
    // translation, so this must be fatal before the next line reads through it.
    ASSERT_NE(tables->Translate("en", "你真棒！"), nullptr);
    EXPECT_EQ(*tables->Translate("en", "你真棒！"), "Well done!");
}

}  // namespace

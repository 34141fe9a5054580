// The game's texts per language: content/strings/<lang>.json, each a flat table of key -> text.
// Every language has every key with a non-empty text; the "zh" texts are the keys the game's code
// and templates are written in, so no two keys share a "zh" text, and every text a template shows
// (one with a character beyond ASCII) is a "zh" text of the tables.
//
//   std::vector<std::string> errors;
//   auto tables = content::ReadStringTables("content/strings", errors);
//   if (tables) content::CheckTemplateTexts(*tables, templateFiles, errors);
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace content {

inline constexpr const char* kDefaultLanguage = "zh";

struct StringTables {
    // Language -> key -> text; sorted, so every build writes the same bytes.
    std::map<std::string, std::map<std::string, std::string>> languages;
    // A language's text for the text `zh` shows in the default language; nullptr when none.
    const std::string* Translate(const std::string& language, const std::string& zh) const;
};

std::optional<StringTables> ReadStringTables(const std::filesystem::path& dir, std::vector<std::string>& errors);

void CheckTemplateTexts(const StringTables& tables, const std::vector<std::filesystem::path>& templates,
                        std::vector<std::string>& errors);

}  // namespace content

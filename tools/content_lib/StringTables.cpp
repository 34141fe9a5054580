/*
 * Loads a folder of per-language JSON text tables, checks them against the default language, and
 * checks template texts against the result. Tables are returned only when loading added no error,
 * so later code can rely on the default table being there and on every language having the same
 * keys. Translation goes from a default-language text to its key, then from that key to the wanted
 * language, which needs default texts to be unique.
 */
#include "tools/content_lib/StringTables.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "tools/content_lib/FileIO.h"

namespace fs = std::filesystem;

namespace content {

namespace {

bool BeyondAscii(const std::string& text) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would compare as negative.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void CollectTexts(const nlohmann::json& node, std::vector<std::string>& texts) {
    // A null or discarded document ends here too, so an unreadable template yields no texts and no
    // error from CheckTemplateTexts.
    if (!node.is_object()) return;
    if (auto components = node.find("components"); components != node.end() && components->is_array())
        for (const auto& component : *components)
            if (component.is_object() && component.value("type", "") == "Text" && component.contains("text") &&
                component["text"].is_string())
                texts.push_back(component["text"].get<std::string>());
    if (auto children = node.find("children"); children != node.end() && children->is_array())
        for (const auto& child : *children) CollectTexts(child, texts);
}

}  // namespace

// Scans the default table by value, then looks up the key it found: with zh {"yes": "是"} and en
// {"yes": "Yes"}, asking for "en" and "是" gives "Yes". The pointer aims into `languages` and lasts
// only as long as that entry.
const std::string* StringTables::Translate(const std::string& language, const std::string& zh) const {
    auto base = languages.find(kDefaultLanguage);
    auto wanted = languages.find(language);
    if (base == languages.end() || wanted == languages.end()) return nullptr;
    for (const auto& [key, text] : base->second)
        if (text == zh) {
            auto found = wanted->second.find(key);
            return found == wanted->second.end() ? nullptr : &found->second;
        }
    return nullptr;
}

std::optional<StringTables> ReadStringTables(const fs::path& dir, std::vector<std::string>& errors) {
    const std::size_t errorsBefore = errors.size();
    StringTables tables;
    std::error_code ec;
    // A failed open or increment sets `ec` and ends the loop; the failure is reported after it.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        const std::string file = it->path().string();
        auto bytes = ReadFileBytes(it->path());
        auto doc = bytes ? nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false) : nlohmann::json();
        if (!doc.is_object()) {
            errors.push_back(file + ": not a JSON table of key -> text");
            continue;
        }
        auto& table = tables.languages[it->path().stem().string()];
        for (auto entry = doc.begin(); entry != doc.end(); ++entry) {
            // An entry without text stays out of the table, so the key comparison below may report
            // it again as missing.
            if (!entry.value().is_string() || entry.value().get<std::string>().empty())
                errors.push_back(file + ": \"" + entry.key() + "\" has no text");
            else
                table.emplace(entry.key(), entry.value().get<std::string>());
        }
    }
    if (ec) errors.push_back(dir.string() + ": cannot read the folder");
    auto base = tables.languages.find(kDefaultLanguage);
    if (base == tables.languages.end()) {
        errors.push_back(dir.string() + ": no table of the default language (" + kDefaultLanguage + ".json)");
        return std::nullopt;
    }
    if (tables.languages.size() < 2) errors.push_back(dir.string() + ": only one language");
    // Remembers the first key seen for each default text. With two such keys Translate would
    // always take the one that sorts first, and the other's translation could not be reached.
    std::map<std::string, std::string> keyOfText;
    for (const auto& [key, text] : base->second)
        if (auto [it, added] = keyOfText.emplace(text, key); !added)
            errors.push_back(dir.string() + ": \"" + key + "\" and \"" + it->second + "\" have the same " +
                             kDefaultLanguage + " text");
    for (const auto& [language, table] : tables.languages) {
        if (language == kDefaultLanguage) continue;
        for (const auto& [key, text] : base->second)
            if (!table.contains(key)) errors.push_back(dir.string() + ": \"" + key + "\" has no " + language + " text");
        for (const auto& [key, text] : table)
            if (!base->second.contains(key))
                errors.push_back(dir.string() + ": \"" + key + "\" of " + language + " has no " + kDefaultLanguage +
                                 " text");
    }
    // Compared with the count at entry, so errors the caller collected earlier do not fail this
    // folder.
    if (errors.size() != errorsBefore) return std::nullopt;
    return tables;
}

void CheckTemplateTexts(const StringTables& tables, const std::vector<fs::path>& templates,
                        std::vector<std::string>& errors) {
    std::vector<std::string> known;
    // `at` throws without a default table, which a result of ReadStringTables has. Texts arrive in
    // key order, so binary_search needs the sort below.
    for (const auto& [key, text] : tables.languages.at(kDefaultLanguage)) known.push_back(text);
    std::sort(known.begin(), known.end());
    for (const fs::path& file : templates) {
        auto bytes = ReadFileBytes(file);
        auto doc = bytes ? nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false) : nlohmann::json();
        std::vector<std::string> texts;
        CollectTexts(doc, texts);
        for (const std::string& text : texts)
            if (BeyondAscii(text) && !std::binary_search(known.begin(), known.end(), text))
                errors.push_back(file.string() + ": the text \"" + text + "\" has no key in the string tables");
    }
}

}  // namespace content

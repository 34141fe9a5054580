/*
 * Loads one key-to-text table per language, then builds reverse maps from text to key. A
 * translation takes two steps: the given text leads to its key, and the key leads to the text in
 * the wanted language's table. The current language only selects that table, so the maps are built
 * once, in the constructor, and do not change on a switch.
 */
#include "data/Strings.h"

#include <nlohmann/json.hpp>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/ui/Text.h"

Strings& Strings::Instance() {
    return engine::RuntimeState<Strings>();
}

const std::vector<std::string>& Strings::Languages() {
    static const std::vector<std::string> languages = {kDefaultLanguage, "en"};
    return languages;
}

Strings::Strings() {
    for (const std::string& language : Languages()) {
        const std::string path = "Strings/" + language;
        auto asset = engine::BuiltinResources::Load<engine::TextAsset>(path);
        // With exceptions turned off, damaged text parses to a discarded value; that and the null
        // used for a missing asset both fail the is_object() test below.
        auto doc = asset ? nlohmann::json::parse(asset->text, nullptr, false) : nlohmann::json();
        if (!doc.is_object()) {
            engine::Log::Error("Strings: the string table \"", path, "\" is ", asset ? "damaged" : "missing");
            continue;
        }
        Table& table = _tables[language];
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.value().is_string()) table.emplace(it.key(), it.value().get<std::string>());
    }
    // emplace keeps the first entry, so when two keys share a text, the key that sorts first wins.
    if (const Table* table = TableOf(kDefaultLanguage))
        for (const auto& [key, text] : *table) _keyOfZh.emplace(text, key);
    // The default language's texts first: a translation equal to another key's text never takes it.
    for (const std::string& language : Languages())
        if (const Table* table = TableOf(language))
            for (const auto& [key, text] : *table) _keyOfText.emplace(text, key);
}

const Strings::Table* Strings::TableOf(const std::string& language) const {
    auto it = _tables.find(language);
    return it == _tables.end() ? nullptr : &it->second;
}

// Texts already on screen do not change by this; Localize() has to run again on them.
bool Strings::SetLanguage(const std::string& language) {
    if (!TableOf(language)) {
        engine::Log::Warning("Strings: no texts for the language \"", language, "\"; it stays ", _language);
        return false;
    }
    _language = language;
    return true;
}

namespace {

// A null table and an unknown key both give the fallback, so callers need no check of their own.
std::string LookUp(const std::map<std::string, std::string>* table, const std::string& key,
                   const std::string& fallback) {
    if (!table) return fallback;
    auto it = table->find(key);
    return it == table->end() ? fallback : it->second;
}

}  // namespace

// Searches the default language's texts only: in "en", "开始" leads to its key and on to "Start",
// while text that is already English comes back unchanged.
std::string Strings::Text(const std::string& text) const {
    auto key = _keyOfZh.find(text);
    return key == _keyOfZh.end() ? text : LookUp(TableOf(_language), key->second, text);
}

// Returns the default language's text, not the table key: "Start" gives "开始".
std::string Strings::KeyOf(const std::string& text) const {
    auto key = _keyOfText.find(text);
    return key == _keyOfText.end() ? text : LookUp(TableOf(kDefaultLanguage), key->second, text);
}

std::string Strings::VoiceFolder() const {
    return _language == kDefaultLanguage ? std::string() : _language + "/";
}

// Looks texts up in _keyOfText, so a window already showing "Start" can be turned back to "开始"
// after a switch to "zh". This allows repeated calls on the same window.
void Strings::Localize(engine::GameObject& root) const {
    const Table* table = TableOf(_language);
    for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(true))
        if (auto key = _keyOfText.find(text->text); key != _keyOfText.end())
            text->text = LookUp(table, key->second, text->text);
}

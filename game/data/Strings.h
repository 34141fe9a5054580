// Strings: the game's texts in the current language, from the built-in string tables
// "Strings/<lang>" (key -> text). The game's code and templates are written in the default
// language's texts, so a text is looked up by itself: Text("开始") is "Start" in "en" and "开始" in
// "zh". A text the tables do not know stays as it is.
//
//   title->text = Strings::Instance().Text("你真棒！");
//   Strings::Instance().Localize(*window);           // every Text below the window, in place
//   clip = "Voice/" + Strings::Instance().VoiceFolder() + Strings::Instance().KeyOf(shown);
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Services;
}  // namespace engine

class Strings {
    friend class engine::Services;  // made once per runtime

public:
    static constexpr const char* kDefaultLanguage = "zh";

    static Strings& Instance();

    // The languages the game offers, the default first.
    static const std::vector<std::string>& Languages();

    // Switches the texts to `language`; false (the language stays) for one the game does not offer
    // or whose table is missing or damaged.
    bool SetLanguage(const std::string& language);
    const std::string& Language() const { return _language; }

    // The current language's text for a default language's text; else `text` itself (a text the
    // code makes in English, "two", stays so in every language).
    std::string Text(const std::string& text) const;
    // The default language's text for a text of any language: the name its voice clip has.
    std::string KeyOf(const std::string& text) const;
    // The voice clips' subfolder of the current language: "" for the default, "en/" for English.
    std::string VoiceFolder() const;
    // Every Text under `root` (inactive ones too) in the current language, from whichever language
    // of the tables it shows.
    void Localize(engine::GameObject& root) const;

private:
    Strings();
    using Table = std::map<std::string, std::string>;  // key -> text
    const Table* TableOf(const std::string& language) const;

    std::map<std::string, Table> _tables;
    std::map<std::string, std::string> _keyOfZh;    // a default language's text -> its key
    std::map<std::string, std::string> _keyOfText;  // a text of any language -> its key
    std::string _language = kDefaultLanguage;
};

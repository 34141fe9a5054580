// Prefs: stored preferences, string and integer keys, kept in one JSON file ("prefs.json" in the
// persistent data folder). Every change is written through atomically (temporary file, flush,
// fsync, rename), so a crash never loses or corrupts what was set.
//
//   engine::Prefs::SetInt("IsShowPrivacy", 1);
//   std::string data = engine::Prefs::GetString("LocalData", "");
//
// A file that does not parse is moved aside ("prefs.json.<UTC date>-<n>.bad", the newest three kept)
// and the preferences start empty. A file that is there but cannot be read (permissions, an I/O
// error, a folder in its place) also gives empty preferences, but is never saved over: every
// change is then refused with an error, so what it holds is not lost. The setters say whether
// the change reached the disk. The file lives in Application::persistentDataPath();
// Prefs::Open(path) picks another file (tests).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    static void Open(const std::string& filePath);  // reads it (or starts empty)
    static bool HasKey(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static int GetInt(std::string_view key, int defaultValue = 0);
    static bool SetString(std::string_view key, std::string_view value);
    static bool SetInt(std::string_view key, int value);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // The file currently in use.
    static const std::string& FilePath();
};

}  // namespace engine

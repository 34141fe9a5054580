// Prefs: stored preferences, string and integer keys, kept in one JSON file ("prefs.json" in the
// persistent data folder). Every change is written through atomically (temporary file, flush,
// fsync, rename), so a crash never loses or corrupts what was set.
//
//   engine::Prefs::SetInt("IsShowPrivacy", 1);
//   std::string data = engine::Prefs::GetString("LocalData", "");
//
// An unreadable file gives empty preferences and a warning. The file lives in
// Application::persistentDataPath(); Prefs::Open(path) picks another file (tests).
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
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // The file currently in use.
    static const std::string& FilePath();
};

}  // namespace engine

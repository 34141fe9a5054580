// Application: folders, quitting, opening links and device facts.
//
//   std::string file = engine::Application::persistentDataPath() + "/LocalData.json";
//   engine::Application::OpenURL("https://example.org/privacy");
//   engine::Application::Quit();   // the loop ends after the current frame
//
// persistentDataPath: SetPersistentDataPath (--data-dir), else $XDG_DATA_HOME/kidsgame, else
// ~/.local/share/kidsgame. dataPath, unless set: the executable's folder when it holds Resources/
// (a build tree), else the installed data folder (KIDS_INSTALLED_DATA_FROM_BIN relative to the
// executable's folder, then KIDS_INSTALLED_DATA_DIR); streamingAssetsPath is
// dataPath + "/StreamingAssets". OpenURL runs `xdg-open <url>` (the url as one argument, no shell)
// unless the application is headless (then it only logs) or a handler is set (tests).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);  // empty: back to the default
    static std::string dataPath();
    static void SetDataPath(std::string path);  // empty: back to the default
    static std::string streamingAssetsPath();

    static void Quit();

    using OpenUrlHandler = std::function<void(const std::string& url)>;
    static void OpenURL(std::string_view url);
    static void SetOpenUrlHandler(OpenUrlHandler handler);  // null: the default behaviour

    static bool isHeadless();
    static void SetHeadless(bool headless);

    static std::string platform();  // "Linux" on the desktop, "Android" on a device
    static bool isMobilePlatform();
    static std::string deviceModel();      // "PC" on the desktop
    static std::string operatingSystem();  // e.g. "Linux 6.1.0"
    static std::string systemLanguage();   // from $LANG, e.g. "zh_CN"; "en" when unset
    static std::string version();          // the game's version string
};

}  // namespace engine

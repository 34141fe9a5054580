/*
 * Builds the list of developer commands, a caption and a callback each, and puts it where the
 * debug console finds it. A callback receives the raw text of its input line, and the helpers
 * above the list turn that text into a window name, a switch or a volume before a game singleton
 * is touched. Text a helper refuses ends as an error in the log and changes nothing.
 * StartDebugTools appends the commands before it initialises DebugManager, so the list is filled
 * by then.
 */
#include "debug/GmCommands.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>
#include <string>

#include "activities/ActivityFinish.h"
#include "ads/AdsManager.h"
#include "audio/AudioManager.h"
#include "host/GameHost.h"
#include "core/GameManager.h"
#include "data/StorageCommonData.h"
#include "data/StorageManager.h"
#include "data/StoragePlayData.h"
#include "debug/DevHooks.h"
#include "debug/LogManager.h"
#include "engine/core/Log.h"
#include "ui/UIManager.h"
#include "ui/WindowCommands.h"
#include "util/myHelp.h"

namespace {

// Looked up anew at each use and may be null, so callers test it and report that nothing is
// running.
GameManager* Games() {
    return GameHost::Instance().GetGameInterface<GameManager>();
}

// "NAME [ARG ...]": the windows WindowCommands knows take their arguments; any other window
// opens through the window manager.
void OpenWindowByName(const std::string& input) {
    // Splits on whitespace: "UIStudy  3 abc" gives the name "UIStudy" and the arguments "3" and
    // "abc". An argument therefore can't be empty or contain a blank.
    std::istringstream words(input);
    std::string name;
    words >> name;
    std::vector<std::string> args;
    for (std::string arg; words >> arg;) args.push_back(arg);
    // Must come before the character test, because all_of is true for an empty name.
    if (name.empty()) {
        engine::Log::Error("GM: give a window name, e.g. UIStudy");
        return;
    }
    // A window name becomes part of a template path: letters, digits and '_' only.
    const bool plain =
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    // The test takes unsigned char because isalnum is undefined for negative values, which UTF-8
    // bytes are where char is signed. "UI/Study" stops here on its slash.
    if (!plain) {
        engine::Log::Error("GM: \"", name, "\" is not a window name");
        return;
    }
    engine::Log::Info("GM: open window ", name);
    const std::vector<std::string> known = WindowCommands::Names();
    if (std::find(known.begin(), known.end(), name) != known.end()) {
        const std::string error = WindowCommands::Open(name, args);
        if (!error.empty()) engine::Log::Error("GM: ", error);
        return;
    }
    // The arguments are dropped on this path; they reach a window only through WindowCommands.
    if (!UIManager::Instance().OpenWindow(name, UIWindowType::Normal, UIWindowLayer::Normal))
        engine::Log::Error("GM: window ", name, " could not be opened");
}

// Compares the whole text, so "ON" or " 1" is refused. The empty optional keeps "not understood"
// apart from "off".
std::optional<bool> ParseSwitch(const std::string& text) {
    if (text == "1" || text == "on" || text == "开") return true;
    if (text == "0" || text == "off" || text == "关") return false;
    engine::Log::Error("GM: a switch takes 1 or 0, not \"", text, "\"");
    return std::nullopt;
}

// Both ends of the range are accepted. Empty text is refused on its own account, whatever number
// the conversion makes of it.
std::optional<float> ParseVolume(const std::string& text) {
    const float volume = myHelp::StrToFloat(text);
    if (text.empty() || volume < 0.0f || volume > 1.0f) {
        engine::Log::Error("GM: a volume is a number from 0 to 1, not \"", text, "\"");
        return std::nullopt;
    }
    return volume;
}

// The callback keeps just the member pointer and fetches AudioManager when the command runs. Its
// condition tests whether a value is present, not the value, so "0" still calls the setter with
// false.
DebugManager::GmData SwitchCommand(const char* des, void (AudioManager::*set)(bool)) {
    return {des, [set](const std::string& text) {
                if (auto on = ParseSwitch(text)) (AudioManager::Instance().*set)(*on);
            }};
}

// As with the switches, presence is what counts: a volume of 0 is passed on.
DebugManager::GmData VolumeCommand(const char* des, void (AudioManager::*set)(float)) {
    return {des, [set](const std::string& text) {
                if (auto volume = ParseVolume(text)) (AudioManager::Instance().*set)(*volume);
            }};
}

// Both ad commands call this first, so they work without earlier set-up, while an initialisation
// already made is kept.
void EnsureAds() {
    if (!AdsManager::Instance().IsInitialized()) AdsManager::Instance().Init({}, {});
}

template <typename Record>
void PrintRecord(StorageManager& storage) {
    if (auto record = storage.GetStorage<Record>())
        engine::Log::Info("GM: ", Record::ClassName, " ", record->ToJson().dump());
    else
        engine::Log::Info("GM: ", Record::ClassName, " is not loaded");
}

}  // namespace

// The console creates its lines in this order. "return engine::Log::Error(...)" logs and leaves
// the callback in one statement.
std::vector<DebugManager::GmData> GmCommands::All() {
    return {
        {"打开窗口 (窗口名 参数…)", OpenWindowByName},
        {"打开学习卡片", [](const std::string&) { OpenWindowByName("UIStudy"); }},
        {"开始活动 (活动名, 空: 下一个)",
         [](const std::string& name) {
             GameManager* games = Games();
             if (!games) return engine::Log::Error("GM: the activity rotation is not running");
             if (name.empty())
                 games->OpenNextStudyModel();
             else
                 games->OpenStudyModel(name);
         }},
        {"完成当前活动",
         [](const std::string&) {
             GameManager* games = Games();
             if (!games || !games->CurrentStudyModel())
                 return engine::Log::Error("GM: no activity is running");
             engine::Log::Info("GM: finish ", games->CurrentStudyModel()->WindowName());
             ActivityFinish::Start(games->CurrentStudyModel(), &ActivityFinish::OpenNext);
         }},
        {"资源更新 (服务器地址)",
         [](const std::string& url) {
             if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
                 return engine::Log::Error("GM: a server address starts with http:// or https://, not \"",
                                           url, "\"");
             DevHooks::RunResourceUpdate(url);
         }},
        {"插屏广告 (模拟)",
         [](const std::string&) {
             EnsureAds();
             AdsManager::Instance().ShowInterstitialAd();
         }},
        {"激励视频 (模拟)",
         [](const std::string&) {
             EnsureAds();
             AdsManager::Instance().ShowVideoAd(
                 [] { engine::Log::Info("GM: the video's reward was granted"); });
         }},
        {"特效展示", [](const std::string&) { DevHooks::OpenGallery(); }},
        SwitchCommand("音乐开关 (1/0)", &AudioManager::SetMusic),
        SwitchCommand("音效开关 (1/0)", &AudioManager::SetSound),
        VolumeCommand("音乐音量 (0-1)", &AudioManager::SetMusicVolume),
        VolumeCommand("音效音量 (0-1)", &AudioManager::SetSoundVolume),
        {"打印玩家数据",
         [](const std::string&) {
             StorageManager* storage = StorageManager::Instance();
             if (!storage) return engine::Log::Error("GM: the player data is not loaded yet");
             PrintRecord<StoragePlayData>(*storage);
             PrintRecord<StorageCommonData>(*storage);
         }},
    };
}

void GmCommands::StartDebugTools() {
    // A reference to the manager's own list, so a second call would add the commands twice.
    std::vector<DebugManager::GmData>& list = DebugManager::Instance().ListGmData();
    for (DebugManager::GmData& gm : All()) list.push_back(std::move(gm));
    DebugManager::Instance().Init();
    LogManager::instance().Init();
}

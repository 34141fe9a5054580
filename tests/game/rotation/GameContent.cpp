#include "GameContent.h"

#include <gtest/gtest.h>

#include "data/TableManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefs.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/template/Template.h"
#include "resources/FilePathTools.h"
#include "resources/ResourcesManager.h"
#include "ui/UIManager.h"
#include "update/VersionManager.h"

namespace fs = std::filesystem;

namespace gamecontent {

fs::path AppDir() {
    return KIDS_APP_DIR;
}
fs::path PackagedDir() {
    return AppDir() / "StreamingAssets" / "android";
}
fs::path DownloadDir() {
    return FilePathTools::persistentDataPath_Platform();
}

void UseBuiltContent(engine::testing::Host& host) {
    ASSERT_TRUE(fs::exists(AppDir() / "Resources" / "UILoading.json")) << "build the `content` target first";
    engine::Application::SetDataPath(AppDir().string());
    engine::BuiltinResources::SetRoot((AppDir() / "Resources").string());
    engine::Prefs::Open((host.dataDir() / "prefs.json").string());
    ResetGameState();
    engine::GameObject* clone = engine::GameObject::Create("UIClone", host.canvas(), true);
    clone->rectTransform()->SetAnchorMin({0.0f, 0.0f});
    clone->rectTransform()->SetAnchorMax({1.0f, 1.0f});
    clone->rectTransform()->SetSizeDelta({0.0f, 0.0f});
}

void ResetGameState() {
    UIManager::Instance().Reset();
    TableManager::Instance().Clear();
    ResourcesManager::Instance().dicCacheObject.clear();
    ResourcesManager::Instance().AssetBundleCache().Clear();
    engine::AssetBundle::UnloadAll();
    VersionManager::Instance().InitImmediately();
}

void InstallPackagedBundles() {
    fs::create_directories(DownloadDir());
    fs::copy(PackagedDir(), DownloadDir(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void InjectWindowTemplate(const std::string& name, const std::string& json) {
    auto windowTemplate = engine::Template::Parse(json, engine::BuiltinResources::Resolver(), name);
    ASSERT_TRUE(windowTemplate) << name;
    std::string key = "ui/remote/prefabs/" + name + "/" + name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ResourcesManager::Instance().dicCacheObject[key] = {windowTemplate, engine::Time::time()};
}

void InjectActivityStandIns() {
    for (const std::string& name : kActivities) {
        engine::ComponentRegistry::Register<ActivityStandInController>(name + "Controller");
        InjectWindowTemplate(
            name, R"({"name": ")" + name +
                      R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                       "components": [{"type": "Image", "color": [0.2, 0.6, 0.3, 1]}]})");
    }
}

void InjectMessageBoxStandIn() {
    const auto button = [](const char* name, float x) {
        return std::string(R"({"name": ")") + name + R"(", "rect": {"anchoredPosition": [)" +
               std::to_string(x) +
               R"(, -150, 0], "sizeDelta": [300, 100]}, "components": [{"type": "Image"}, {"type": "Button"}],
               "children": [{"name": "Text", "components": [{"type": "Text", "text": "OK"}]}]})";
    };
    InjectWindowTemplate("UIMsgBox", std::string(R"({"name": "UIMsgBox",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}],
        "children": [{"name": "Bg", "rect": {"sizeDelta": [1000, 600]}, "components": [{"type": "Image"}],
                      "children": [{"name": "TxtContent", "components": [{"type": "Text"}]}, )") +
                                         button("BtnOK", -200) + ", " + button("BtnCancel", 200) + ", " +
                                         button("BtnOKSingle", 0) + "]}]}");
}

bool RunUntil(engine::testing::Host& host, const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        engine::WebRequest::PollAll(1);
        host.Step();
    }
    return done();
}

std::vector<std::string> LiveWindowObjects(engine::testing::Host& host) {
    std::vector<std::string> names;
    if (engine::GameObject* parent = host.Find("Canvas/UIClone"))
        for (const auto& child : parent->children())
            if (!child->IsDestroying()) names.push_back(child->name());
    return names;
}

}  // namespace gamecontent

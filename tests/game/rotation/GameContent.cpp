#include "GameContent.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/template/Template.h"
#include "resources/ResourcesManager.h"
#include "update/VersionManager.h"

namespace fs = std::filesystem;

namespace gamecontent {

void UseBuiltContent(engine::testing::Host& host) {
    // A failed ASSERT returns from this helper only; the calling test runs on unless it checks for
    // the failure itself.
    ASSERT_TRUE(fs::exists(builtgame::AppDir() / "Resources" / "UILoading.json"))
        << "build the `content` target first";
    builtgame::UseBuiltContent(host);
    ResetGameState();
    builtgame::AddWindowParent();
}

void ResetGameState() {
    builtgame::ForgetGameState();
    VersionManager::Instance().InitImmediately();
}

void InstallPackagedBundles() {
    const std::error_code error = builtgame::InstallPackagedBundles();
    ASSERT_FALSE(error) << "the built content is missing: build the `content` target (" << error.message()
                        << ")";
}

void InjectWindowTemplate(const std::string& name, const std::string& json) {
    auto windowTemplate = engine::Template::Parse(json, engine::BuiltinResources::Resolver(), name);
    // Checked before the template is cached, so bad JSON fails here under the window's name and
    // not later when the window opens.
    ASSERT_TRUE(windowTemplate) << name;
    std::string key = "ui/remote/prefabs/" + name + "/" + name;
    // The cache is keyed in lower case: "UIMsgBox" becomes "ui/remote/prefabs/uimsgbox/uimsgbox".
    // The cast to unsigned char is needed because tolower is undefined for negative values.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ResourcesManager::Instance().dicCacheObject[key] = {windowTemplate, engine::Time::time()};
}

void InjectActivityStandIns() {
    for (const std::string& name : GameManager::ActivityWindows()) {
        // One class is registered under every activity's controller name, so the windows differ in
        // name only.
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

}  // namespace gamecontent

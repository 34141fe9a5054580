/*
 * Prepares what the window tests share: a set of small test windows and a window parent to open
 * them under. The suite set-up registers the controllers and writes the templates into a temporary
 * copy of the built resources, so the built content itself stays unchanged. Each test then points
 * the resource root at that copy and binds a new window parent. The probe window notes its name
 * and arguments as its life cycle runs.
 */
#include "UiTestSupport.h"

#include <fstream>

#include <unistd.h>

#include "BuiltGame.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/ComponentRegistry.h"
#include "ui/UIManager.h"
#include "ui/UiRoot.h"

namespace fs = std::filesystem;

// The count and the name are static, so a test can read them without holding the window. They also
// carry over between tests, which is why SetUp resets them.
void UITestProbeController::PrivateAwake() {
    ++awakeCount;
    nameInAwake = WindowName();
}

void UITestProbeController::OnOpenWindow(const UIWindowArgs& objs) {
    ++openCount;
    nameInOpen = WindowName();
    lastArgs = objs;
}

namespace {

void WriteTemplate(const fs::path& file, const std::string& json) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << json;
}

// A small window: a full-screen root with one button "Btn" (and its "Text").
std::string ProbeTemplate(const std::string& name) {
    // The name goes into the JSON unescaped, so it must not contain quotes or backslashes.
    return R"({"name": ")" + name +
           R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "children": [{"name": "Btn", "rect": {"anchoredPosition": [0, 0, 0], "sizeDelta": [200, 100]},
                "components": [{"type": "Image"}, {"type": "Button"}],
                "children": [{"name": "Text", "components": [{"type": "Text", "text": "OK"}]}]},
               {"name": "Plain", "rect": {"anchoredPosition": [400, 0, 0]}}]})";
}

}  // namespace

void UiTest::SetUpTestSuite() {
    engine::ComponentRegistry::Register<UITestProbeController>("UITestProbeController");
    engine::ComponentRegistry::Register<UITestMainController>("UITestMainController");
    engine::ComponentRegistry::Register<UITestPopupController>("UITestPopupController");
    engine::ComponentRegistry::Register<UITestSettingController>("UITestSettingController");
    engine::ComponentRegistry::Register<UITestNotAWindowController>("UITestNotAWindowController");

    // The built-in resources of the built content, with the test windows added to a copy.
    resources_ = fs::temp_directory_path() / ("kids_ui_tests_" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id has to go first, as the copy below
    // reports an error for files that already exist.
    fs::remove_all(resources_);
    const fs::path built = builtgame::AppDir() / "Resources";
    ASSERT_TRUE(fs::exists(built / "Prefabs")) << "build the `content` target first: " << built;
    fs::copy(built, resources_, fs::copy_options::recursive);
    const fs::path prefabs = resources_ / "Prefabs" / "UI";
    for (const char* name : {"UITestProbe", "UITestMain", "UITestPopup", "UITestSetting", "UITestNotAWindow"})
        WriteTemplate(prefabs / (std::string(name) + ".json"), ProbeTemplate(name));
    // A second template with the same file name in a subfolder, so that a window can also be
    // addressed by a path with a folder in it.
    WriteTemplate(prefabs / "Sub" / "UITestProbe.json", ProbeTemplate("UITestProbe"));
}

void UiTest::TearDownTestSuite() {
    std::error_code ignored;
    // With an error code the removal does not throw, so a failed clean-up does not fail the suite.
    fs::remove_all(resources_, ignored);
}

void UiTest::SetUp() {
    engine::BuiltinResources::SetRoot(resources_.string());
    engine::GameObject* clone = builtgame::AddWindowParent();
    uiClone_ = clone;
    // UiRoot is shared by the whole process, so each test has to bind its own window parent in
    // place of the previous one.
    UiRoot::Instance().mRoot = clone;
    UITestProbeController::awakeCount = 0;
    // A marker that tells a PrivateAwake that never ran from one that saw an empty name.
    UITestProbeController::nameInAwake = "unset";
}

std::vector<std::string> UiTest::SiblingNames() const {
    std::vector<std::string> names;
    for (const auto& child : uiClone()->children()) names.push_back(child->name());
    return names;
}

void UiTest::InstallBuiltBundles() const {
    ASSERT_TRUE(fs::exists(builtgame::PackagedDir()))
        << "build the `content` target first: " << builtgame::PackagedDir();
    const std::error_code error = builtgame::InstallPackagedBundles();
    ASSERT_FALSE(error) << error.message();
}

// Shared set-up of the window tests: a headless host with "Canvas/UIClone" bound as the window
// parent, the built content's built-in resources plus small test windows, and the built bundles
// copied into the download folder so that remote windows load as in the game.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Host.h"
#include "ui/UIWindow.h"

// A window that records what its life cycle saw.
class UITestProbeController : public UIWindow {
public:
    void PrivateAwake() override;
    static inline int awakeCount = 0;
    static inline std::string nameInAwake;
    std::string nameInOpen;
    int openCount = 0;
    UIWindowArgs lastArgs;

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;
};

// Stand-ins for a main screen, a popup and a settings screen: only their layers matter.
class UITestMainController : public UIWindow {
public:
    void PrivateAwake() override {}
};
class UITestPopupController : public UIWindow {
public:
    void PrivateAwake() override {}
};
class UITestSettingController : public UIWindow {
public:
    void PrivateAwake() override {}
};
// A template whose controller is not a window.
class UITestNotAWindowController : public engine::Behaviour {};

class UiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    engine::GameObject* uiClone() const { return uiClone_.Get(); }
    // Window names under the window parent, in sibling order.
    std::vector<std::string> SiblingNames() const;
    // Copies the built bundles into this host's download folder.
    void InstallBuiltBundles() const;
    void TapObject(const engine::GameObject* obj) { host.Tap(host.ScreenPosOf(obj)); }
    int ErrorsContaining(std::string_view needle) {
        return host.logs().Count(engine::LogLevel::Error, needle);
    }

    engine::testing::Host host;

private:
    static inline std::filesystem::path resources_;
    engine::Ref<engine::GameObject> uiClone_;
};

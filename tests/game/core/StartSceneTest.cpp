// The start scene that kidsgame, the benchmarks and the tests share, and the registration of the
// game's components behind it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "DriverFixture.h"
#include "core/GameComponents.h"
#include "core/GameManager.h"
#include "core/StartScene.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/testing/Host.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "shell/UIMainController.h"
#include "ui/UIManager.h"
#include "ui/UiRoot.h"

namespace {

// Counts the scene's root objects by name. A root that was made twice shows up as a 2, which a
// lookup by name would miss.
std::map<std::string, int> RootCounts(const engine::testing::Host& host) {
    std::map<std::string, int> counts;
    for (const auto& root : host.runtime().scene().roots()) ++counts[root->name()];
    return counts;
}

TEST(StartSceneTest, MakesTheMissingRootsKeepsTheOnesThereAndBindsTheWindowParent) {
    // The first pass starts with none of the three host roots, so the builder has to make them; in
    // the second the host brings them and the builder must reuse them.
    for (const bool hostRoots : {false, true}) {
        engine::testing::HostOptions options;
        options.camera = options.canvas = options.eventSystem = hostRoots;
        engine::testing::Host host(options);
        BuildStartScene<QuietDriver>();
        // A repeated call must find the roots in place and return the same window parent.
        engine::GameObject* again = BuildStartSceneRoots();

        // The whole map is compared, so a missing, doubled or unexpected root fails the test.
        const std::map<std::string, int> expected{
            {"Main Camera", 1}, {"Canvas", 1}, {"EventSystem", 1}, {"GameDriver", 1}};
        EXPECT_EQ(RootCounts(host), expected) << "host roots " << hostRoots;
        engine::GameObject* uiClone = host.Find("Canvas/UIClone");
        ASSERT_NE(uiClone, nullptr);
        EXPECT_EQ(again, uiClone);
        EXPECT_EQ(host.Find("Canvas")->childCount(), 1);
        // UiRoot is a singleton that outlives the host of the first pass, so the second pass also
        // proves that it is bound anew.
        EXPECT_EQ(UiRoot::Instance().mRoot.Get(), uiClone);
        EXPECT_NE(host.Find("Main Camera")->GetComponent<engine::Camera>(), nullptr);
        EXPECT_NE(host.Find("Canvas")->GetComponent<engine::Canvas>(), nullptr);
        EXPECT_NE(host.Find("EventSystem")->GetComponent<engine::EventSystem>(), nullptr);
    }
}

TEST(StartSceneTest, EveryActivityOfTheRotationHasItsControllerRegisteredUnderItsClassName) {
    // The lookups below read the registry, so registration has to come first.
    RegisterGameComponents();
    // A rotation window is tied to its class by name alone: the window name plus "Controller".
    // Renaming one side breaks the match, and this loop reports which window lost its controller.
    for (const std::string& window : GameManager::ActivityWindows())
        EXPECT_TRUE(engine::ComponentRegistry::Contains(window + "Controller")) << window;
    // The reverse direction: the window name is the class name without "Controller".
    EXPECT_EQ(UIManager::WindowNameOf(typeid(UIMainController)), "UIMain");
    EXPECT_EQ(engine::ComponentRegistry::NameOf(typeid(GameDriver)), "GameDriver");
}

}  // namespace

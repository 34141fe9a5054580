/*
 * Checks where Application's folders resolve, where an opened URL goes and which runtime a quit
 * reaches. The setters are called on the class, without an object, so what one test sets can be
 * seen by later tests in the same process. The order of setting, reading and putting back within a
 * test therefore matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

TEST(Application, PersistentPathPrefersTheSetFolderThenXdg) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    std::string keep = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(engine::Application::persistentDataPath(), "/tmp/xdg-test/kidsgame");
    // XDG_DATA_HOME is still set here, which shows that the chosen folder wins over it.
    engine::Application::SetPersistentDataPath("/tmp/chosen");
    EXPECT_EQ(engine::Application::persistentDataPath(), "/tmp/chosen");
    engine::Application::SetPersistentDataPath("");
    if (saved) {
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST(Application, StreamingAssetsLiveUnderTheDataPath) {
    engine::Application::SetDataPath("/opt/game");
    EXPECT_EQ(engine::Application::streamingAssetsPath(), "/opt/game/StreamingAssets");
    engine::Application::SetDataPath("");
    EXPECT_FALSE(engine::Application::dataPath().empty());
}

TEST(Application, OpenUrlGoesToTheHandlerOrOnlyLogsWhenHeadless) {
    std::vector<std::string> opened;
    engine::Application::SetOpenUrlHandler([&](const std::string& url) { opened.push_back(url); });
    engine::Application::OpenURL("https://example.org/a b?x=1;rm -rf");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a b?x=1;rm -rf"}));
    // The handler holds a reference to the local vector, so it must be gone before the test
    // returns.
    engine::Application::SetOpenUrlHandler(nullptr);

    engine::LogCapture logs;
    engine::Application::SetHeadless(true);
    engine::Application::OpenURL("https://example.org/");
    engine::Application::SetHeadless(false);
    EXPECT_TRUE(logs.Contains("https://example.org/"));
}

TEST(Application, QuitEndsTheLoopOfTheCurrentRuntime) {
    engine::Runtime runtime;
    engine::Application::Quit();
    EXPECT_TRUE(runtime.QuitRequested());
}

}  // namespace

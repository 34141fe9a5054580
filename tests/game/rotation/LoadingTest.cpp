// The loading sequence on the real built content in a fresh data folder: the first-run copy,
// the runs that need none, a changed packaged version, and copies that cannot be written.
#include <algorithm>
#include <memory>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <typeinfo>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BuiltGame.h"
#include "LoopbackServer.h"
#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "core/TimeManager.h"
#include "core/UILoadingController.h"
#include "data/StorageManager.h"
#include "data/StoragePlayData.h"
#include "data/TableAnimal.h"
#include "data/TableAnimalShap.h"
#include "data/TableDuck.h"
#include "data/TableFarmOrWild.h"
#include "data/TableManager.h"
#include "data/TableMathColor.h"
#include "data/TableShap.h"
#include "data/TableShapSea.h"
#include "data/TableStudy.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "engine/testing/ScriptedPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "resources/ConfigurationController.h"
#include "resources/FilePathTools.h"
#include "resources/PathManager.h"
#include "resources/ResourcesManager.h"
#include "shell/UIMsgProtectionController.h"
#include "ui/UIManager.h"
#include "ui/UIMsgBoxController.h"
#include "update/DownloadManager.h"
#include "update/VersionManager.h"

namespace fs = std::filesystem;

namespace {

// Gives an empty string for a file that cannot be opened, which is why ExpectEverythingCopied
// first asserts that the copy is a regular file.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file of the packaged folder, relative to it.
std::vector<fs::path> PackagedFiles() {
    // Folders are left out, and the order is whatever the iterator gives, so callers use the count
    // or look at each file by itself.
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(builtgame::PackagedDir()))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), builtgame::PackagedDir()));
    return files;
}

// Makes one file of the copy fail: a folder (not empty) stands where it is to be written. It
// strikes once, right after the copy has cleared the folder and before any file was read.
class Saboteur : public engine::Behaviour {
public:
    // Relative to the download folder, and it may lie in subfolders.
    std::string blocked;
    // Set by the test before the game starts. Update waits while it is unset, because calling an
    // empty std::function throws.
    std::function<bool()> copyStarted;
    bool struck = false;
    void Update() override {
        // Striking once matters for the retry: the second copy must find its way free after it has
        // cleared the folder.
        if (struck || !copyStarted || !copyStarted()) return;
        // Creates missing parents as well, as for ui/remote/prefabs/uimsgbox.ab. The inner folder
        // keeps the outer one from being empty, so a file cannot simply take its place.
        fs::create_directories(builtgame::DownloadDir() / blocked / "in-the-way");
        struck = true;
    }
};

// Writes down every text the loading window's count shows, as the frames go by.
class CountWatcher : public engine::Behaviour {
public:
    // Holds the changes in order, without a text repeated from frame to frame, so front() is the
    // first text shown and the size does not depend on the number of frames.
    std::vector<std::string> seen;
    void Update() override {
        // Looked up again in each frame, since the loading window comes and goes during a run and
        // a kept pointer would outlive it.
        engine::GameObject* count = engine::GameObject::FindInScene("Canvas/UIClone/UILoading/TxtCount");
        if (!count) return;
        const std::string& text = count->GetComponent<engine::Text>()->text;
        if (seen.empty() || seen.back() != text) seen.push_back(text);
    }
};

// Runs the real start-up against a fresh data folder. A test calls StartGame and steps the host
// until the GameManager exists or a window opens; StopGame followed by another StartGame makes a
// second run on the same data. PackageVersion and PackageWithUnreadable swap in a changed package
// first, and the destructor removes the folders they made.
class LoadingTest : public ::testing::Test {
protected:
    LoadingTest() {
        // The ASSERT macros cannot be used in a constructor, so missing content is reported here
        // and the test body still runs.
        EXPECT_TRUE(fs::exists(builtgame::AppDir() / "Resources" / "UILoading.json"))
            << "build the `content` target first";
        builtgame::UseBuiltContent(host_);
        builtgame::AddWindowParent();
    }
    ~LoadingTest() override {
        // The data path is shared by the whole program. Left set, it would point the next test at
        // a folder that is removed just below.
        engine::Application::SetDataPath({});
        std::error_code ignored;
        // The paths are empty unless a test built its own package. Removing such a folder deletes
        // the links in it and not the built files they lead to, and the error code keeps a failed
        // removal from throwing out of the destructor.
        if (!resources_.empty()) fs::remove_all(resources_, ignored);
        if (!app_.empty()) fs::remove_all(app_, ignored);
    }

    // Callers have to step the host afterwards and watch for Games() or a window, as there is no
    // result to wait on here.
    void StartGame() {
        driverObject_ = engine::GameObject::Create("GameDriver");
        driverObject_->AddComponent<GameDriver>();
    }
    // Ends the run as quitting would, and starts the program again on the same data folder.
    void StopGame() {
        // After the restart the content and the window parent are set up again as in the
        // constructor. The log is cleared last, so CopiesStarted and the other log checks see only
        // the run that follows.
        host_.Restart();
        builtgame::UseBuiltContent(host_);
        builtgame::AddWindowParent();
        host_.logs().Clear();
    }
    GameManager* Games() const {
        return GameHost::Instance().GetGameInterface<GameManager>();
    }
    // Returns while the loading window is still up, about a second before the first real window
    // opens, so tests step further when they need that one.
    bool RunUntilLoaded() {
        return builtgame::RunUntil(host_, [this] { return Games() != nullptr; });
    }
    // Null before the loading window is created and again after it is gone.
    engine::GameObject* Loading() const { return host_.Find("Canvas/UIClone/UILoading"); }
    fs::path VersionTxt() const { return builtgame::DownloadDir() / "Version.txt"; }
    // Counts the line that is logged at the start of a copy. The tests and the Saboteur's timing
    // hang on this text, so it has to change here together with the log message.
    int CopiesStarted() { return host_.logs().Count(engine::LogLevel::Info, "desFolderName--------->"); }

    void ExpectEverythingCopied() {
        for (const fs::path& file : PackagedFiles()) {
            const fs::path copy = builtgame::DownloadDir() / file;
            // ASSERT leaves this helper at the first missing file, but the calling test goes on
            // with its next line.
            ASSERT_TRUE(fs::is_regular_file(copy)) << file;
            EXPECT_EQ(ReadFile(copy), ReadFile(builtgame::PackagedDir() / file)) << file;
        }
        // Taken from the current root of the built-in resources, so it follows PackageVersion when
        // a test has put another version in place.
        const fs::path packagedVersion =
            fs::path(engine::BuiltinResources::Root()) / "versionfile" / "Version.txt";
        // The saved file is the packaged text with a line break at its end, so the comparison adds
        // one.
        EXPECT_EQ(ReadFile(VersionTxt()), ReadFile(packagedVersion) + "\n");
    }

    // The built-in resources with another packaged version: links to the built ones and a
    // version file of our own.
    void PackageVersion(const std::string& version) {
        // Placed beside the data folder and named after it, so that tests with different data
        // folders do not share one.
        resources_ =
            host_.dataDir().parent_path() / ("kids-resources-" + host_.dataDir().filename().string());
        fs::create_directories(resources_ / "versionfile");
        // versionfile is not linked, because a file is written into it below and through a link
        // that would overwrite the one in the build.
        for (const auto& entry : fs::directory_iterator(builtgame::AppDir() / "Resources"))
            if (entry.path().filename() != "versionfile")
                fs::create_symlink(entry.path(), resources_ / entry.path().filename());
        auto file = nlohmann::ordered_json::parse(
            ReadFile(builtgame::AppDir() / "Resources/versionfile/Version.txt"));
        file["Version"] = version;
        // The temporary stream is closed at the end of the statement, so the text is complete on
        // disk before InitImmediately runs.
        std::ofstream(resources_ / "versionfile/Version.txt") << file.dump();
        // The root has to change before the version manager starts over, or it would take up the
        // old version again. For a second run this comes after StopGame, whose UseBuiltContent
        // sets the built resources once more.
        engine::BuiltinResources::SetRoot(resources_.string());
        VersionManager::Instance().InitImmediately();
    }

    // The packaged folder as links to the built one, but `broken` (a bundle) links to nothing:
    // it cannot be read.
    void PackageWithUnreadable(const fs::path& broken) {
        app_ = host_.dataDir().parent_path() / ("kids-app-" + host_.dataDir().filename().string());
        const fs::path packaged = app_ / "StreamingAssets" / "android";
        for (const fs::path& file : PackagedFiles()) {
            fs::create_directories((packaged / file).parent_path());
            // Nothing is ever created at nowhere, so the broken bundle is still listed in its
            // folder but fails when it is opened.
            fs::create_symlink(file == broken ? app_ / "nowhere" : builtgame::PackagedDir() / file,
                               packaged / file);
        }
        engine::Application::SetDataPath(app_.string());
    }

    engine::testing::Host host_;
    engine::Ref<engine::GameObject> driverObject_;
    fs::path resources_;
    fs::path app_;
};

TEST_F(LoadingTest, FirstRunCopiesTheInitialPacketThenLoadsAndHandsOverASecondLater) {
    // Created before the game starts, so that the first text of the count is not missed.
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<CountWatcher>();
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    ASSERT_NE(Loading(), nullptr);
    // The count starts from nothing out of every packaged file (the bundles and the path file).
    ASSERT_FALSE(watcher->seen.empty());
    EXPECT_EQ(watcher->seen.front(), "正在准备学习资源 0/" + std::to_string(PackagedFiles().size()));
    EXPECT_EQ(Loading()->Find("TxtCount")->GetComponent<engine::Text>()->text, "准备完成");
    ExpectEverythingCopied();
    EXPECT_EQ(CopiesStarted(), 1);
    for (bool loaded : {TableManager::Instance().GetTable<TableStudy>() != nullptr,
                        TableManager::Instance().GetTable<TableAnimal>() != nullptr,
                        TableManager::Instance().GetTable<TableShap>() != nullptr,
                        TableManager::Instance().GetTable<TableShapSea>() != nullptr,
                        TableManager::Instance().GetTable<TableFarmOrWild>() != nullptr,
                        TableManager::Instance().GetTable<TableAnimalShap>() != nullptr,
                        TableManager::Instance().GetTable<TableMathColor>() != nullptr,
                        TableManager::Instance().GetTable<TableDuck>() != nullptr})
        EXPECT_TRUE(loaded);
    ASSERT_NE(StorageManager::Instance(), nullptr);
    EXPECT_NE(StorageManager::Instance()->GetStorage<StoragePlayData>(), nullptr);
    EXPECT_TRUE(AudioManager::Instance().AudioSourceContainer);
    const auto& modules = GameHost::Instance().Modules();
    // GameManager is the last of the four modules, which is what lets RunUntilLoaded take its
    // presence as a sign that the others are in place.
    ASSERT_EQ(modules.size(), 4u);
    const GameInterface& fourth = *modules[3];
    EXPECT_EQ(typeid(fourth), typeid(GameManager));
    EXPECT_FLOAT_EQ(Loading()->Find("Progress/Fill")->GetComponent<engine::Image>()->fillAmount, 1.0f);

    // Just short of the second: nothing but the loading window may be there yet. The 0.2 seconds
    // stepped later bring the total to 1.1 and past the hand-over.
    host_.StepSeconds(0.9f);
    EXPECT_TRUE(UIManager::Instance().WindowNames().empty());
    ASSERT_NE(Loading(), nullptr);
    host_.StepSeconds(0.2f);
    EXPECT_EQ(UIManager::Instance().WindowNames(), std::vector<std::string>{"UIMsgProtection"});
    EXPECT_EQ(Loading(), nullptr);
    EXPECT_EQ(builtgame::LiveWindowObjects(host_), std::vector<std::string>{"UIMsgProtection"});
}

TEST_F(LoadingTest, StartUpUpdateRunsBeforeTheTablesWithItsProgressShown) {
    // The update during the loading needs the consent. Without it the server is not asked until
    // the terms are accepted.
    engine::Prefs::SetInt(UIMsgProtectionController::kPrivacyKey, 1);
    // The newer server folder of the content build, read as a server through file:// URLs.
    ConfigurationController::OverrideServer("file://" + (fs::path(KIDS_BUILD_DIR) / "server_next").string() +
                                            "/");
    // The override is shared by the whole program, so it is undone in a destructor, which also
    // runs when an ASSERT leaves the test early.
    struct Undo {
        ~Undo() { ConfigurationController::OverrideServer(""); }
    } undo;
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<CountWatcher>();
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());

    const auto updating =
        std::find_if(watcher->seen.begin(), watcher->seen.end(),
                     [](const std::string& text) { return text.starts_with("正在更新学习资源"); });
    // The watcher shows that the text appeared at some moment; the check on TxtCount below shows
    // that it was not replaced by the time the loading ended.
    ASSERT_NE(updating, watcher->seen.end());
    ASSERT_NE(Loading(), nullptr);
    const std::string shown = Loading()->Find("TxtCount")->GetComponent<engine::Text>()->text;
    EXPECT_TRUE(shown.starts_with("正在更新学习资源")) << shown;
    const fs::path newer = fs::path(KIDS_BUILD_DIR) / "server_next" / "android" / "v1_0_1";
    // The installed bundle has to be the newer server's file byte for byte. The log line alone
    // would not show which content arrived.
    EXPECT_TRUE(ReadFile(fs::path(FilePathTools::persistentDataPath_Platform()) / "ui/common.ab") ==
                ReadFile(newer / "ui/common.ab"));
    EXPECT_TRUE(host_.logs().Contains("bundle(s) updated to v1_0_1"));
    EXPECT_NE(TableManager::Instance().GetTable<TableStudy>(), nullptr);
    host_.StepSeconds(1.2f);
    EXPECT_EQ(UIManager::Instance().WindowNames(), std::vector<std::string>{"UIMain"});
}

// The newer server folder of the content build over HTTP from 127.0.0.1; while `held`, every
// bundle's answer waits.
class NextContentServer {
public:
    // Answers version files and other small files straight away and gives each bundle a handler
    // that can wait, so that a test can stop an update after it has learned what to fetch.
    NextContentServer() {
        const fs::path root = fs::path(KIDS_BUILD_DIR) / "server_next";
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            // Turns the file's place under the root into the request path, with forward slashes:
            // android/v1_0_1/ui/common.ab is served as /android/v1_0_1/ui/common.ab.
            const std::string path = "/" + entry.path().lexically_relative(root).generic_string();
            if (!path.ends_with(".ab")) {
                server.Serve(path, ReadFile(entry.path()));
                continue;
            }
            // The content is read once, here, and kept in the handler. The handler also keeps
            // this, so the server must not outlive the object, and it does not, being a member.
            server.Handle(path, [this, body = ReadFile(entry.path())](const httplib::Request&,
                                                                     httplib::Response& response) {
                while (held && !server.Stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // A waiting answer ends with an error when the server stops. Without this way out
                // a held handler would keep waiting and block the shutdown.
                if (server.Stopping()) {
                    response.status = 503;
                    return;
                }
                response.set_content(body, "application/octet-stream");
            });
        }
        // The game is pointed at the server last, when every path already has its answer.
        ConfigurationController::OverrideServer(server.Url("/"));
    }
    // Held answers end when the server stops (it goes away).
    ~NextContentServer() { ConfigurationController::OverrideServer(""); }
    // Written by the test and read on the server's threads, hence atomic. It is declared before
    // the server so that it is destroyed after it, because waiting handlers read it until the
    // server has stopped.
    std::atomic<bool> held{false};
    LoopbackServer server;
};

TEST_F(LoadingTest, OnAFirstRunNothingIsAskedOfTheServerBeforeTheTermsAreAccepted) {
    NextContentServer next;
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    host_.StepSeconds(1.2f);
    ASSERT_EQ(UIManager::Instance().WindowNames(), std::vector<std::string>{"UIMsgProtection"});
    // Three more seconds with the popup open, so that a request that is merely late would still be
    // counted.
    host_.StepSeconds(3.0f);
    EXPECT_EQ(next.server.TotalHits(), 0);

    // The click opens the main screen at once, with no frame stepped in between; the update then
    // runs behind it.
    UIManager::Instance().GetOpenedWindow<UIMsgProtectionController>()->BtnAccept->onClick.Invoke();
    EXPECT_EQ(UIManager::Instance().WindowNames(), std::vector<std::string>{"UIMain"});
    ASSERT_TRUE(builtgame::RunUntil(host_, [this] { return host_.logs().Contains("bundle(s) updated to v1_0_1"); }));
    EXPECT_EQ(next.server.Hits("/android/Version.1.txt"), 1);
}

TEST_F(LoadingTest, ASlowServerHoldsTheLoadingWindowOnlyUntilTheDeadline) {
    engine::Prefs::SetInt(UIMsgProtectionController::kPrivacyKey, 1);
    NextContentServer next;
    // Set before the start, so that no bundle can slip through before the deadline.
    next.held = true;
    // Half a second keeps the test short. The bundles are held for as long as the flag is set, so
    // only the deadline can end the wait.
    ConfigurationController::Instance()->UpdateDeadlineSeconds = 0.5;
    StartGame();
    ASSERT_TRUE(builtgame::RunUntil(host_, [] { return !UIManager::Instance().WindowNames().empty(); }));
    // The main screen, with what is installed, while the bundles are still on their way.
    EXPECT_EQ(UIManager::Instance().WindowNames(), std::vector<std::string>{"UIMain"});
    EXPECT_FALSE(host_.logs().Contains("bundle(s) updated"));
    // More than the version file has been asked for, so the loading did reach the server and left
    // while bundles were pending.
    EXPECT_GT(next.server.TotalHits(), 1);

    // Passing the deadline does not drop the update: once the answers are let go it completes
    // behind the main screen.
    next.held = false;
    ASSERT_TRUE(builtgame::RunUntil(host_, [this] { return host_.logs().Contains("bundle(s) updated to v1_0_1"); }));
    const fs::path newer = fs::path(KIDS_BUILD_DIR) / "server_next" / "android" / "v1_0_1";
    EXPECT_TRUE(ReadFile(fs::path(FilePathTools::persistentDataPath_Platform()) / "ui/common.ab") ==
                ReadFile(newer / "ui/common.ab"));
}

TEST_F(LoadingTest, SecondRunCopiesNothingAndLoadsInItsFirstFrame) {
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    host_.StepSeconds(1.2f);
    StopGame();
    // A copy clears the folder first, so this file surviving shows that none ran, independently of
    // the log count.
    std::ofstream(builtgame::DownloadDir() / "kept.txt") << "a file the copy would clear";
    const fs::path leftover = builtgame::DownloadDir() / ".Version.txt.tmp-Ab12Cd";  // a write cut short
    std::ofstream(leftover) << "part of a version file";

    StartGame();
    // A fixed three frames in place of a wait, since a start with nothing to copy has no file work
    // to wait for.
    host_.Step(3);
    EXPECT_NE(Games(), nullptr);
    EXPECT_EQ(CopiesStarted(), 0);
    EXPECT_TRUE(fs::exists(builtgame::DownloadDir() / "kept.txt"));
    // The leftover of an interrupted write is removed even though this run copies nothing, and
    // kept.txt beside it stays.
    EXPECT_FALSE(fs::exists(leftover));
    host_.StepSeconds(1.0f);
    EXPECT_EQ(UIManager::Instance().WindowNames(), std::vector<std::string>{"UIMsgProtection"});
    EXPECT_EQ(Loading(), nullptr);
}

TEST_F(LoadingTest, TheLoadingSecondHandsTheMainScreensPicturesToTheWindowAndLoadsItsMusic) {
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    // Still within the loading second: the music is already cached while no UIMain object exists.
    host_.StepSeconds(0.9f);
    EXPECT_TRUE(ResourcesManager::Instance().dicCacheObject.count("audio/mainbgm"));
    EXPECT_EQ(host_.Find("Canvas/UIClone/UIMain"), nullptr);
    host_.StepSeconds(0.3f);
    const std::vector<std::string>& prepared = host_.platform().prepared;
    // The consent has not been given here, so the main screen's pictures are handed over even
    // though the popup will be the first window.
    EXPECT_NE(std::find(prepared.begin(), prepared.end(), "bg_main"), prepared.end());
    EXPECT_NE(std::find(prepared.begin(), prepared.end(), "btn_start"), prepared.end());
}

// In a window the second also makes the first drawing of the windows that open next ready (the
// consent popup's where the consent is still to be given, and the main screen's), from copies of
// them that are gone before anything is shown.
TEST_F(LoadingTest, InAWindowTheLoadingSecondMakesTheNextWindowsDrawingReady) {
    // The order matters: the first round needs the fresh folder without consent, and the second
    // builds on what that round installed.
    for (const bool consented : {false, true}) {
        SCOPED_TRACE(consented ? "consent given" : "consent not given");
        if (consented) {
            StopGame();
            engine::Prefs::SetInt(UIMsgProtectionController::kPrivacyKey, 1);
        }
        // Pacing is off while the files are copied and loaded, and is switched on only for the
        // second under test.
        host_.platform().paced = false;
        // Cleared in each round, or the popup's text from the first would still be found in the
        // second.
        host_.platform().preparedDrawing.clear();
        StartGame();
        ASSERT_TRUE(RunUntilLoaded());
        host_.platform().paced = true;
        // At a window's pace, so that the pictures are decoded within the second as they are there.
        for (int frame = 0; frame < 72; ++frame) {
            host_.Step();
            // The sleeps are real time, 72 times 16 ms or about 1.15 seconds, because the decoding
            // does not follow the scripted frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        const std::vector<std::string>& prepared = host_.platform().preparedDrawing;
        auto has = [&prepared](const char* what) {
            return std::find(prepared.begin(), prepared.end(), what) != prepared.end();
        };
        // The popup's heading is made ready only where the popup is going to open.
        EXPECT_EQ(has("温馨提示"), !consented);
        // The open main screen then has its start button's activity made ready, which may show a panel too.
        if (!consented) {
            EXPECT_TRUE(has("panel"));
        }
        EXPECT_TRUE(has("btn_start"));
        int popups = 0, mains = 0;
        // Each comparison adds 0 or 1. A copy left over from the preparation would push a count
        // above what the round expects.
        for (const auto& child : host_.Find("Canvas/UIClone")->children()) {
            popups += child->name() == "UIMsgProtection";
            mains += child->name() == "UIMain";
        }
        EXPECT_EQ(popups, consented ? 0 : 1);
        EXPECT_EQ(mains, consented ? 1 : 0);
    }
}

TEST_F(LoadingTest, AChangedPackagedVersionCopiesEverythingAgain) {
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    host_.StepSeconds(1.2f);
    StopGame();
    // Not part of the package, so it can only disappear if the folder is cleared and not just
    // written over.
    std::ofstream(builtgame::DownloadDir() / "stale.txt") << "left by the older version";
    PackageVersion("v9_9_9");

    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    // StopGame cleared the log, so this is the second run's copy alone.
    EXPECT_EQ(CopiesStarted(), 1);
    EXPECT_FALSE(fs::exists(builtgame::DownloadDir() / "stale.txt"));
    ExpectEverythingCopied();
    EXPECT_NE(ReadFile(VersionTxt()).find("v9_9_9"), std::string::npos);
}

// What stands in the way: a bundle, or the path file copied after the bundles.
class UnwritableCopyTest : public LoadingTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnwritableCopyTest, OffersARetryAndWritesNoVersionFile) {
    builtgame::InjectMessageBoxStandIn();
    // Created before the game, so that it is already watching when the copy begins.
    auto* saboteur = engine::GameObject::Create("Saboteur")->AddComponent<Saboteur>();
    saboteur->blocked = GetParam();
    saboteur->copyStarted = [this] { return CopiesStarted() > 0; };
    StartGame();
    ASSERT_TRUE(builtgame::RunUntil(
        host_, [] { return UIManager::Instance().GetOpenedWindow<UIMsgBoxController>(); }));
    EXPECT_TRUE(saboteur->struck);
    // The condition is never true, so this runs to its limit and its result is ignored.
    builtgame::RunUntil(
        host_, [] { return false; }, 30);  // let every other copy finish

    // Asks for a regular file and not just for existence, because in the Version.txt case the
    // blocking folder stands at this very path.
    EXPECT_FALSE(fs::is_regular_file(VersionTxt()));
    EXPECT_EQ(Games(), nullptr);
    ASSERT_NE(Loading(), nullptr);
    EXPECT_EQ(UIManager::Instance().WindowNames(), std::vector<std::string>{"UIMsgBox"});
    // Every other file may have arrived: the count still does not call the copy finished.
    EXPECT_EQ(Loading()->Find("TxtCount")->GetComponent<engine::Text>()->text, "学习资源准备失败");

    // The box's only button runs the copy again; the clear removes what stood in the way.
    auto* ok = host_.Find("Canvas/UIClone/UIMsgBox/Bg/BtnOKSingle");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->activeInHierarchy());
    ok->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(RunUntilLoaded());
    // The log was not cleared in between, so the failed copy and the retry are both counted.
    EXPECT_EQ(CopiesStarted(), 2);
    ExpectEverythingCopied();
}

INSTANTIATE_TEST_SUITE_P(Blocked, UnwritableCopyTest,
                         ::testing::Values("config.ab", "pathfileother.json", "Version.txt"),
                         [](const auto& info) {
                             // The file names contain a dot, which GoogleTest does not accept in a
                             // test name. A further value would fall through to VersionFile and
                             // clash with the existing case, so it needs a branch of its own.
                             const std::string name = info.param;
                             return std::string(name == "config.ab"            ? "Bundle"
                                                : name == "pathfileother.json" ? "PathFile"
                                                                               : "VersionFile");
                         });

TEST_F(LoadingTest, APackagedBundleThatCannotBeReadIsACopyFailure) {
    builtgame::InjectMessageBoxStandIn();
    // The source is at fault here and not the target, so the error has to come from reading.
    PackageWithUnreadable("config.ab");
    StartGame();
    ASSERT_TRUE(builtgame::RunUntil(
        host_, [] { return UIManager::Instance().GetOpenedWindow<UIMsgBoxController>(); }));
    builtgame::RunUntil(
        host_, [] { return false; }, 30);
    // Nothing blocks this path, so unlike in the test above plain existence can be checked.
    EXPECT_FALSE(fs::exists(VersionTxt()));
    EXPECT_EQ(Games(), nullptr);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "config.ab copy error"), 1);
}

TEST_F(LoadingTest, EmptyingTheDownloadFolderNeverFollowsALinkOutOfIt) {
    const fs::path outside =
        host_.dataDir().parent_path() / ("kids-outside-" + host_.dataDir().filename().string());
    // The folder lies outside the data folder, so the test removes it itself, also when an ASSERT
    // ends it early.
    struct Cleanup {
        fs::path path;
        ~Cleanup() { fs::remove_all(path); }
    } cleanup{outside};
    fs::create_directories(outside / "deep");
    std::ofstream(outside / "keep.txt") << "not the game's";
    std::ofstream(outside / "deep" / "keep.txt") << "not the game's";
    // The download folder itself a link out, and a link out inside the real one of a second run.
    fs::create_directories(builtgame::DownloadDir().parent_path());
    // Only the parent was created above, since the link needs the download folder's own name to be
    // free.
    fs::create_directory_symlink(outside, builtgame::DownloadDir());
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    host_.StepSeconds(1.2f);
    StopGame();
    // The link has been replaced by a real folder, which is what the second half of the test
    // needs.
    EXPECT_FALSE(fs::is_symlink(builtgame::DownloadDir()));
    ExpectEverythingCopied();

    fs::create_directory_symlink(outside / "deep", builtgame::DownloadDir() / "linked");
    // Without a changed version the second run would copy nothing, and the folder with the link in
    // it would not be emptied.
    PackageVersion("v9_9_9");
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    // symlink_status looks at the link itself. A plain exists would follow it and also report
    // false for a link whose target had been deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status(builtgame::DownloadDir() / "linked")));
    // Checked once at the end for both runs: either clearing would have lost these files if it had
    // gone through its link.
    EXPECT_TRUE(fs::is_regular_file(outside / "keep.txt"));
    EXPECT_TRUE(fs::is_regular_file(outside / "deep" / "keep.txt"));
}

TEST_F(LoadingTest, WithoutAMessageBoxTheLoadingWindowOffersTheRetry) {
    // The box's own bundle cannot be written, so the box cannot show.
    auto* saboteur = engine::GameObject::Create("Saboteur")->AddComponent<Saboteur>();
    saboteur->blocked = "ui/remote/prefabs/uimsgbox.ab";
    saboteur->copyStarted = [this] { return CopiesStarted() > 0; };
    StartGame();
    // Loading() is tested first, since it is null until the window has been created.
    ASSERT_TRUE(builtgame::RunUntil(
        host_, [this] { return Loading() && Loading()->Find("ErrorPanel")->activeInHierarchy(); }));
    builtgame::RunUntil(
        host_, [] { return false; }, 30);
    EXPECT_EQ(UIManager::Instance().GetOpenedWindow<UIMsgBoxController>(), nullptr);
    EXPECT_EQ(Games(), nullptr);

    // The retry's clear removes what stood in the way.
    host_.Tap(host_.ScreenPosOf(Loading()->Find("ErrorPanel/Box/BtnRetry")));
    ASSERT_TRUE(RunUntilLoaded());
    // The same loading window goes on after the retry and has to hide its error panel again.
    EXPECT_FALSE(Loading()->Find("ErrorPanel")->activeSelf());
    EXPECT_EQ(CopiesStarted(), 2);
    ExpectEverythingCopied();
}

}  // namespace

TEST_F(LoadingTest, AServerThatGoesAwayDuringTheUpdateOffersToTryAgain) {
    engine::Prefs::SetInt(UIMsgProtectionController::kPrivacyKey, 1);
    // Held by pointer so that the server can be destroyed in the middle of the test.
    auto gone = std::make_unique<NextContentServer>();
    gone->held = true;
    StartGame();
    // A second request means that the version file has been answered and the update is waiting for
    // held bundles.
    ASSERT_TRUE(builtgame::RunUntil(host_, [&] { return gone->server.TotalHits() > 1; }));
    // Stopping the server ends the held answers with an error and clears the override, so the
    // update fails partway and not at its first request.
    gone.reset();
    ASSERT_TRUE(builtgame::RunUntil(host_, [] { return UIManager::Instance().GetOpenedWindow<UIMsgBoxController>() != nullptr; }));
    auto* box = UIManager::Instance().GetOpenedWindow<UIMsgBoxController>();
    EXPECT_EQ(box->TxtContent->text,
              "Network connection error, please check your network connection and click 'OK' to try again");
    // Only the single OK button is offered, so trying again is the one answer the box allows.
    EXPECT_TRUE(box->BtnOKSingle->activeSelf());
    EXPECT_FALSE(box->BtnSure->activeSelf());

    // The server is back (at another address): OK tries again and the update completes.
    NextContentServer back;
    // The box must be gone as soon as the click returns, so the pointer is not used after this
    // line.
    box->BtnOKSingle_Click();
    EXPECT_EQ(UIManager::Instance().GetOpenedWindow<UIMsgBoxController>(), nullptr);
    ASSERT_TRUE(builtgame::RunUntil(host_, [this] { return host_.logs().Contains("bundle(s) updated to v1_0_1"); }));
    // At least one request, because the new server starts counting from zero and the update has to
    // ask it for the version again.
    EXPECT_GE(back.server.Hits("/android/Version.1.txt"), 1);
}

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "DriverFixture.h"
#include "LoopbackServer.h"
#include "TestFiles.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltinResources.h"
#include "resources/AssetUtils.h"
#include "resources/ConfigurationController.h"
#include "resources/FilePathTools.h"
#include "resources/ResourcesManager.h"
#include "tools/content_lib/BundleWriter.h"
#include "update/DownloadManager.h"
#include "update/ResourceUpdater.h"
#include "update/VersionManager.h"
#include "host/GameHost.h"

namespace {

namespace fs = std::filesystem;

std::string Md5(const std::string& bytes) {
    const std::span data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return AssetUtils::FormatMD5(AssetUtils::CreateMD5(data));
}

std::uint32_t Crc(const std::string& bytes) {
    return AssetUtils::Crc32(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// A real bundle "a.ab" with the text asset "x", so the resource manager can read it.
std::string BundleA(const std::string& text) {
    std::string error;
    auto bytes = content::WriteBundle("a.ab", {{"x", "text", "x.txt", {text.begin(), text.end()}}}, error);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Files by group: group -> (bundle key -> bytes). A group named "W..." is updated as a whole.
using Content = std::map<std::string, std::map<std::string, std::string>>;

VersionInfo Describe(const Content& content, const std::string& root) {
    VersionInfo file;
    file.Version = root;
    for (const auto& [groupName, bundles] : content) {
        VersionItemInfo group;
        group.Version = "1";
        group.UpdateWholeGroup = groupName.starts_with("W");
        for (const auto& [key, bytes] : bundles) group.Add(key, {key, std::nullopt, Md5(bytes), Crc(bytes)});
        file.Add(groupName, group);
    }
    return file;
}

const Content kInstalled = {{"Main", {{"a.ab", BundleA("old")}, {"b.ab", "bundle b"}}},
                            {"Whole", {{"w1.ab", "w1 old"}, {"w2.ab", "w2 old"}}}};

class ResourceUpdaterTest : public DriverFixture {
protected:
    ResourceUpdaterTest() : oldRoot_(engine::BuiltinResources::Root()) {
        const fs::path resources = host_.dataDir() / "Resources";
        testfiles::Write(resources / "versionfile" / "Version.txt", Describe(kInstalled, "v1").ToJson());
        testfiles::Write(resources / "Settings" / "AssetConfigController.json",
                         R"({"VersionCode": "7", "UseAssetBundle": true, "Groups": []})");
        testfiles::Write(resources / "Settings" / "ConfigurationController.json",
                         R"({"ProjectModule": 0, "Res_Server_URL_Debug": ")" + server_.Url("/") + R"("})");
        engine::BuiltinResources::SetRoot(resources.string());
        VersionManager::Instance().EndProtect();
        VersionManager::Instance().InitImmediately();
        ResourcesManager::Instance().dicCacheObject.clear();
        ResourcesManager::Instance().AssetBundleCache().Clear();
        for (const auto& [group, bundles] : kInstalled)
            for (const auto& [key, bytes] : bundles) testfiles::Write(Installed(key), bytes);
        VersionManager::Instance().SaveInitialVersionFileToDownloadPath();
        GameHost::Instance().AddModule(std::make_shared<DownloadManager>());
    }
    ~ResourceUpdaterTest() override {
        ConfigurationController::OverrideServer("");
        ResourcesManager::Instance().dicCacheObject.clear();
        ResourcesManager::Instance().AssetBundleCache().Clear();
        engine::AssetBundle::UnloadAll();
        engine::BuiltinResources::SetRoot(oldRoot_);
    }

    static fs::path Installed(const std::string& key) {
        return fs::path(FilePathTools::persistentDataPath_Platform()) / key;
    }
    static fs::path SavedVersionFile() { return Installed("Version.txt"); }

    void Publish(const Content& content, const std::string& root = "v2") {
        const VersionInfo file = Describe(content, root);
        server_.Serve("/android/Version.7.txt", file.ToJson());
        for (const auto& [group, bundles] : content)
            for (const auto& [key, bytes] : bundles) server_.Serve("/android/" + root + "/" + key, bytes);
    }

    // Runs one update to its end; false when it never ends.
    bool Update(ResourceUpdater::Limits limits = {2.0f, 2.0f}) {
        bool done = false;
        driver_->StartRoutine(ResourceUpdater::Run(
            nullptr, [&done] { done = true; }, limits));
        const bool ended = RunUntil([&] { return done; }, 3000);
        host_.Step(2);
        return ended;
    }

    // Every bundle the saved version file lists is on disk with exactly the recorded MD5.
    void ExpectInstalledSetIsWhole() {
        auto saved = VersionManager::Instance().LoadVersionFileInDownloadPath();
        ASSERT_TRUE(saved);
        for (const auto& [groupName, group] : saved->ResGroups)
            for (const auto& [key, info] : group.AssetBundles)
                EXPECT_EQ(AssetUtils::BuildFileMd5(Installed(key).string()), info.HashString) << key;
        EXPECT_FALSE(fs::exists(ResourceUpdater::StagingFolder()));
    }

    void ExpectUnchanged() {
        EXPECT_EQ(testfiles::Read(SavedVersionFile()), Describe(kInstalled, "v1").ToJson() + "\n");
        for (const auto& [group, bundles] : kInstalled)
            for (const auto& [key, bytes] : bundles) EXPECT_EQ(testfiles::Read(Installed(key)), bytes) << key;
        ExpectInstalledSetIsWhole();
    }

    LoopbackServer server_;
    std::string oldRoot_;
};

TEST_F(ResourceUpdaterTest, ChangedAndNewBundlesAreFetchedVerifiedAndSwappedIn) {
    auto before = ResourcesManager::Instance().LoadResource<engine::TextAsset>("A/X");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->text, "old");

    Content next = kInstalled;
    next["Main"]["a.ab"] = BundleA("new");
    next["Whole"]["w2.ab"] = "w2 new";
    next["WStudy"]["ui/pic/uistudy.ab"] = "study cards";
    Publish(next);
    ASSERT_TRUE(Update());

    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
    for (const char* fetched : {"a.ab", "w2.ab", "ui/pic/uistudy.ab"})
        EXPECT_EQ(server_.Hits(std::string("/android/v2/") + fetched), 1) << fetched;
    for (const char* kept : {"b.ab", "w1.ab"})
        EXPECT_EQ(server_.Hits(std::string("/android/v2/") + kept), 0) << kept;
    EXPECT_EQ(testfiles::Read(Installed("ui/pic/uistudy.ab")), "study cards");
    const VersionInfo saved = *VersionManager::Instance().LoadVersionFileInDownloadPath();
    EXPECT_EQ(saved.ResGroups.Find("WStudy")->UpdateWholeGroup, true);
    ExpectInstalledSetIsWhole();
    // The cached asset and its bundle in memory make way for the new file.
    auto after = ResourcesManager::Instance().LoadResource<engine::TextAsset>("A/X");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->text, "new");

    ASSERT_TRUE(Update());
    EXPECT_EQ(server_.Hits("/android/Version.7.txt"), 2);
    EXPECT_EQ(server_.Hits("/android/v2/a.ab"), 1);
    EXPECT_TRUE(host_.logs().Contains("the installed bundles are the newest"));
}

TEST_F(ResourceUpdaterTest, WholeGroupChangesOnlyWhenAllItsFilesArrive) {
    Content next = kInstalled;
    next["Main"]["a.ab"] = BundleA("new");
    next["Whole"]["w1.ab"] = "w1 new";
    next["Whole"]["w2.ab"] = "w2 new";
    Publish(next);
    server_.Handle("/android/v2/w2.ab",
                   [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    ASSERT_TRUE(Update());

    EXPECT_EQ(server_.Hits("/android/v2/w2.ab"), 2);  // dropped, fetched once more, dropped
    EXPECT_TRUE(host_.logs().Contains("the group Whole stays as it was"));
    EXPECT_EQ(testfiles::Read(Installed("w1.ab")), "w1 old");
    EXPECT_EQ(testfiles::Read(Installed("a.ab")), next["Main"]["a.ab"]);
    ExpectInstalledSetIsWhole();
}

TEST_F(ResourceUpdaterTest, HostileServersLeaveTheInstalledSetAsItWas) {
    Content next = kInstalled;
    next["Main"]["a.ab"] = BundleA("new");
    using Request = const httplib::Request&;
    using Response = httplib::Response&;
    LoopbackServer* server = &server_;
    const struct {
        const char* what;
        std::function<void()> arrange;
        const char* log;
    } cases[] = {
        {"404", [&] { server_.Handle("/android/v2/a.ab", [](Request, Response r) { r.status = 404; }); },
         "a.ab is dropped: the fetch failed"},
        {"500", [&] { server_.Handle("/android/v2/a.ab", [](Request, Response r) { r.status = 500; }); },
         "a.ab is dropped: the fetch failed"},
        {"body cut off half-way",
         [&] {
             server_.Handle("/android/v2/a.ab", [](Request, Response r) {
                 r.set_content_provider(1000, "application/octet-stream",
                                        [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                            sink.write("half", 4);
                                            return false;
                                        });
             });
         },
         "a.ab is dropped: the fetch failed"},
        {"body that never ends",
         [&] {
             server_.Handle("/android/v2/a.ab", [server](Request, Response r) {
                 r.set_chunked_content_provider(
                     "application/octet-stream", [server](std::size_t, httplib::DataSink& sink) {
                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                         return !server->Stopping() && sink.write("more", 4);
                     });
             });
         },
         "a.ab is dropped: the fetch failed"},
        {"Content-Length of 2 GB",
         [&] {
             server_.Handle("/android/v2/a.ab", [server](Request, Response r) {
                 r.set_content_provider(std::size_t{2} << 30, "application/octet-stream",
                                        [server](std::size_t, std::size_t, httplib::DataSink& sink) {
                                            static const std::string chunk(64 * 1024, 'x');
                                            return !server->Stopping() &&
                                                   sink.write(chunk.data(), chunk.size());
                                        });
             });
         },
         "a.ab is dropped: the fetch failed"},
        {"wrong MD5", [&] { server_.Serve("/android/v2/a.ab", BundleA("tampered")); },
         "a.ab is dropped: MD5"},
        {"wrong CRC",
         [&] {
             VersionInfo file = Describe(next, "v2");
             file.ResGroups.Find("Main")->AssetBundles.Find("a.ab")->Crc ^= 1;
             server_.Serve("/android/Version.7.txt", file.ToJson());
         },
         "a.ab is dropped: CRC"},
        {"names that climb out",
         [&] {
             Content climbing = next;
             climbing["Main"]["../../evil.ab"] = "evil";
             server_.Serve("/android/Version.7.txt", Describe(climbing, "v2").ToJson());
         },
         "would leave the download folder"},
        {"root version that climbs out",
         [&] { server_.Serve("/android/Version.7.txt", Describe(next, "..").ToJson()); },
         "cannot name a folder"},
        {"version file that is not JSON", [&] { server_.Serve("/android/Version.7.txt", "<html>"); },
         "the resource server cannot be reached"},
        {"version file without a local group",
         [&] {
             Content partial = next;
             partial.erase("Whole");
             server_.Serve("/android/Version.7.txt", Describe(partial, "v2").ToJson());
         },
         "it lacks the group Whole"},
        {"connection refused",
         [&] {
             std::string closed;
             {
                 LoopbackServer gone;
                 closed = gone.Url("/");
             }
             ConfigurationController::OverrideServer(closed);
         },
         "the resource server cannot be reached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host_.logs().Clear();
        Publish(next);
        server_.Handle("/android/v2/a.ab", nullptr);
        c.arrange();
        ASSERT_TRUE(Update());
        EXPECT_TRUE(host_.logs().Contains(c.log));
        ExpectUnchanged();
        EXPECT_FALSE(fs::exists(host_.dataDir() / "DownLoad" / "evil.ab"));
        ConfigurationController::OverrideServer("");
    }
}

TEST_F(ResourceUpdaterTest, InterruptedSwapIsFinishedAndInterruptedFetchRemoved) {
    Content next = kInstalled;
    next["Main"]["b.ab"] = "b new";
    const VersionInfo remote = Describe(next, "v2");

    // A fetch that was killed: staged bytes without a journal go.
    testfiles::Write(fs::path(ResourceUpdater::StagingFolder()) / "b.ab", "b ne");
    ResourceUpdater::RecoverStaging();
    ExpectUnchanged();

    // A swap that was killed after its first rename: the journal finishes it.
    testfiles::Write(Installed("b.ab"), "b new");
    nlohmann::ordered_json journal;
    journal["files"] = {"b.ab"};
    journal["remote"] = nlohmann::ordered_json::parse(remote.ToJson());
    testfiles::Write(fs::path(ResourceUpdater::StagingFolder()) / ResourceUpdater::kJournalName,
                     journal.dump());
    ResourceUpdater::RecoverStaging();
    EXPECT_EQ(VersionManager::Instance().LoadVersionFileInDownloadPath()->GetAssetBundleHash("Main", "b.ab"),
              Md5("b new"));
    ExpectInstalledSetIsWhole();
}

}  // namespace

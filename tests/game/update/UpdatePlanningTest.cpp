/*
 * Checks how VersionManager compares a local with a remote version file to plan downloads, how it
 * copies finished entries back into the local file, and where it loads either file from. The
 * manager is a singleton that outlives each test, so the fixture points it at resources of its own
 * and then resets it before a test body runs. Planning tests skip the loading and set both files
 * directly through Plan. Loading tests start the manager's routine, step the driver until the
 * callback has fired, and count the requests that reached the loopback server.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DriverFixture.h"
#include "LoopbackServer.h"
#include "TestFiles.h"
#include "engine/assets/BuiltinResources.h"
#include "resources/ConfigurationController.h"
#include "resources/FilePathTools.h"
#include "update/VersionManager.h"

namespace {

namespace fs = std::filesystem;

struct Bundle {
    std::string key;
    std::string hash;
};

// The dependencies are left unset and the checksum is 7 for each bundle, so two groups built here
// can differ only in their bundles, hashes, flag and version.
VersionItemInfo Group(std::vector<Bundle> bundles, bool whole, const std::string& version = "1") {
    VersionItemInfo group;
    group.Version = version;
    group.UpdateWholeGroup = whole;
    for (const Bundle& bundle : bundles) group.Add(bundle.key, {bundle.key, std::nullopt, bundle.hash, 7});
    return group;
}

// The root version is the same for each file built here, so a difference the tests see comes from
// the groups and not from the root.
VersionInfo File(std::vector<std::pair<std::string, VersionItemInfo>> groups) {
    VersionInfo file;
    file.Version = "v1_0_0";
    for (auto& [name, group] : groups) file.Add(name, group);
    return file;
}

// Keeps the map's own order, so a comparison with a list checks the order of the planned files as
// well as their names.
std::vector<std::string> Keys(const OrderedMap<std::string>& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

// The packaged version file, the settings assets and a server, all of the test's own.
class UpdatePlanningTest : public DriverFixture {
protected:
    // The old root is read in the initialiser, before SetRoot replaces it. The three files have to
    // be on disk before InitImmediately, which takes the packaged version file as the local one;
    // EndProtect comes first to clear a protect mode left on by an earlier test.
    UpdatePlanningTest() : oldRoot_(engine::BuiltinResources::Root()) {
        const fs::path resources = host_.dataDir() / "Resources";
        testfiles::Write(resources / "versionfile" / "Version.txt",
                         File({{"Main", Group({{"a.ab", "1"}}, false)}}).ToJson());
        // The version code becomes part of the remote file's name: "7" here is why the server is
        // asked for /android/Version.7.txt in the tests below.
        testfiles::Write(resources / "Settings" / "AssetConfigController.json",
                         R"({"VersionCode": "7", "UseAssetBundle": true, "Groups": []})");
        testfiles::Write(resources / "Settings" / "ConfigurationController.json",
                         R"({"ProjectModule": 0, "Res_Server_URL_Debug": ")" + server_.Url("/") + R"("})");
        engine::BuiltinResources::SetRoot(resources.string());
        Versions().EndProtect();
        Versions().InitImmediately();
    }
    // The resource root is shared by the whole process, so leaving it changed would send later
    // tests to this fixture's folder.
    ~UpdatePlanningTest() override { engine::BuiltinResources::SetRoot(oldRoot_); }

    static VersionManager& Versions() { return VersionManager::Instance(); }
    // Replaces whatever the constructor or an earlier case loaded, so no loading is needed before
    // planning. The arguments are taken by value, which lets the table below keep its own copies
    // for the failure messages.
    void Plan(VersionInfo local, VersionInfo remote) {
        Versions().localVersionFile = std::move(local);
        Versions().remoteVersionFile = std::move(remote);
    }

    LoopbackServer server_;
    std::string oldRoot_;
};

// With the flag set, the whole group is compared and the bundle name may be empty; without it,
// only the named bundle is looked at. The two planning calls are checked side by side because they
// differ on trailing spaces: for "1 " against "1" in a whole group the plain list still names
// a.ab, while the map is empty.
TEST_F(UpdatePlanningTest, UpdateListsFollowTheGroupsFlag) {
    const struct {
        const char* what;
        VersionInfo local, remote;
        std::string group, bundle;
        // The expected result of GetUpdateFiles, then the expected keys of GetUpdateFilesDict.
        std::vector<std::string> files, dict;
    } cases[] = {
        {"whole group: changed and new, in remote order",
         File({{"G", Group({{"a.ab", "1"}, {"b.ab", "2"}}, true)}}),
         File({{"G", Group({{"c.ab", "4"}, {"a.ab", "1"}, {"b.ab", "3"}}, true)}}),
         "G",
         "",
         {"c.ab", "b.ab"},
         {"c.ab", "b.ab"}},
        {"whole group: a trailing space differs only for the plain list",
         File({{"G", Group({{"a.ab", "1 "}}, true)}}),
         File({{"G", Group({{"a.ab", "1"}}, true)}}),
         "G",
         "",
         {"a.ab"},
         {}},
        {"single bundle: hashes differ by a trailing space",
         File({{"G", Group({{"a.ab", "1 "}}, false)}}),
         File({{"G", Group({{"a.ab", "1"}}, false)}}),
         "G",
         "a.ab",
         {},
         {}},
        {"single bundle: changed",
         File({{"G", Group({{"a.ab", "1"}}, false)}}),
         File({{"G", Group({{"a.ab", "2"}}, false)}}),
         "G",
         "a.ab",
         {"a.ab"},
         {"a.ab"}},
        {"single bundle: absent locally",
         File({{"G", Group({}, false)}}),
         File({{"G", Group({{"n.ab", "5"}}, false)}}),
         "G",
         "n.ab",
         {"n.ab"},
         {"n.ab"}},
        {"single bundle: no name gives nothing for the map",
         File({{"G", Group({{"a.ab", "1"}}, false)}}),
         File({{"G", Group({{"a.ab", "2"}}, false)}}),
         "G",
         "",
         {},
         {}},
        {"group only the remote file has, as a whole",
         File({}),
         File({{"New", Group({{"x.ab", "1"}, {"y.ab", "2"}}, true)}}),
         "New",
         "",
         {"x.ab", "y.ab"},
         {"x.ab", "y.ab"}},
        {"local whole group the remote file lacks",
         File({{"G", Group({{"a.ab", "1"}}, true)}}),
         File({}),
         "G",
         "",
         {},
         {}},
    };
    for (const auto& c : cases) {
        Plan(c.local, c.remote);
        EXPECT_EQ(Versions().GetUpdateFiles(c.group, c.bundle), c.files) << c.what;
        EXPECT_EQ(Keys(Versions().GetUpdateFilesDict(c.group, c.bundle)), c.dict) << c.what;
    }
    // The map's value is the remote hash, "9", and not the local "1" that is about to be replaced.
    Plan(File({{"G", Group({{"a.ab", "1"}}, true)}}), File({{"G", Group({{"a.ab", "9"}}, true)}}));
    EXPECT_EQ(*Versions().GetUpdateFilesDict("G", "").Find("a.ab"), "9");
}

TEST_F(UpdatePlanningTest, MissingFilesAndGroupsAreLoggedAndListNothing) {
    Versions().remoteVersionFile.reset();
    EXPECT_TRUE(Versions().GetUpdateFiles("G", "a.ab").empty());
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "remoteVersion文件出错"), 1);
    EXPECT_TRUE(Versions().GetUpdateFilesDict("G", "a.ab").empty());
    // The count runs over the whole test and matches part of a message. The text logged by the
    // list call also contains this shorter one, so one message from each call makes 2.
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "Version文件出错"), 2);

    // Both files are present now, so the calls get past the first check and fail on the group
    // instead, with one error from each of the two calls.
    Plan(File({{"G", Group({}, false)}}), File({{"G", Group({}, false)}}));
    EXPECT_TRUE(Versions().GetUpdateFiles("Nowhere", "a.ab").empty());
    EXPECT_TRUE(Versions().GetUpdateFilesDict("Nowhere", "a.ab").empty());
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "远端和本地的version文件都不包含:Nowhere"), 2);
    EXPECT_TRUE(Versions().GetFilesInGroup("Nowhere").empty());
    EXPECT_TRUE(host_.logs().Contains("grounName Nowhere, Not Exsits!"));
}

TEST_F(UpdatePlanningTest, RefreshCopiesRemoteEntriesAndCreatesMissingGroups) {
    Plan(File({{"Main", Group({{"a.ab", "1"}, {"b.ab", "1"}}, false)}}),
         File({{"Main", Group({{"a.ab", "2"}, {"b.ab", "2"}}, false)},
               {"Study", Group({{"s.ab", "3"}, {"t.ab", "4"}}, true, "5")}}));
    // Only bundle names are passed, so their groups have to be found in the remote file. b.ab is
    // not in the list and must stay at "1" although the remote file has "2".
    Versions().RefreshRemoteToLocal(std::vector<std::string>{"a.ab", "s.ab", "t.ab"});

    const VersionInfo& local = Versions().localVersionFile;
    EXPECT_EQ(local.GetAssetBundleHash("Main", "a.ab"), "2");
    EXPECT_EQ(local.GetAssetBundleHash("Main", "b.ab"), "1");
    // The local file had no such group. It is created with the remote group's version and flag,
    // not with defaults.
    const VersionItemInfo* study = local.ResGroups.Find("Study");
    ASSERT_NE(study, nullptr);
    EXPECT_EQ(study->Version, "5");
    EXPECT_TRUE(study->UpdateWholeGroup);
    EXPECT_EQ(local.GetAssetBundlesByKey("Study"), (std::vector<std::string>{"s.ab", "t.ab"}));
    // The refresh also writes the local file to disk, as its compact JSON and one line feed, so
    // the result is still there after a restart.
    const fs::path saved = fs::path(FilePathTools::persistentDataPath_Platform()) / "Version.txt";
    EXPECT_EQ(testfiles::Read(saved), local.ToJson() + "\n");
}

TEST_F(UpdatePlanningTest, RefreshOfOneBundleOrAWholeGroup) {
    Plan(File({{"One", Group({{"a.ab", "1"}, {"b.ab", "1"}}, false)},
               {"All", Group({{"old.ab", "1"}}, true)}}),
         File({{"One", Group({{"a.ab", "2"}, {"b.ab", "2"}}, false)},
               {"All", Group({{"new.ab", "2"}}, true)}}));
    // An empty bundle name refreshes the whole group. The last two calls name a bundle and a group
    // that the remote file lacks, and must leave the earlier results as they are.
    Versions().RefreshRemoteToLocal("One", "a.ab");
    Versions().RefreshRemoteToLocal("All", "");
    Versions().RefreshRemoteToLocal("One", "absent.ab");
    Versions().RefreshRemoteToLocal("NoSuchGroup", "a.ab");

    const VersionInfo& local = Versions().localVersionFile;
    EXPECT_EQ(local.GetAssetBundleHash("One", "a.ab"), "2");
    EXPECT_EQ(local.GetAssetBundleHash("One", "b.ab"), "1");
    // A whole group is replaced and not merged: old.ab, which the remote group no longer has, is
    // gone.
    EXPECT_EQ(local.GetAssetBundlesByKey("All"), std::vector<std::string>{"new.ab"});
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "远端没有资源:absent.ab"), 1);
}

TEST_F(UpdatePlanningTest, RemoteFileIsFetchedOnceADay) {
    const VersionInfo remote = File({{"Main", Group({{"a.ab", "2"}}, false)}});
    server_.Serve("/android/Version.7.txt", remote.ToJson());
    int completions = 0;
    // A failure adds 100, so a total of 2 can only come from two successful loads.
    auto count = [&completions](bool ok) { completions += ok ? 1 : 100; };
    Versions().LoadVersionFile(count);
    ASSERT_TRUE(RunUntil([&] { return completions > 0; }));
    EXPECT_EQ(Versions().remoteVersionFile, remote);
    // One minute is far less than a day, so the second call must be answered from the remote file
    // already in memory, without a second request.
    host_.StepSeconds(60.0f);
    Versions().LoadVersionFile(count);
    EXPECT_EQ(completions, 2);  // the second completed at once
    EXPECT_EQ(server_.Hits("/android/Version.7.txt"), 1);
}

TEST_F(UpdatePlanningTest, OfflineModeTakesThePackagedFileWithoutARequest) {
    Versions().StartOfflineMode();
    // Stays empty until the callback runs, which keeps "not finished" apart from "finished with
    // false".
    std::optional<bool> result;
    driver_->StartRoutine(Versions().LoadRemoteVersionFile([&result](bool ok) { result = ok; }));
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(Versions().remoteVersionFile, Versions().localVersionFile);
    EXPECT_EQ(server_.Hits("/android/Version.7.txt"), 0);
}

TEST_F(UpdatePlanningTest, SavedFileIsTheLocalFileAndAnUnreadableOneFallsBackToThePackaged) {
    const fs::path saved = fs::path(FilePathTools::persistentDataPath_Platform()) / "Version.txt";
    const VersionInfo savedFile = File({{"Main", Group({{"a.ab", "saved"}}, false)}});
    // Copied before the loop, since each load overwrites localVersionFile.
    const VersionInfo packaged = Versions().localVersionFile;
    // The order matters. After the first pass the manager holds the saved file, so the second pass
    // shows that an unreadable file brings the packaged one back and does not merely leave the
    // last good one in place.
    for (const auto& [text, expected] :
         {std::pair{savedFile.ToJson(), savedFile}, std::pair{std::string("{no"), packaged}}) {
        testfiles::Write(saved, text);
        bool done = false;
        driver_->StartRoutine(Versions().LoadLocalVersionFile([&done] { done = true; }));
        ASSERT_TRUE(RunUntil([&] { return done; }));
        EXPECT_EQ(Versions().localVersionFile, expected) << text;
    }
}

}  // namespace

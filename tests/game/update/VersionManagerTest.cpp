/*
 * Checks the start-up side of VersionManager: whether the packaged version file must be copied to
 * the download folder, what that copy contains, and how protect mode fills and merges the version
 * files. Each test first installs a packaged file with SetPackaged, which also makes the manager
 * read it again, and may then place a saved one with SetSaved. The manager is a singleton, so the
 * fixture resets it before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "TestFiles.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/testing/Host.h"
#include "resources/FilePathTools.h"
#include "update/VersionManager.h"

namespace {

namespace fs = std::filesystem;

// config.ab stands in both groups on purpose, with hash p1 in Main and p2 in Extra, so a lookup by
// bundle name alone shows which group was searched first.
const std::string kPackagedV1 =
    R"({"Version":"v1_0_0","ResGroups":{"Main":{"AssetBundles":{"config.ab":{"AssetBundleName":"config.ab",)"
    R"("DependenciesBundleNames":[],"HashString":"p1","Crc":1}},"Version":"1","UpdateWholeGroup":false},)"
    R"("Extra":{"AssetBundles":{"config.ab":{"AssetBundleName":"second","DependenciesBundleNames":null,)"
    R"("HashString":"p2","Crc":2}},"Version":"1","UpdateWholeGroup":false}}})";

// The version goes into the text without escaping, so it must not hold quotes or backslashes.
std::string WithVersion(const std::string& version) {
    return R"({"Version":")" + version + R"(","ResGroups":{}})";
}

// A fresh data folder and a built-in resource folder of our own for the packaged version file.
class VersionManagerTest : public ::testing::Test {
protected:
    VersionManagerTest() {
        resources_ = host_.dataDir() / "Resources";
        fs::create_directories(resources_);
        engine::BuiltinResources::SetRoot(resources_.string());
        Manager().EndProtect();
        Manager().InitImmediately();
    }

    static VersionManager& Manager() { return VersionManager::Instance(); }

    // No value means that there is no packaged file. The cache has to be cleared between changing
    // the file and InitImmediately, otherwise the manager could be given the text of the previous
    // case.
    void SetPackaged(const std::optional<std::string>& text) {
        fs::remove(resources_ / "versionfile" / "Version.txt");
        if (text) testfiles::Write(resources_ / "versionfile" / "Version.txt", *text);
        engine::BuiltinResources::ClearCache();
        Manager().InitImmediately();
    }
    fs::path SavedFile() const {
        return fs::path(FilePathTools::persistentDataPath_Platform()) / "Version.txt";
    }
    // Changes only the disk and does not reset the manager, so the check under test has to look at
    // the saved file when it is called.
    void SetSaved(const std::optional<std::string>& text) {
        fs::remove(SavedFile());
        if (text) testfiles::Write(SavedFile(), *text);
    }

    engine::testing::Host host_;
    fs::path resources_;
};

// Only the root version decides, and it is compared exactly: other spacing or member order is no
// reason to copy, while v against V is. Two empty versions count as equal, but an absent or
// unreadable file on either side asks for a copy.
TEST_F(VersionManagerTest, CopyIsNeededUnlessBothRootVersionsAreEqual) {
    const struct {
        const char* what;
        std::optional<std::string> packaged;
        std::optional<std::string> saved;
        bool expected;
    } cases[] = {
        {"first start", kPackagedV1, std::nullopt, true},
        {"same root version", kPackagedV1, WithVersion("v1_0_0"), false},
        {"same version, other layout", kPackagedV1, "{ \"ResGroups\": {}, \"Version\" : \"v1_0_0\" }\n",
         false},
        {"other root version", kPackagedV1, WithVersion("v1_0_1"), true},
        {"differs in letter case only", kPackagedV1, WithVersion("V1_0_0"), true},
        {"saved file unreadable", kPackagedV1, "{broken", true},
        {"saved file has no version", WithVersion(""), "{}", false},
        {"packaged file missing", std::nullopt, WithVersion("v1_0_0"), true},
    };
    for (const auto& c : cases) {
        SetPackaged(c.packaged);
        SetSaved(c.saved);
        EXPECT_EQ(Manager().IsNeedCopyFilesToDownloadPath(), c.expected) << c.what;
    }
}

TEST_F(VersionManagerTest, SavingThePackagedFileWritesItsTextAndALineFeed) {
    SetPackaged(kPackagedV1);
    ASSERT_TRUE(Manager().IsNeedCopyFilesToDownloadPath());
    EXPECT_TRUE(Manager().SaveInitialVersionFileToDownloadPath());
    // The packaged text is kept as it is, with one line feed added.
    EXPECT_EQ(testfiles::Read(SavedFile()), kPackagedV1 + "\n");
    // An atomic write goes through a temporary file, and none may be left behind.
    EXPECT_EQ(testfiles::CountTempFiles(host_.dataDir()), 0);
    // The copy just saved must satisfy the same check that asked for it.
    EXPECT_FALSE(Manager().IsNeedCopyFilesToDownloadPath());
}

TEST_F(VersionManagerTest, BundleInfoComesFromTheFirstGroupThatHasIt) {
    SetPackaged(kPackagedV1);
    EXPECT_EQ(Manager().GetAssetBundleInfo("config.ab").HashString, "p1");
    // An unknown bundle gives a default entry, not an error the caller has to catch.
    EXPECT_EQ(Manager().GetAssetBundleInfo("absent.ab"), AssetBundleInfo{});
}

TEST_F(VersionManagerTest, DisplayVersionNeedsARemoteFile) {
    SetPackaged(kPackagedV1);
    EXPECT_EQ(Manager().GetResDesplayVersion(), "v0.0.0");
    // Protect mode provides a remote file without a download, and the version shown changes from
    // the fallback v0.0.0 to v1_0_0 written with dots. It also saves the local file.
    Manager().StartProtect();
    EXPECT_EQ(Manager().GetResDesplayVersion(), "v1.0.0");
    EXPECT_TRUE(Manager().ProtectMode);
    EXPECT_EQ(testfiles::Read(SavedFile()), Manager().localVersionFile.ToJson() + "\n");
}

TEST_F(VersionManagerTest, MergeAddsMissingGroupsAndBundlesButKeepsPackagedEntries) {
    SetPackaged(kPackagedV1);
    VersionInfo downloaded;
    VersionItemInfo main;
    // This clashes with the packaged entry of the same name, and p1 must win over "downloaded";
    // new.ab and the Study group have no packaged counterpart and are added.
    main.Add("config.ab", {"config.ab", std::nullopt, "downloaded", 9});
    main.Add("new.ab", {"new.ab", std::nullopt, "n", 3});
    VersionItemInfo study;
    study.Add("ui/pic/uistudy.ab", {"ui/pic/uistudy.ab", std::nullopt, "s", 4});
    downloaded.Add("Main", main);
    downloaded.Add("Study", study);

    Manager().StartProtectAndMergeDownloadedVersions(&downloaded);

    // Both files must hold the merged result, so that comparing them plans no download for these
    // bundles.
    for (const VersionInfo* file : {&Manager().localVersionFile, &*Manager().remoteVersionFile}) {
        EXPECT_EQ(file->GetAssetBundleHash("Main", "config.ab"), "p1");
        EXPECT_EQ(file->GetAssetBundleHash("Main", "new.ab"), "n");
        EXPECT_EQ(file->GetAssetBundleHash("Study", "ui/pic/uistudy.ab"), "s");
    }
    EXPECT_EQ(Manager().lastDownloadRemoteVersionTime, 900.0f);
    EXPECT_EQ(testfiles::Read(SavedFile()), Manager().localVersionFile.ToJson() + "\n");
    Manager().EndProtect();
    EXPECT_FALSE(Manager().ProtectMode);
    // Leaving protect mode also resets the download time, so the value set by the merge does not
    // linger.
    EXPECT_EQ(Manager().lastDownloadRemoteVersionTime, -86400.0f);
}

}  // namespace

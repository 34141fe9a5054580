#include <gtest/gtest.h>

#include "BuiltContent.h"
#include "resources/FilePathTools.h"
#include "resources/ResourcesManager.h"
#include "update/VersionManager.h"

namespace fs = std::filesystem;

namespace {

// Bundle names from a tampered version file or resource path must not reach files outside the
// download folder. A real bundle waits at each place a refused name would have led to.
class DownloadFolderGuardTest : public ::testing::Test {
protected:
    void SetUp() override { StartGame(); }
    // A game with the configuration bundle installed; again after a restart, with nothing in memory.
    void StartGame() {
        ASSERT_TRUE(builtcontent::Use(host_)) << "build the `content` target first";
        builtcontent::AddDriver();
        Install("config.ab", builtgame::DownloadDir() / "config.ab");
        // Folders that "x/../.." names climb through must exist for such a name to resolve.
        fs::create_directories(builtgame::DownloadDir() / "ui");
        fs::create_directories(builtgame::DownloadDir() / "config");
    }

    // The packaged bundle `name` (it carries that name) copied to `to`.
    static void Install(const std::string& name, const fs::path& to) {
        fs::create_directories(to.parent_path());
        fs::copy_file(builtgame::PackagedDir() / name, to, fs::copy_options::overwrite_existing);
    }
    static void SetDependencies(const std::string& bundle, std::vector<std::string> dependencies) {
        AssetBundleInfo info = VersionManager::Instance().GetAssetBundleInfo(bundle);
        ASSERT_EQ(info.AssetBundleName, bundle);
        info.DependenciesBundleNames = std::move(dependencies);
        for (auto& [groupName, group] : VersionManager::Instance().localVersionFile.ResGroups)
            if (AssetBundleInfo* entry = group.AssetBundles.Find(bundle)) *entry = info;
    }
    static std::size_t BundlesInMemory() {
        return ResourcesManager::Instance().AssetBundleCache().onMemoryAssetbundleDictionary.size();
    }

    engine::testing::Host host_;
};

TEST_F(DownloadFolderGuardTest, DependencyLeavingTheFolderIsRefusedAndTheBundleStillLoads) {
    struct Case {
        std::string dependency;
        fs::path bait;  // where the name would lead without the check
    };
    const fs::path outside = builtgame::DownloadDir().parent_path();
    const std::vector<Case> cases = {
        {"../evil.ab", outside / "evil.ab"},
        {"ui/../../evil.ab", outside / "evil.ab"},
        {(outside / "evil.ab").string(), outside / "evil.ab"},
        {"..\\evil.ab", outside / "evil.ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dependency);
        host_.Restart();
        StartGame();
        host_.logs().Clear();
        Install("audio.ab", c.bait);
        SetDependencies("config.ab", {c.dependency});

        EXPECT_TRUE(ResourcesManager::Instance().LoadResource<engine::TextAsset>("Config/TableDuck"));
        EXPECT_EQ(BundlesInMemory(), 1u);
        EXPECT_FALSE(ResourcesManager::Instance().AssetBundleCache().CheckAssetBundleExists("audio.ab"));
        EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, c.dependency), 1);
    }
}

TEST_F(DownloadFolderGuardTest, ResourcePathLeavingTheFolderGivesNull) {
    const fs::path outside = builtgame::DownloadDir().parent_path();
    Install("config.ab", outside / "evil.ab");
    for (const std::string path :
         {"../Evil/TableDuck", "..\\Evil\\TableDuck", "Config/../../Evil/TableDuck"}) {
        SCOPED_TRACE(path);
        host_.logs().Clear();
        EXPECT_FALSE(ResourcesManager::Instance().LoadResource<engine::TextAsset>(path));
        EXPECT_EQ(BundlesInMemory(), 0u);
        EXPECT_TRUE(host_.logs().Contains("would leave the download folder"));
    }
}

}  // namespace

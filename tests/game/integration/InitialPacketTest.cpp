/*
 * Every test starts without a download folder, has DownloadManager copy the packaged bundles into
 * it, and steps the host until the completion callback has fired. The results are then checked
 * three ways: bytes against the packaged files, table row counts against the XML sources, and a
 * sprite and a window loaded through ResourcesManager. Each test ends by requiring that no error
 * was logged.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "BuiltContent.h"
#include "data/TableAnimal.h"
#include "data/TableAnimalShap.h"
#include "data/TableDuck.h"
#include "data/TableFarmOrWild.h"
#include "data/TableManager.h"
#include "data/TableMathColor.h"
#include "data/TableShap.h"
#include "data/TableShapSea.h"
#include "data/TableStudy.h"
#include "engine/core/GameObject.h"
#include "engine/template/Template.h"
#include "engine/ui/Image.h"
#include "resources/FilePathTools.h"
#include "resources/ResourcesManager.h"
#include "update/DownloadManager.h"

namespace fs = std::filesystem;

namespace {

// The first run on real content: the packaged bundles copied into an empty download folder,
// then the tables, a picture and a window read back out of the copies.
class InitialPacketTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test gets as far as the
        // copy without content.
        ASSERT_TRUE(builtcontent::Use(host_)) << "build the `content` target first";
        downloads_ = builtcontent::AddDriver();
        // Bundles left by an earlier run could satisfy the later checks without any copy.
        ASSERT_FALSE(fs::exists(builtgame::DownloadDir()));
    }

    // Runs the copy as the loading window starts it; true once it has completed.
    bool CopyInitialPacket() {
        downloads_->CopyBundleToDownloadFolder(
            FilePathTools::streamingAssetsPath_Platform_ForWWWLoad(),
            FilePathTools::persistentDataPath_Platform(), builtcontent::InitialPacketNames(),
            [this] { ++completions_; }, [this] { ++failures_; }, true);
        // The condition watches completions_ alone, so a failure callback does not end the wait.
        const bool done = builtgame::RunUntil(host_, [this] { return completions_ > 0; });
        // The extra steps give a second completion or a late failure time to show up in the
        // counters.
        host_.Step(5);
        return done;
    }

    engine::testing::Host host_;
    // Borrowed: AddDriver takes it from a shared_ptr handed to GameHost.
    DownloadManager* downloads_ = nullptr;
    int completions_ = 0;
    int failures_ = 0;
};

// The rows a table must have: the element children of "root" in its source file.
std::size_t RowsInSource(const char* fileName) {
    pugi::xml_document doc;
    const fs::path file = fs::path(KIDS_SOURCE_DIR) / "content" / "tables" / (std::string(fileName) + ".xml");
    // An unreadable source counts as 0 rows, which cannot pass as a match because ExpectTableLoads
    // also demands more than 0.
    if (!doc.load_file(file.c_str())) return 0;
    std::size_t rows = 0;
    // The comparison adds 1 or 0, so two elements and a text node give 2.
    for (const pugi::xml_node& node : doc.child("root").children()) rows += node.type() == pugi::node_element;
    return rows;
}

template <typename T>
void ExpectTableLoads() {
    T::SetTable();
    auto rows = TableManager::Instance().GetTable<T>();
    // ASSERT leaves only this function, so the calling test still goes on to the next table.
    ASSERT_TRUE(rows) << T::ClassName;
    EXPECT_GT(rows->size(), 0u) << T::ClassName;
    EXPECT_EQ(rows->size(), RowsInSource(T::FileName)) << T::ClassName;
}

TEST_F(InitialPacketTest, CopyCompletesOnceWithEveryBundleByteIdentical) {
    ASSERT_TRUE(CopyInitialPacket());
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(failures_, 0);
    const auto names = builtcontent::InitialPacketNames();
    // One name is there whatever the config holds, so a second proves that the groups contributed.
    ASSERT_GT(names.size(), 1u);
    for (const std::string& name : names) {
        const fs::path packaged = builtgame::PackagedDir() / (name + ".ab");
        const fs::path copied = builtgame::DownloadDir() / (name + ".ab");
        // Existence comes first because ReadAll returns equal empty vectors for two missing files.
        ASSERT_TRUE(fs::is_regular_file(packaged)) << name;
        ASSERT_TRUE(fs::is_regular_file(copied)) << name;
        EXPECT_EQ(builtcontent::ReadAll(copied), builtcontent::ReadAll(packaged)) << name;
    }
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
}

TEST_F(InitialPacketTest, EveryTableLoadsItsRowsFromTheCopiedBundle) {
    ASSERT_TRUE(CopyInitialPacket());
    ExpectTableLoads<TableStudy>();
    ExpectTableLoads<TableAnimal>();
    ExpectTableLoads<TableShap>();
    ExpectTableLoads<TableShapSea>();
    ExpectTableLoads<TableFarmOrWild>();
    ExpectTableLoads<TableAnimalShap>();
    ExpectTableLoads<TableMathColor>();
    ExpectTableLoads<TableDuck>();
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
}

TEST_F(InitialPacketTest, PictureAndWindowLoadFromTheCopiedBundles) {
    ASSERT_TRUE(CopyInitialPacket());
    auto sprite = ResourcesManager::Instance().LoadResource<engine::Sprite>("UI/Pic/UISelectShap/Apple");
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(sprite->texture);
    EXPECT_GT(sprite->texture->width, 0);

    // The window's own pictures come from its dependency, which must have come in with it.
    auto window =
        ResourcesManager::Instance().LoadResource<engine::Template>("UI/Remote/Prefabs/UIMain/UIMain");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Root().name(), "UIMain");
    const auto* background = window->Root().GetComponent<engine::Image>();
    ASSERT_TRUE(background);
    EXPECT_TRUE(background->sprite);
    // The cache is asked with the ".ab" suffix that InitialPacketNames leaves off.
    EXPECT_TRUE(ResourcesManager::Instance().AssetBundleCache().CheckAssetBundleExists("ui/common.ab"));
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
}

}  // namespace

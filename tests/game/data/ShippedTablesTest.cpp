/*
 * Checks the game tables against the packaged configuration bundle and against its absence. The
 * first test copies the bundle into the persistent data folder and expects every table to be
 * filled without an error. The second leaves the folder as it is and expects an empty table with
 * one logged error.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "DriverFixture.h"
#include "data/GameTables.h"
#include "data/TableAnimal.h"
#include "data/TableAnimalShap.h"
#include "data/TableDuck.h"
#include "data/TableFarmOrWild.h"
#include "data/TableGameGuide.h"
#include "data/TableManager.h"
#include "data/TableMathColor.h"
#include "data/TableShap.h"
#include "data/TableShapSea.h"
#include "data/TableStudy.h"
#include "engine/assets/BuiltinResources.h"
#include "resources/FilePathTools.h"
#include "resources/ResourcesManager.h"

namespace {

namespace fs = std::filesystem;

class ShippedTablesTest : public DriverFixture {
protected:
    // The resource root is static, so the old one is saved before it is replaced, and the
    // destructor puts it back for the tests that follow.
    ShippedTablesTest() : oldRoot_(engine::BuiltinResources::Root()) {
        engine::BuiltinResources::SetRoot(KIDS_APP_DIR "/Resources");
    }
    ~ShippedTablesTest() override { engine::BuiltinResources::SetRoot(oldRoot_); }
    std::string oldRoot_;
};

TEST_F(ShippedTablesTest, EveryTableOfThePackageLoadsWithoutErrors) {
    const fs::path packaged = fs::path(KIDS_APP_DIR) / "StreamingAssets" / "android" / "config.ab";
    if (!fs::exists(packaged)) GTEST_SKIP() << "the content is not built";
    const fs::path installed = fs::path(FilePathTools::persistentDataPath_Platform()) / "config.ab";
    fs::create_directories(installed.parent_path());
    // copy_file fails if the target already exists, so this needs a data folder that holds no
    // bundle yet.
    fs::copy_file(packaged, installed);

    GameTables::LoadAll();       // as the loading window does
    TableGameGuide::SetTable();  // the guide loads its own table when it is first needed

    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
    const TableManager& tables = TableManager::Instance();
    EXPECT_FALSE(tables.GetTable<TableStudy>()->empty());
    EXPECT_FALSE(tables.GetTable<TableAnimal>()->empty());
    EXPECT_FALSE(tables.GetTable<TableShap>()->empty());
    EXPECT_FALSE(tables.GetTable<TableShapSea>()->empty());
    EXPECT_FALSE(tables.GetTable<TableFarmOrWild>()->empty());
    EXPECT_FALSE(tables.GetTable<TableAnimalShap>()->empty());
    EXPECT_FALSE(tables.GetTable<TableMathColor>()->empty());
    EXPECT_FALSE(tables.GetTable<TableDuck>()->empty());
    EXPECT_FALSE(tables.GetTable<TableGameGuide>()->empty());
    // One known row shows that the fields are read correctly, which a mere row count would not.
    EXPECT_EQ(tables.GetTableById<TableShap>(1)->Element, "apple");
}

TEST_F(ShippedTablesTest, MissingTableFileGivesAnEmptyTableAndTheGameGoesOn) {
    TableShap::SetTable();  // no bundle in the fresh download folder
    auto table = TableManager::Instance().GetTable<TableShap>();
    // A failed load still registers a table, so code that goes through the rows finds none instead
    // of a null pointer.
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->empty());
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "Table TableShap"), 1);
}

}  // namespace

/*
 * Checks how table XML becomes typed rows and how TableManager keeps and finds them. Most tests
 * send literal XML through Rows, which parses the text and then reads its rows, so a document that
 * fails to parse ends as an empty list. Tables live in a singleton shared by the whole process,
 * which is why the fixture empties it around each test. A log capture in the fixture lets a test
 * count the messages that bad input causes.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/TableAnimalShap.h"
#include "data/TableGameGuide.h"
#include "data/TableManager.h"
#include "data/TableShap.h"
#include "data/TableShapSea.h"
#include "data/XmlHelper.h"
#include "engine/core/Log.h"

namespace {

template <typename T>
TableList<T> Rows(const std::string& xml) {
    // ParseDoc gives null for input it refuses, and that null goes straight on to RowsOf, which
    // has to answer it with an empty list. The document dies when this function returns, so rows
    // must not point into it.
    auto doc = XmlHelper::ParseDoc(xml, T::FileName);
    return XmlHelper::RowsOf<T>(doc.get(), T::FileName);
}

class TableTest : public ::testing::Test {
protected:
    // A table left from before would win over the one a test adds, because a second registration
    // keeps the first list.
    TableTest() { TableManager::Instance().Clear(); }
    ~TableTest() override { TableManager::Instance().Clear(); }

    engine::LogCapture logs_;
};

TEST_F(TableTest, DuplicateIdsFindTheEarlierRow) {
    TableManager::Instance().AddTable<TableShap>(Rows<TableShap>(R"(<root>
        <row id="1" Element="apple" Shap="apple_shap"/>
        <row id="2" Element="star" Shap="star_shap"/>
        <row id="2" Element="late" Shap="late_shap"/></root>)"));
    auto row = TableManager::Instance().GetTableById<TableShap>(2);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Element, "star");
    // The duplicate stays in the list, so the size is 3; only the lookup by id settles on the
    // earlier row.
    EXPECT_EQ(TableManager::Instance().GetTable<TableShap>()->size(), 3u);
    EXPECT_FALSE(TableManager::Instance().GetTableById<TableShap>(9));
}

// Well-formed but larger than any table: damage, never parsed (a table is some KB).
TEST_F(TableTest, ATableOverItsSizeIsRefusedUnparsed) {
    // 9u << 20 is 9,437,184 bytes of comment around one valid row, so size is the only ground for
    // refusal.
    const std::string huge = "<root><!--" + std::string(9u << 20, 'x') + R"(--><row id="1" Element="a"/></root>)";
    EXPECT_EQ(XmlHelper::ParseDoc(huge, TableShap::FileName), nullptr);
    // Counted before Rows parses the same text again, which would log a second time.
    EXPECT_EQ(logs_.Count(engine::LogLevel::Error, "larger than any table"), 1);
    EXPECT_TRUE(Rows<TableShap>(huge).empty());
}

TEST_F(TableTest, MissingOrBadAttributesReadAsZeroOrEmpty) {
    auto rows = Rows<TableAnimalShap>(R"(<root>
        <item id="4" Element="dog"/>
        <item ID="5" id="" Element="cat" Shap="cat_shap" FinishedScale="abc"/>
        <item ID="6" Element="pig" FinishedScale="1.25"/></root>)");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->ID, 4);
    EXPECT_EQ(rows[0]->Shap, "");
    EXPECT_EQ(rows[0]->FinishedScale, 0.0f);
    EXPECT_EQ(rows[1]->ID, 0);  // upper-case "ID" is not read
    // "abc" is not a number and reads as 0, the same as a missing attribute.
    EXPECT_EQ(rows[1]->FinishedScale, 0.0f);
    EXPECT_EQ(rows[2]->ID, 0);
    EXPECT_EQ(rows[2]->FinishedScale, 1.25f);
}

TEST_F(TableTest, SeaDirectionComesFromTheLowerCaseAttribute) {
    auto rows =
        Rows<TableShapSea>(R"(<root><r id="1" Movedir="-1" MoveDir="5"/><r id="2" MoveDir="1"/></root>)");
    ASSERT_EQ(rows.size(), 2u);
    // With both spellings present, Movedir="-1" is read and MoveDir="5" ignored; the second row
    // has only MoveDir and so stays at 0.
    EXPECT_EQ(rows[0]->MoveDir, -1);
    EXPECT_EQ(rows[1]->MoveDir, 0);
}

TEST_F(TableTest, BrokenDocumentsGiveAnEmptyTableAndAnErrorNamingIt) {
    // In order: an element left open, no text at all, and well-formed XML under the wrong root
    // name.
    const char* cases[] = {"<root><row id='1'>", "", "<table><row id='1'/></table>"};
    for (const char* xml : cases) {
        // Without this the counts would add up over the cases and the second one would see 2.
        logs_.Clear();
        EXPECT_TRUE(Rows<TableShap>(xml).empty()) << xml;
        EXPECT_EQ(logs_.Count(engine::LogLevel::Error, "TableShap"), 1) << xml;
    }
}

TEST_F(TableTest, ChildrenThatAreNotElementsAreSkipped) {
    auto rows = Rows<TableShap>("<root>stray text<row id='1'/><![CDATA[x]]><row id='2'/></root>");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->ID, 2);
    // One warning for the stray text and one for the CDATA section.
    EXPECT_EQ(logs_.Count(engine::LogLevel::Warning, "TableShap"), 2);
}

TEST_F(TableTest, SecondRegistrationKeepsTheFirstList) {
    TableManager::Instance().AddTable<TableShap>(Rows<TableShap>("<root><r id='1' Element='first'/></root>"));
    TableManager::Instance().AddTable<TableShap>(
        Rows<TableShap>("<root><r id='1' Element='second'/></root>"));
    EXPECT_EQ(TableManager::Instance().GetTableById<TableShap>(1)->Element, "first");
    EXPECT_EQ(logs_.Count(engine::LogLevel::Error, "重复添加表TableShap"), 1);
}

TEST_F(TableTest, TableWithoutFileIsAbsent) {
    EXPECT_EQ(TableManager::Instance().GetTable<TableGameGuide>(), nullptr);
    // An absent table gives null even for id 0, the value a row without a readable id would have.
    EXPECT_EQ(TableManager::Instance().GetTableById<TableGameGuide>(0), nullptr);
    EXPECT_EQ(TableGameGuide{}.DesOffset, "100,100");
}

}  // namespace

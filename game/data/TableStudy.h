// TableStudy: one row of the table "Config/TableStudy": a study card: its picture under "UI/Pic/UIStudy" and
// its sound.
//
//   TableStudy::SetTable();
//   auto rows = TableManager::Instance().GetTable<TableStudy>();
#pragma once

#include <string>

#include "data/TableBase.h"

class TableStudy : public TableBase {
public:
    static constexpr const char* ClassName = "TableStudy";
    static constexpr const char* FileName = "TableStudy";

    std::string Name;
    std::string Sound;

    void Read(const pugi::xml_node& row) override;
    // Reads the table file and registers its rows with TableManager.
    static void SetTable();
};

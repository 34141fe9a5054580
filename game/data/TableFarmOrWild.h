// TableFarmOrWild: one row of the table "Config/TableFarmOrWild": an animal picture and whether it lives on
// the farm or in the wild.
//
//   TableFarmOrWild::SetTable();
//   auto rows = TableManager::Instance().GetTable<TableFarmOrWild>();
#pragma once

#include <string>

#include "data/TableBase.h"

class TableFarmOrWild : public TableBase {
public:
    static constexpr const char* ClassName = "TableFarmOrWild";
    static constexpr const char* FileName = "TableFarmOrWild";

    std::string Res2D;
    std::string Kind;

    void Read(const pugi::xml_node& row) override;
    // Reads the table file and registers its rows with TableManager.
    static void SetTable();
};

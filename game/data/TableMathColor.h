// TableMathColor: one row of the table "Config/TableMatchColor": a colour-matching figure and basket (read
// from the file "TableMatchColor").
//
//   TableMathColor::SetTable();
//   auto rows = TableManager::Instance().GetTable<TableMathColor>();
#pragma once

#include <string>

#include "data/TableBase.h"

class TableMathColor : public TableBase {
public:
    static constexpr const char* ClassName = "TableMathColor";
    static constexpr const char* FileName = "TableMatchColor";

    std::string Boy;
    std::string Basket;
    float FinishedScale = 0.0f;

    void Read(const pugi::xml_node& row) override;
    // Reads the table file and registers its rows with TableManager.
    static void SetTable();
};

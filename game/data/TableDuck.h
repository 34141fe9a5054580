// TableDuck: one row of the table "Config/TableDuck": a duck piece and its seat.
//
//   TableDuck::SetTable();
//   auto rows = TableManager::Instance().GetTable<TableDuck>();
#pragma once

#include <string>

#include "data/TableBase.h"

class TableDuck : public TableBase {
public:
    static constexpr const char* ClassName = "TableDuck";
    static constexpr const char* FileName = "TableDuck";

    std::string Element;
    std::string Shap;

    void Read(const pugi::xml_node& row) override;
    // Reads the table file and registers its rows with TableManager.
    static void SetTable();
};

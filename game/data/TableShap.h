// TableShap: one row of the table "Config/TableShap": a shape-fitting piece and its outline.
//
//   TableShap::SetTable();
//   auto rows = TableManager::Instance().GetTable<TableShap>();
#pragma once

#include <string>

#include "data/TableBase.h"

class TableShap : public TableBase {
public:
    static constexpr const char* ClassName = "TableShap";
    static constexpr const char* FileName = "TableShap";

    std::string Element;
    std::string Shap;

    void Read(const pugi::xml_node& row) override;
    // Reads the table file and registers its rows with TableManager.
    static void SetTable();
};

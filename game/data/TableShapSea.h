// TableShapSea: one row of the table "Config/TableShapSea": a sea piece, its outline and its movement
// direction (attribute "Movedir").
//
//   TableShapSea::SetTable();
//   auto rows = TableManager::Instance().GetTable<TableShapSea>();
#pragma once

#include <string>

#include "data/TableBase.h"

class TableShapSea : public TableBase {
public:
    static constexpr const char* ClassName = "TableShapSea";
    static constexpr const char* FileName = "TableShapSea";

    std::string Element;
    std::string Shap;
    int MoveDir = 0;

    void Read(const pugi::xml_node& row) override;
    // Reads the table file and registers its rows with TableManager.
    static void SetTable();
};

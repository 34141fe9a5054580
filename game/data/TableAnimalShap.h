// TableAnimalShap: one row of the table "Config/TableAnimalShap": an animal piece, its outline and the scale
// it takes once in place.
//
//   TableAnimalShap::SetTable();
//   auto rows = TableManager::Instance().GetTable<TableAnimalShap>();
#pragma once

#include <string>

#include "data/TableBase.h"

class TableAnimalShap : public TableBase {
public:
    static constexpr const char* ClassName = "TableAnimalShap";
    static constexpr const char* FileName = "TableAnimalShap";

    std::string Element;
    std::string Shap;
    float FinishedScale = 0.0f;

    void Read(const pugi::xml_node& row) override;
    // Reads the table file and registers its rows with TableManager.
    static void SetTable();
};

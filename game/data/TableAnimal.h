// TableAnimal: one row of the table "Config/TableAnimal": an animal: its kind (an E_Animal value) and its
// picture.
//
//   TableAnimal::SetTable();
//   auto rows = TableManager::Instance().GetTable<TableAnimal>();
#pragma once

#include <string>

#include "data/TableBase.h"

class TableAnimal : public TableBase {
public:
    static constexpr const char* ClassName = "TableAnimal";
    static constexpr const char* FileName = "TableAnimal";

    int AnimalType = 0;
    std::string Res2D;

    void Read(const pugi::xml_node& row) override;
    // Reads the table file and registers its rows with TableManager.
    static void SetTable();
};

// TableGameGuide: one row of the table "Config/TableGameGuide": a guide, the step (group of
// guides) it belongs to, where its dialogue sits from the hole ("x,y") and which arrows show.
// Rows are in the order the guides must be completed.
//
//   TableGameGuide::SetTable();
//   auto row = TableManager::Instance().GetTableById<TableGameGuide>(1);
#pragma once

#include <string>

#include "data/TableBase.h"

class TableGameGuide : public TableBase {
public:
    static constexpr const char* ClassName = "TableGameGuide";
    static constexpr const char* FileName = "TableGameGuide";
    static constexpr const char* DefaultDesOffset = "100,100";

    std::string DesOffset = DefaultDesOffset;
    int DesDirection = 0;
    int StepId = 0;

    // A row without "DesOffset" (or with an empty one) keeps "100,100".
    void Read(const pugi::xml_node& row) override;
    static void SetTable();
};

// TableGameGuide: a guide step row (where the guide's dialogue sits and which way its arrow
// points). No table file is read for it, so its table stays absent: GetTable gives null.
#pragma once

#include <string>

#include "data/TableBase.h"

class TableGameGuide : public TableBase {
public:
    static constexpr const char* ClassName = "TableGameGuide";

    std::string DesOffset = "100,100";
    int DesDirection = 0;
    int StepId = 0;
};

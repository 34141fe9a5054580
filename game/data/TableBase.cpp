/*
 * Converts the "id" attribute to the integer that GetTableById searches by.
 */
#include "data/TableBase.h"

#include "util/ConvertHelp.h"

void TableBase::Read(const pugi::xml_node& row) {
    ID = ConvertHelp::StrToInt(row.attribute("id").value());
}

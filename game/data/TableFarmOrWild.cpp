/*
 * Copies both texts from the row as they stand; Kind isn't checked against any list of allowed
 * values.
 */
#include "data/TableFarmOrWild.h"

#include "data/XmlHelper.h"
#include "util/ConvertHelp.h"

void TableFarmOrWild::Read(const pugi::xml_node& row) {
    TableBase::Read(row);
    Res2D = row.attribute("Res2D").value();
    Kind = row.attribute("Kind").value();
}

void TableFarmOrWild::SetTable() {
    TableManager::Instance().AddTable<TableFarmOrWild>(XmlHelper::LoadRows<TableFarmOrWild>(FileName));
}

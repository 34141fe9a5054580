/*
 * Turns each XML row into two texts and an integer direction.
 */
#include "data/TableShapSea.h"

#include "data/XmlHelper.h"
#include "util/ConvertHelp.h"

void TableShapSea::Read(const pugi::xml_node& row) {
    TableBase::Read(row);
    Element = row.attribute("Element").value();
    Shap = row.attribute("Shap").value();
    // Attribute names are case-sensitive, and this one is spelled unlike the field MoveDir.
    MoveDir = ConvertHelp::StrToInt(row.attribute("Movedir").value());
}

void TableShapSea::SetTable() {
    TableManager::Instance().AddTable<TableShapSea>(XmlHelper::LoadRows<TableShapSea>(FileName));
}

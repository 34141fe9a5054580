/*
 * Copies a row's attributes into typed fields and registers the loaded list; a missing Res2D
 * attribute reads as empty text.
 */
#include "data/TableAnimal.h"

#include "data/XmlHelper.h"
#include "util/ConvertHelp.h"

void TableAnimal::Read(const pugi::xml_node& row) {
    TableBase::Read(row);
    AnimalType = ConvertHelp::StrToInt(row.attribute("AnimalType").value());
    Res2D = row.attribute("Res2D").value();
}

void TableAnimal::SetTable() {
    TableManager::Instance().AddTable<TableAnimal>(XmlHelper::LoadRows<TableAnimal>(FileName));
}

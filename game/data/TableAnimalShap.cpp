/*
 * Reads two texts and a scale from each row; a missing text attribute becomes an empty string,
 * since pugixml returns "" for it.
 */
#include "data/TableAnimalShap.h"

#include "data/XmlHelper.h"
#include "util/ConvertHelp.h"

void TableAnimalShap::Read(const pugi::xml_node& row) {
    TableBase::Read(row);
    Element = row.attribute("Element").value();
    Shap = row.attribute("Shap").value();
    FinishedScale = ConvertHelp::StrToFloat(row.attribute("FinishedScale").value());
}

void TableAnimalShap::SetTable() {
    TableManager::Instance().AddTable<TableAnimalShap>(XmlHelper::LoadRows<TableAnimalShap>(FileName));
}

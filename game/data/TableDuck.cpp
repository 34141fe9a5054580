/*
 * Fills each row's ID through TableBase, then its two texts, and registers the list under the
 * TableDuck type.
 */
#include "data/TableDuck.h"

#include "data/XmlHelper.h"
#include "util/ConvertHelp.h"

void TableDuck::Read(const pugi::xml_node& row) {
    TableBase::Read(row);
    Element = row.attribute("Element").value();
    Shap = row.attribute("Shap").value();
}

void TableDuck::SetTable() {
    TableManager::Instance().AddTable<TableDuck>(XmlHelper::LoadRows<TableDuck>(FileName));
}

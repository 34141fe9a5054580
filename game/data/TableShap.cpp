/*
 * LoadRows calls Read once per XML element; AddTable then takes the finished list, whose rows are
 * const from there on.
 */
#include "data/TableShap.h"

#include "data/XmlHelper.h"
#include "util/ConvertHelp.h"

void TableShap::Read(const pugi::xml_node& row) {
    TableBase::Read(row);
    Element = row.attribute("Element").value();
    Shap = row.attribute("Shap").value();
}

void TableShap::SetTable() {
    TableManager::Instance().AddTable<TableShap>(XmlHelper::LoadRows<TableShap>(FileName));
}

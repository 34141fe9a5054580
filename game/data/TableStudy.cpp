/*
 * Copies two texts per row; a failed load still registers an empty list, so GetTable then returns
 * non-null.
 */
#include "data/TableStudy.h"

#include "data/XmlHelper.h"
#include "util/ConvertHelp.h"

void TableStudy::Read(const pugi::xml_node& row) {
    TableBase::Read(row);
    Name = row.attribute("Name").value();
    Sound = row.attribute("Sound").value();
}

void TableStudy::SetTable() {
    TableManager::Instance().AddTable<TableStudy>(XmlHelper::LoadRows<TableStudy>(FileName));
}
